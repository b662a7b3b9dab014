// The main window's procedure: its own handling, then the registered callbacks
// of the message in registration order.
#include <gtest/gtest.h>

#include <string>

#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "shell/Shell.h"

namespace {

// Sends messages straight to MainWindowProc and checks which callbacks run and what Luna records.
// The handlers append their name and one parameter to this shared string, so its text shows both
// the order and the arguments; it must be cleared before a new check.
std::string calls;

void First(WPARAM wParam, LPARAM) { calls += "first" + std::to_string(wParam) + " "; }
void Second(WPARAM, LPARAM lParam) { calls += "second" + std::to_string(lParam) + " "; }
void OtherMessage(WPARAM, LPARAM) { calls += "other "; }

TEST(WindowProcTest, CallbacksRunInRegistrationOrderForTheirMessage)
{
    ResetGameState();
    calls.clear();
    // Counts from the current length, because callbacks may already be registered.
    const int start = Luna::GetMessageCallbackCount();
    ASSERT_TRUE(Luna::AddMessageCallback(WM_CHAR, First));
    // Registered between the two WM_CHAR handlers to show that other messages' entries are
    // skipped.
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

}  // namespace
