// The music library through its capture output: what a track sounds like when it
// plays, loops, stops and changes volume; that calls never wait on a busy worker;
// that replacing instances leaves no threads behind; and clean ends of the process.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "TestTrack.h"
#include "ayame/AyameTest.h"

namespace {

constexpr int kRate = 44100;
constexpr long kTrackFrames = 44100;  // one second
constexpr int kFadeFrames = kRate * 8 / 1000;  // stopped music falls silent over 8 ms

struct Tracks {
    std::string folder;
    std::string tones;      // stereo, 441 Hz left / 661.5 Hz right, whole periods per loop
    std::string mono;       // mono 441 Hz
    std::string lowRate;    // 22050 Hz stereo, 441 Hz
    std::string empty;      // a valid stream with no samples
    std::string garbage;    // not an Ogg file
    std::string cut;        // only the first page of a track
};

const Tracks& GetTracks()
{
    static Tracks tracks = [] {
        Tracks t;
        t.folder = TestTrack::MakeTempFolder("ayame");
        t.tones = t.folder + "/tones.ogg";
        t.mono = t.folder + "/mono.ogg";
        t.lowRate = t.folder + "/low.ogg";
        t.empty = t.folder + "/empty.ogg";
        t.garbage = t.folder + "/garbage.ogg";
        t.cut = t.folder + "/cut.ogg";
        bool ok = TestTrack::Write(t.tones, kRate, 2, kTrackFrames, TestTrack::Tones(441.0, kRate)) &&
                  TestTrack::Write(t.mono, kRate, 1, kTrackFrames, TestTrack::Tones(441.0, kRate)) &&
                  TestTrack::Write(t.lowRate, 22050, 2, 22050, TestTrack::Tones(441.0, 22050)) &&
                  TestTrack::Write(t.empty, kRate, 2, 0, TestTrack::Tones(441.0, kRate));
        FILE* file = std::fopen(t.garbage.c_str(), "wb");
        if (file) {
            std::fputs("this is not a music file at all, just some text of a few dozen bytes", file);
            std::fclose(file);
        }
        FILE* whole = std::fopen(t.tones.c_str(), "rb");
        FILE* cut = std::fopen(t.cut.c_str(), "wb");
        if (whole && cut) {
            char head[58];
            ok = ok && std::fread(head, 1, sizeof head, whole) == sizeof head &&
                 std::fwrite(head, 1, sizeof head, cut) == sizeof head;
        }
        if (whole) std::fclose(whole);
        if (cut) std::fclose(cut);
        if (!ok || !file || !whole || !cut) std::abort();
        return t;
    }();
    return tracks;
}

std::vector<float> Read(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    EXPECT_EQ(AyameTest_ReadOutput(out.data(), frames), frames);
    return out;
}

bool AllZero(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// The largest change between neighbouring frames of frames from..to, on both sides
// or on the given one.
float LargestStep(const std::vector<float>& samples, size_t from, size_t to, int only = -1)
{
    float largest = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        for (int c = 0; c < 2; ++c)
            if (only < 0 || c == only)
                largest = std::max(largest, std::fabs(samples[2 * i + c] - samples[2 * (i - 1) + c]));
    return largest;
}

int ThreadsOfThisProcess()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// Runs call on another thread and says whether it returned within a generous limit;
// a call that waited on the held worker would never return.
template <typename Call>
bool ReturnsWhileHeld(Call call)
{
    auto done = std::async(std::launch::async, call);
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

bool WaitForHeldWorkers(int count)
{
    for (int i = 0; i < 10000; ++i) {
        if (AyameTest_HeldWorkers() == count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetTracks();
        AyameTest_UseCaptureOutput(kRate);
        ASSERT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        AyameTest_HoldWorkers(0);
        Ayame_Uninitialize();
        AyameTest_UseCaptureOutput(0);
    }
    AyameInstance* Play(const std::string& path, float volume = 100.0f)
    {
        AyameInstance* instance = Ayame_CreateInstanceFromFile(path.c_str(), 1);
        if (instance) {
            instance->SetVolume(volume);
            instance->PlayLoop();
        }
        return instance;
    }
};

TEST_F(Capture, TrackComesOutInOrderAndLoopsToItsFirstSampleWithoutAGap)
{
    const std::vector<float> reference = TestTrack::Decode(GetTracks().tones);
    ASSERT_EQ(reference.size(), static_cast<size_t>(kTrackFrames) * 2);
    AyameInstance* music = Play(GetTracks().tones);
    ASSERT_NE(music, nullptr);

    // Three and a half passes: every frame is the track's own, and after its last
    // frame comes its first again.
    const int frames = static_cast<int>(kTrackFrames * 7 / 2);
    std::vector<float> out = Read(frames);
    for (int i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(i % kTrackFrames);
        ASSERT_EQ(out[2 * i], reference[2 * at]) << "left, frame " << i;
        ASSERT_EQ(out[2 * i + 1], reference[2 * at + 1]) << "right, frame " << i;
    }
    // No click at the joins: the step across a join is no larger than the tone's own.
    float inside = LargestStep(out, 1, kTrackFrames);
    for (long join : {kTrackFrames, 2 * kTrackFrames, 3 * kTrackFrames})
        EXPECT_LE(LargestStep(out, join - 2, join + 2), inside * 1.05f) << "join at " << join;
    music->Release();
}

TEST_F(Capture, MonoTrackPlaysOnBothSides)
{
    AyameInstance* music = Play(GetTracks().mono);
    ASSERT_NE(music, nullptr);
    std::vector<float> out = Read(10000);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    EXPECT_FALSE(AllZero(out));
    music->Release();
}

TEST_F(Capture, StopSilencesAndPlayLoopStartsAgainFromTheFirstSample)
{
    const std::vector<float> reference = TestTrack::Decode(GetTracks().tones);
    AyameInstance* music = Play(GetTracks().tones);
    ASSERT_NE(music, nullptr);
    Read(12345);

    music->Stop();
    std::vector<float> stopped = Read(20000);
    EXPECT_FALSE(AllZero({stopped.begin(), stopped.begin() + 2 * kFadeFrames})) << "fading out";
    EXPECT_TRUE(AllZero({stopped.begin() + 2 * kFadeFrames, stopped.end()})) << "silent once faded";
    music->Stop();  // again: harmless, the instance stays valid
    EXPECT_TRUE(AllZero(Read(1000)));

    music->PlayLoop();
    std::vector<float> out = Read(5000);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), reference.begin()));
    music->Release();
}

TEST_F(Capture, VolumeScalesTheOutput)
{
    const std::vector<float> reference = TestTrack::Decode(GetTracks().tones);
    struct Case {
        float volume;
        float gain;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{-20.0f, 0.0f}, Case{50.0f, 0.5f}, Case{100.0f, 1.0f},
                   Case{250.0f, 1.0f}}) {
        AyameInstance* music = Play(GetTracks().tones, c.volume);
        ASSERT_NE(music, nullptr);
        std::vector<float> out = Read(8000);
        for (int i = 0; i < 16000; ++i)
            ASSERT_EQ(out[i], c.gain * reference[i]) << "volume " << c.volume << ", sample " << i;
        music->Release();
        Read(kFadeFrames);  // its fade, before the next one starts
    }
}

