// Start-up refuses a second copy under the same application name: a box, no
// window, exit code 0. A video system that cannot start gets the game's box and
// SDL's reason on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/GameState.h"
#include "luna/Entry.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"
#include "luna/Win.h"
#include "tests/game/support/ScratchFolder.h"

namespace {

std::vector<std::string> boxes;

void RecordBox(const char* caption, const char* text)
{
    boxes.push_back(std::string(caption) + "|" + text);
}

TEST(StartupTest, ASecondCopyIsRefusedWithoutAWindow)
{
    ResetGameState();
    ScratchFolder folder;
    // A lock folder of this test's own, so that no other running copy counts.
    const std::string runtime = folder.Path() + "/runtime";
    std::filesystem::create_directory(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    LunaTest::SetMessageBoxHook(RecordBox);

    // The first copy: the test itself holds the lock of the plain name, which is
    // what a program folder without an options file gives.
    HANDLE first = Win::CreateMutex("VESPRA");
    ASSERT_EQ(Win::WaitForSingleObject(first, 0), WAIT_OBJECT_0);

    const std::filesystem::path here = std::filesystem::current_path();
    const int exitCode = RunApplication(nullptr);
    std::filesystem::current_path(here);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error|2重起動は出来ません"}));
    EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
    EXPECT_EQ(LunaTest::PresentCount(), 0);

    Win::CloseHandle(first);
    LunaTest::SetMessageBoxHook(nullptr);
}

TEST(StartupTest, AVideoSystemThatCannotStartIsNamedWithSdlsReason)
{
    ResetGameState();
    ScratchFolder folder;
    const std::string runtime = folder.Path() + "/runtime";
    std::filesystem::create_directory(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    boxes.clear();
    LunaTest::SetMessageBoxHook(RecordBox);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);

    const std::filesystem::path here = std::filesystem::current_path();
    testing::internal::CaptureStderr();
    RunApplication(nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(here);
    if (driver != nullptr) setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");

    // The box stays as the game gives it.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error|ウィンドウクラスのレジストに失敗"}));
    EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
    const std::string line = "luna: the video system cannot start: no_such_video_driver not available\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    LunaTest::SetMessageBoxHook(nullptr);
}

}  // namespace
