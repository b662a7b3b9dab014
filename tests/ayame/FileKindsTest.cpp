// A track that is no regular file (a FIFO, a link to a device) is a missing track:
// the create returns null at once instead of holding the game's thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestTrack.h"
#include "ayame/AyameTest.h"
#include "tests/luna/FifoSupport.h"

namespace {

TEST(TrackFileKinds, AnythingButARegularFileIsAMissingTrack)
{
    AyameTest_UseCaptureOutput(48000);
    ASSERT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    const std::string folder = TestTrack::MakeTempFolder("ayame-kinds");
    const std::string fifo = folder + "/title.ogg";
    const std::string device = folder + "/city.ogg";
    ASSERT_TRUE(FifoSupport::MakeFifo(fifo));
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        SCOPED_TRACE(path);
        AyameInstance* instance = reinterpret_cast<AyameInstance*>(1);
        EXPECT_TRUE(FifoSupport::ReturnsWithoutWaiting(
            fifo, [&] { instance = Ayame_CreateInstanceFromFile(path.c_str(), 1); }));
        EXPECT_EQ(instance, nullptr);
    }
    EXPECT_EQ(AyameTest_InstanceCount(), 0);
    Ayame_Uninitialize();
    AyameTest_UseCaptureOutput(0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