TEST_F(Capture, TwoInstancesAreMixedAndAReleasedOneFallsSilent)
{
    const std::vector<float> reference = TestTrack::Decode(GetTracks().tones);
    AyameInstance* first = Play(GetTracks().tones, 50.0f);
    AyameInstance* second = Play(GetTracks().tones, 50.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<float> both = Read(4000);
    for (int i = 0; i < 8000; ++i) ASSERT_EQ(both[i], 0.5f * reference[i] + 0.5f * reference[i]);
    first->Release();
    std::vector<float> one = Read(4000);
    for (int i = 2 * kFadeFrames; i < 8000; ++i) ASSERT_EQ(one[i], 0.5f * reference[8000 + i]) << "sample " << i;
    second->Release();
    Read(kFadeFrames);
    EXPECT_TRUE(AllZero(Read(1000)));
}

// Every way the music stops: it falls silent over 8 ms from where it stood, with no
// step larger than the music's own, and what plays next follows the fade, from its
// first sample at full level, bit for bit, so the two never add up.
TEST_F(Capture, StoppedMusicFadesOutAndWhatComesNextStartsAtItsFirstSample)
{
    const std::vector<float> reference = TestTrack::Decode(GetTracks().tones);
    // At the crest of the left tone (441 Hz: 100 frames a period, a quarter in), where
    // a cut would step by its whole amplitude of 0.5.
    const int stopAt = 12325;
    enum class Way { Stop, Release, PlayLoopAgain, NextTrack };
    struct Case {
        Way way;
        const char* what;
        bool restarts;
    };
    const Case cases[] = {
        {Way::Stop, "Stop", false},
        {Way::Release, "Release", false},
        {Way::PlayLoopAgain, "PlayLoop while playing", true},
        {Way::NextTrack, "the game's change of track: Stop, Release, a new instance", true},
    };
    std::vector<float> tail;  // what the first case leaves: the fade alone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AyameInstance* music = Play(GetTracks().tones);
        ASSERT_NE(music, nullptr);
        std::vector<float> before = Read(stopAt);
        AyameInstance* next = music;
        switch (c.way) {
        case Way::Stop: music->Stop(); break;
        case Way::Release: music->Release(); next = nullptr; break;
        case Way::PlayLoopAgain: music->PlayLoop(); break;
        case Way::NextTrack:
            music->Stop();
            music->Release();
            next = Play(GetTracks().tones);
            ASSERT_NE(next, nullptr);
            break;
        }
        std::vector<float> after = Read(4000);
        if (c.way == Way::Stop) tail = after;
        ASSERT_EQ(tail.size(), after.size());
        for (size_t i = 0; i < after.size(); ++i) {
            // Bit for bit: the same fade a plain Stop leaves, then the next start
            // unfaded from its first sample.
            const size_t next = i - 2 * kFadeFrames;
            const float expected = c.restarts && i >= 2 * kFadeFrames ? reference[next] : tail[i];
            ASSERT_EQ(after[i], expected) << "sample " << i;
        }
        // The fade joins on to where the music stood without a click.
        std::vector<float> joined(before.end() - 200, before.end());
        for (int i = 0; i < 2 * kFadeFrames + 200; ++i) joined.push_back(tail[i]);
        const float own = LargestStep(before, 1, before.size() / 2);
        const float atCut = LargestStep(joined, 99, 101);
        EXPECT_LE(LargestStep(joined, 1, joined.size() / 2), own * 1.1f);
        EXPECT_GT(std::fabs(before[before.size() - 2]), 0.45f) << "stopped at the crest";
        if (c.way == Way::Stop)
            std::printf("fade of %d frames (%.1f ms): a step of %.4f at the cut, %.4f at most in the fade; "
                        "the tone's own steps reach %.4f; a cut would step by %.4f\n",
                        kFadeFrames, kFadeFrames * 1000.0 / kRate, atCut, LargestStep(joined, 100, joined.size() / 2),
                        own, std::fabs(before[before.size() - 2]));
        if (next) next->Release();
        Read(2 * kFadeFrames);
    }
    EXPECT_TRUE(AllZero({tail.begin() + 2 * kFadeFrames, tail.end()})) << "silent after 8 ms";
    EXPECT_GT(std::fabs(tail[0]), 0.45f) << "the fade starts where the music stood";
}

