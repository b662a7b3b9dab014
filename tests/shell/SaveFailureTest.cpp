// Saves that fail say so: with the data folder made impossible to write in (a
// regular file in its place, which stops root too), each of the game's savers
// names its file and the reason on standard error, once until a save of it
// succeeds again, and the game goes on with what it holds in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/frontend/KeyConfig.h"
#include "game/frontend/MusicSelect.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"
#include "shell/Shell.h"
#include "tests/game/support/ScratchFolder.h"

namespace {

struct Saver {
    const char* file;
    void (*save)();
};

const Saver kSavers[] = {
    {"options.vsx", SaveOptions},          // F2, F3, F4 and the options screen
    {"key.vsx", SaveKeyMap},               // the key configuration
    {"music.vsx", SaveMusicChoice},        // the music select
    {"time.vsx", SaveBestTimes},           // a run faster than the best
};

void SetValues()
{
    ResetGameState();
    options = Options{1, 0, 0, 2, 1};
    keyMap = KeyMap{{5, 6, 7}};
    musicChoice = 2;
    for (int i = 0; i < 8; ++i) {
        bestTimes[i] = 12000;
        runTimes[i] = i + 1;
    }
    runTimes[8] = 36;
}

std::string SaveAndListen(const Saver& saver)
{
    testing::internal::CaptureStderr();
    saver.save();
    return testing::internal::GetCapturedStderr();
}

TEST(SaveFailure, EverySaverNamesItsFileOnceUntilASaveSucceeds)
{
    ScratchFolder folder;
    SetValues();
    // A save that succeeds forgets an earlier test's failure to the same file, so
    // each one is named here as if for the first time.
    for (const Saver& saver : kSavers) SaveAndListen(saver);
    std::filesystem::remove_all(folder.Path() + "/data");
    folder.Write("data", "");

    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.file);
        EXPECT_EQ(SaveAndListen(saver),
                  std::string("luna: data/") + saver.file + " was not saved: Not a directory\n");
        EXPECT_EQ(SaveAndListen(saver), "");
    }
    // Nothing in memory changed for it.
    EXPECT_EQ(options.frameSkip, 2);
    EXPECT_EQ(keyMap.button[0], 5);
    EXPECT_EQ(musicChoice, 2);
    EXPECT_EQ(runTimes[0], 1);

    // A folder again: every save goes through, silently.
    std::filesystem::remove(folder.Path() + "/data");
    std::filesystem::create_directory(folder.Path() + "/data");
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.file);
        EXPECT_EQ(SaveAndListen(saver), "");
        EXPECT_TRUE(folder.Exists(std::string("data/") + saver.file));
    }
    EXPECT_EQ(folder.Read("data/key.vsx"), "5,6,7,");

    // And the next failure is named again.
    std::filesystem::remove_all(folder.Path() + "/data");
    folder.Write("data", "");
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.file);
        EXPECT_EQ(SaveAndListen(saver),
                  std::string("luna: data/") + saver.file + " was not saved: Not a directory\n");
    }
}

}  // namespace
