// An options file that is no regular file (a FIFO, a folder, a link to a device)
// reads as a missing one, at once: the options keep their values.
#include <gtest/gtest.h>

#include <string>

#include "game/state/GameState.h"
#include "shell/Shell.h"
#include "tests/game/support/ScratchFolder.h"
#include "tests/luna/FifoSupport.h"

namespace {

TEST(OptionsFileKinds, AnythingButARegularFileIsAMissingFile)
{
    for (const char* kind : FifoSupport::kNotRegular) {
        SCOPED_TRACE(kind);
        ResetGameState();
        ScratchFolder folder;
        const std::string path = folder.Path() + "/data/options.vsx";
        ASSERT_TRUE(FifoSupport::MakeNotRegular(path, kind));
        options = Options{1, 0, 1, 3, 1};
        EXPECT_TRUE(FifoSupport::ReturnsWithoutWaiting(path, [] { LoadOptions(); }));
        EXPECT_EQ(options.windowed, 1);
        EXPECT_EQ(options.musicOff, 1);
        EXPECT_EQ(options.frameSkip, 3);
        EXPECT_EQ(options.backgroundOff, 1);
    }
    ResetGameState();
}

}  // namespace