TEST(AyameResample, TrackAtAnotherRateKeepsItsPitchAndLoopsWithoutAGap)
{
    AyameTest_UseCaptureOutput(48000);
    ASSERT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(AyameTest_OutputRate(), 48000);
    AyameInstance* music = Ayame_CreateInstanceFromFile(GetTracks().lowRate.c_str(), 1);
    ASSERT_NE(music, nullptr);
    music->SetVolume(100.0f);
    music->PlayLoop();

    // Three passes of the one-second 441 Hz tone after the converter's first frames:
    // 882 zero crossings a second, evenly spaced (a gap would leave a long interval),
    // and no step much beyond the tone's slope (a click). The left tone makes whole
    // periods in a pass; the small excess allowed is the coding's own ripple.
    std::vector<float> out = Read(48000 * 3 + 2000);
    const size_t start = 2000;
    std::vector<size_t> crossings;
    for (size_t i = start + 1; i < out.size() / 2; ++i)
        if ((out[2 * i] < 0.0f) != (out[2 * (i - 1)] < 0.0f)) crossings.push_back(i);
    EXPECT_NEAR(static_cast<double>(crossings.size()), 882.0 * 3, 6.0);
    for (size_t k = 1; k < crossings.size(); ++k) {
        size_t interval = crossings[k] - crossings[k - 1];
        ASSERT_TRUE(interval >= 45 && interval <= 64) << "crossing interval " << interval << " at frame " << crossings[k];
    }
    float slope = static_cast<float>(0.5 * 2.0 * M_PI * 441.0 / 48000.0);
    EXPECT_LE(LargestStep(out, start, out.size() / 2, 0), 2.0f * slope);
    music->Release();
    Ayame_Uninitialize();
    AyameTest_UseCaptureOutput(0);
}

