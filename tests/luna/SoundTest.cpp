// Sound effects: loads on the sound thread, the Play log, and a flood of Plays
// against a held sound thread, which must never make the caller wait.
#include <cstdlib>

#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

// Loads sounds from an archive written for each test and steers the sound thread through LunaTest.
// WaitForSoundThread has to come before a check of what was loaded, while HoldSoundThread stops
// the thread so that the queue fills in a predictable way. The archive holds three good WAVs and
// one entry that ends just after its RIFF tag. The last test starts the library itself, since the
// audio driver has to be chosen before Initialize.
class SoundTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        archive = WriteArchive("sounds.vsx", {{"push13", Wav(2000)}, {"puu21", Wav(500)}, {"pi29", Wav(100)},
                                              {"broken", {'R', 'I', 'F', 'F', 0, 0}}});
    }
    std::string archive;
};

TEST_F(SoundTest, EntriesLoadOnTheSoundThreadAndPlaysAreLogged) {
    LSOUND push = LunaSound::CreateFromPack(archive.c_str(), "push13");
    LSOUND broken = LunaSound::CreateFromPack(archive.c_str(), "broken");
    LSOUND missing = LunaSound::CreateFromPack(archive.c_str(), "nope");
    // Damaged and absent entries get a handle too, because loading happens later on the sound
    // thread. The failure shows only in SoundLoaded, after the wait.
    ASSERT_NE(push, nullptr);
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(missing, nullptr);
    LunaTest::WaitForSoundThread();
    EXPECT_TRUE(LunaTest::SoundLoaded(push));
    EXPECT_FALSE(LunaTest::SoundLoaded(broken));
    EXPECT_FALSE(LunaTest::SoundLoaded(missing));
    LunaTest::ClearSoundLog();
    LunaSound::Play(push, 0);
    LunaSound::Play(missing, 0);   // plays nothing, harmlessly
    LunaSound::Play(push, 0);
    LunaTest::WaitForSoundThread();
    // The log notes requests, not sounds heard, so the Play of the missing entry keeps its place
    // between the other two.
    ASSERT_EQ(LunaTest::SoundLogCount(), 3);
    EXPECT_STREQ(LunaTest::SoundLogEntry(0), "push13");
    EXPECT_STREQ(LunaTest::SoundLogEntry(1), "nope");
    EXPECT_STREQ(LunaTest::SoundLogEntry(2), "push13");
}

TEST_F(SoundTest, AFloodOfPlaysNeverWaitsForTheSoundThread) {
    LSOUND enemy = LunaSound::CreateFromPack(archive.c_str(), "puu21");
    LSOUND damage = LunaSound::CreateFromPack(archive.c_str(), "pi29");
    LunaTest::WaitForSoundThread();
    // A baseline, so that commands taken for the two loads above stay out of the difference
    // checked at the end.
    int takenBefore = LunaTest::SoundCommandsTaken();
    LunaTest::ClearSoundLog();

    // With the sound thread held a blocking Play would hang here for good.
    LunaTest::HoldSoundThread(true);
    for (int i = 0; i < 64; ++i) LunaSound::Play(enemy, 0);      // fills the queue
    for (int i = 0; i < 300; ++i) LunaSound::Play(enemy, 0);     // merged into a queued Play
    for (int i = 0; i < 50; ++i) LunaSound::Play(damage, 0);     // not queued: dropped
    LSOUND late = LunaSound::CreateFromPack(archive.c_str(), "push13");   // a load is never dropped
    // The 300 find a Play of the same sound to merge with; the 50 find a full queue and none of
    // their own. The log still counts 64 + 300 + 50 = 414, whatever became of each Play.
    EXPECT_EQ(LunaTest::SoundQueueMerged(), 300);
    EXPECT_EQ(LunaTest::SoundQueueDropped(), 50);
    EXPECT_EQ(LunaTest::SoundLogCount(), 414);

    LunaTest::HoldSoundThread(false);
    LunaTest::WaitForSoundThread();
    // The load of late is not part of the 64, though it was carried out, as the next check shows.
    EXPECT_EQ(LunaTest::SoundCommandsTaken() - takenBefore, 64);
    EXPECT_TRUE(LunaTest::SoundLoaded(late));
}

TEST(SoundWithoutDevice, RunsSilentlyAndSaysSoOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string archive = WriteArchive("silent_sounds.vsx", {{"don19", Wav(300)}});
    std::string said;
    // Two full starts in one process: whatever remembers that the notice was given has to outlive
    // Finalize and ResetSettings.
    for (int run = 0; run < 2; ++run) {
        LunaTest::ResetSettings();
        testing::internal::CaptureStderr();
        ASSERT_NE(Luna::Initialize(), 0);
        LSOUND s = LunaSound::CreateFromPack(archive.c_str(), "don19");
        LunaSound::Play(s, 0);
        LunaTest::WaitForSoundThread();
        EXPECT_TRUE(LunaTest::SoundLoaded(s));
        Luna::Finalize();
        said += testing::internal::GetCapturedStderr();
    }
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    LunaTest::ResetSettings();
    size_t first = said.find("sound effects are silent");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("sound effects are silent", first + 1), std::string::npos) << "said once: " << said;
}

}  // namespace
