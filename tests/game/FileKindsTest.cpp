// The game's data files (key, music and time files) when they are no regular file
// (a FIFO, a folder, a link to a device): each reads as a missing file, at once,
// so the values stay as a missing file leaves them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/frontend/KeyConfig.h"
#include "game/frontend/MusicSelect.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"
#include "tests/game/support/ScratchFolder.h"
#include "tests/luna/FifoSupport.h"

namespace {

TEST(DataFileKinds, AnythingButARegularFileIsAMissingFile)
{
    struct Reader {
        const char* file;
        std::function<void()> read;
        std::function<bool()> asIfMissing;
    };
    const Reader readers[] = {
        {"key.vsx", [] { LoadKeyMap(); },
         [] { return keyMap.button[0] == 0 && keyMap.button[1] == 1 && keyMap.button[2] == 2; }},
        {"music.vsx",
         [] {
             musicChoice = 2;
             LoadMusicChoice();
         },
         [] { return musicChoice == 2; }},
        {"time.vsx", [] { LoadBestTimes(); }, [] { return bestTimes[0] == 12000 && bestTimes[8] == 96000; }},
    };
    for (const Reader& r : readers) {
        for (const char* kind : FifoSupport::kNotRegular) {
            SCOPED_TRACE(std::string(r.file) + ", " + kind);
            ResetGameState();
            ScratchFolder folder;
            const std::string path = folder.Path() + "/data/" + r.file;
            ASSERT_TRUE(FifoSupport::MakeNotRegular(path, kind));
            EXPECT_TRUE(FifoSupport::ReturnsWithoutWaiting(path, r.read));
            EXPECT_TRUE(r.asIfMissing());
        }
    }
    ResetGameState();
}

}  // namespace