TEST_F(Capture, FilesThatCannotPlayGiveNullOrSilence)
{
    EXPECT_EQ(Ayame_CreateInstanceFromFile((GetTracks().folder + "/missing.ogg").c_str(), 1), nullptr);
    EXPECT_NE(std::string(Ayame_GetLastError()).find("missing.ogg"), std::string::npos);
    EXPECT_EQ(Ayame_CreateInstanceFromFile(GetTracks().garbage.c_str(), 1), nullptr);
    EXPECT_EQ(Ayame_CreateInstanceFromFile(GetTracks().folder.c_str(), 1), nullptr);
    EXPECT_EQ(Ayame_CreateInstanceFromFile("", 1), nullptr);
    EXPECT_EQ(Ayame_CreateInstanceFromFile(nullptr, 1), nullptr);
    EXPECT_EQ(AyameTest_InstanceCount(), 0);

    // A file that looks like a track but cannot be decoded is a silent instance.
    AyameInstance* cut = Play(GetTracks().cut);
    if (cut) {
        EXPECT_TRUE(AllZero(Read(5000)));
        EXPECT_NE(std::string(Ayame_GetLastError()).find("cut.ogg"), std::string::npos);
        cut->Stop();
        cut->Release();
    }

    // A stream without samples plays silence instead of spinning on its loop.
    AyameInstance* empty = Play(GetTracks().empty);
    if (empty) {
        EXPECT_TRUE(AllZero(Read(5000)));
        empty->Release();
    }
}

TEST_F(Capture, BackslashPathsOpenTheFile)
{
    std::string path = GetTracks().folder + "\\tones.ogg";
    AyameInstance* music = Play(path);
    ASSERT_NE(music, nullptr) << Ayame_GetLastError();
    EXPECT_FALSE(AllZero(Read(1000)));
    music->Release();
}

TEST_F(Capture, CallsReturnAtOnceWhileTheWorkerIsBusy)
{
    AyameTest_HoldWorkers(1);
    AyameInstance* music = Play(GetTracks().tones);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(WaitForHeldWorkers(1));

    EXPECT_TRUE(ReturnsWhileHeld([music] { music->Stop(); }));
    EXPECT_TRUE(ReturnsWhileHeld([music] { music->PlayLoop(); }));
    EXPECT_TRUE(ReturnsWhileHeld([music] { music->SetVolume(100.0f); }));
    // More requests than the queue holds: the extra ones are dropped, never waited on.
    EXPECT_TRUE(ReturnsWhileHeld([music] {
        for (int i = 0; i < 100; ++i) music->SetVolume(100.0f);
    }));
    AyameInstance* other = nullptr;
    EXPECT_TRUE(ReturnsWhileHeld([&other] { other = Ayame_CreateInstanceFromFile(GetTracks().tones.c_str(), 1); }));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(ReturnsWhileHeld([music] { music->Release(); }));
    EXPECT_EQ(AyameTest_InstanceCount(), 2);  // the released one ends once its worker can

    AyameTest_HoldWorkers(0);
    other->PlayLoop();
    EXPECT_FALSE(AllZero(Read(1000)));
    other->Release();
}

