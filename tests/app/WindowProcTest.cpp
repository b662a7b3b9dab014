// The main window's procedure: its own handling, then the registered callbacks
// of the message in registration order.
#include <gtest/gtest.h>

#include <string>

#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"
#include "luna/Win.h"
#include "app/App.h"
#include "shell/Shell.h"
#include "tests/game/support/ScratchFolder.h"

namespace {

std::string calls;

void First(WPARAM wParam, LPARAM) { calls += "first" + std::to_string(wParam) + " "; }
void Second(WPARAM, LPARAM lParam) { calls += "second" + std::to_string(lParam) + " "; }
void OtherMessage(WPARAM, LPARAM) { calls += "other "; }

TEST(WindowProcTest, CallbacksRunInRegistrationOrderForTheirMessage)
{
    ResetGameState();
    calls.clear();
    const int start = Luna::GetMessageCallbackCount();
    ASSERT_TRUE(Luna::AddMessageCallback(WM_CHAR, First));
    ASSERT_TRUE(Luna::AddMessageCallback(0x0400, OtherMessage));
    ASSERT_TRUE(Luna::AddMessageCallback(WM_CHAR, Second));
    ASSERT_EQ(Luna::GetMessageCallbackCount(), start + 3);

    MainWindowProc(nullptr, WM_CHAR, 65, 7);
    EXPECT_EQ(calls, "first65 second7 ");
    calls.clear();
    MainWindowProc(nullptr, 0x0400, 0, 0);
    EXPECT_EQ(calls, "other ");
}

TEST(WindowProcTest, ActivationIsKeptForThePacing)
{
    MainWindowProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(Luna::IsActive(), 0);
    MainWindowProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_NE(Luna::IsActive(), 0);
}

// The window system's cursor display count, left as it was.
int CursorCount()
{
    Win::ShowCursor(true);
    return Win::ShowCursor(false);
}

TEST(WindowProcTest, TheCursorIsHiddenExactlyWhileTheWindowExists)
{
    ResetGameState();
    LunaTest::ResetSettings();
    LunaTest::SetPacing(false);
    ScratchFolder folder;
    GameInit();
    const int before = CursorCount();

    ASSERT_TRUE(OpenMainWindow());
    EXPECT_EQ(CursorCount(), before - 1);
    ASSERT_NE(Luna::Initialize(), 0);
    EXPECT_EQ(CursorCount(), before - 1);

    // Closed from the caption: the close takes the window, then the cursor is back.
    LunaTest::PostMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(Luna::SyncFrame(), 0);
    EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
    EXPECT_EQ(CursorCount(), before);

    Luna::Finalize();
    EXPECT_EQ(CursorCount(), before);
    LunaTest::ResetSettings();
}

}  // namespace