TEST_F(Capture, TenThousandReplacementsLeaveAtMostTwoInstancesAndThreads)
{
    const int baseline = ThreadsOfThisProcess();
    ASSERT_GT(baseline, 0);
    AyameInstance* current = nullptr;
    int mostInstances = 0, mostWorkers = 0;
    for (int i = 0; i < 10000; ++i) {
        // What the game does to change the track.
        if (current) {
            current->Stop();
            current->Release();
        }
        current = Play(GetTracks().tones);
        ASSERT_NE(current, nullptr);
        mostInstances = std::max(mostInstances, AyameTest_InstanceCount());
        mostWorkers = std::max(mostWorkers, AyameTest_WorkerCount());
    }
    EXPECT_LE(mostInstances, 2);
    EXPECT_LE(mostWorkers, 2);
    // The system's own count: a joined thread leaves the task list a moment after.
    int threads = ThreadsOfThisProcess() - baseline;
    for (int wait = 0; wait < 5000 && threads > 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        threads = ThreadsOfThisProcess() - baseline;
    }
    EXPECT_LE(threads, 2);
    // The last track still plays.
    EXPECT_FALSE(AllZero(Read(1000)));
    current->Release();
}

TEST(AyameLifecycle, UninitializeIsSafeWithoutInitializeAndTwice)
{
    Ayame_Uninitialize();
    Ayame_Uninitialize();
    EXPECT_EQ(Ayame_CreateInstanceFromFile(GetTracks().tones.c_str(), 1), nullptr);
    AyameTest_UseCaptureOutput(kRate);
    ASSERT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    AyameInstance* music = Ayame_CreateInstanceFromFile(GetTracks().tones.c_str(), 1);
    ASSERT_NE(music, nullptr);
    music->PlayLoop();
    Ayame_Uninitialize();  // frees the instance the caller still holds
    EXPECT_EQ(AyameTest_InstanceCount(), 0);
    EXPECT_EQ(AyameTest_WorkerCount(), 0);
    Ayame_Uninitialize();
    AyameTest_UseCaptureOutput(0);
}

TEST(AyameLifecycle, WithoutADeviceItStillInitialisesAndSaysSoOnce)
{
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    AyameInstance* music = Ayame_CreateInstanceFromFile(GetTracks().tones.c_str(), 1);
    ASSERT_NE(music, nullptr);
    music->SetVolume(100.0f);
    music->PlayLoop();
    Ayame_Uninitialize();
    EXPECT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    Ayame_Uninitialize();
    std::string said = testing::internal::GetCapturedStderr();
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    size_t first = said.find("no audio device");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("no audio device", first + 1), std::string::npos) << said;
}

// The process ends while music plays, without Uninitialize (the window closed from
// its caption): it exits normally, with no abort and no hang.
void PlayAndExit(bool capture)
{
    AyameTest_UseCaptureOutput(capture ? kRate : 0);
    Ayame_Initialize(nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        AyameInstance* music = Ayame_CreateInstanceFromFile(GetTracks().tones.c_str(), 1);
        if (!music) std::_Exit(3);
        music->SetVolume(100.0f);
        music->PlayLoop();
        if (i == 1) music->Stop();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
}

TEST(AyameExit, ProcessEndsCleanlyWithoutUninitialize)
{
    GetTracks();
    EXPECT_EXIT(PlayAndExit(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PlayAndExit(false), testing::ExitedWithCode(0), "");
}

// The test tracks' folder goes when the tests are done.
class RemoveTracks : public ::testing::Environment {
public:
    void TearDown() override { TestTrack::RemoveFolder(GetTracks().folder); }
};
const ::testing::Environment* const removeTracks = ::testing::AddGlobalTestEnvironment(new RemoveTracks);

}  // namespace
