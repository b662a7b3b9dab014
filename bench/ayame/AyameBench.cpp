// Decoding: a ten-second stereo track streamed through the library's capture
// output, at its own rate and resampled; the counter realtime_x is seconds of music
// made per second of work. PlayMusic: the main thread's whole cost of changing the
// track (stop and release of the old instance, opening the file, starting the worker,
// the volume and play requests), through the game's own binding of libAyame.so,
// once with the previous worker settled (as in the game) and once back to back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestTrack.h"
#include "ayame/AyameTest.h"
#include "game/audio/Audio.h"
#include "game/state/GameState.h"

namespace {

constexpr int kTrackRate = 44100;
constexpr long kTrackFrames = 10L * kTrackRate;

struct Setup {
    std::string folder;
    std::string track;
};

const Setup& GetSetup()
{
    static Setup setup = [] {
        Setup s;
        s.folder = TestTrack::MakeTempFolder("bench-ayame");
        s.track = s.folder + "/track.ogg";
        // Two tones and a little noise, so the coder has something to do.
        auto tones = TestTrack::Tones(440.0, kTrackRate);
        TestTrack::Write(s.track, kTrackRate, 2, kTrackFrames, [tones](int channel, long frame) {
            unsigned noise = static_cast<unsigned>(frame) * 1103515245u + 12345u + static_cast<unsigned>(channel);
            return tones(channel, frame) + 0.05f * (static_cast<float>(noise >> 16 & 0x7FFF) / 16384.0f - 1.0f);
        });
        return s;
    }();
    return setup;
}

void Decode(benchmark::State& state)
{
    const int outputRate = static_cast<int>(state.range(0));
    AyameTest_UseCaptureOutput(outputRate);
    Ayame_Initialize(nullptr, nullptr, nullptr, nullptr);
    AyameInstance* music = Ayame_CreateInstanceFromFile(GetSetup().track.c_str(), 1);
    if (!music) {
        state.SkipWithError("the test track cannot be opened");
        return;
    }
    music->SetVolume(100.0f);
    music->PlayLoop();
    std::vector<float> out(static_cast<size_t>(outputRate) * 2);
    long frames = 0;
    for (auto _ : state) {
        frames += AyameTest_ReadOutput(out.data(), outputRate);  // one second of output
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(frames) / outputRate, benchmark::Counter::kIsRate);
    music->Release();
    Ayame_Uninitialize();
    AyameTest_UseCaptureOutput(0);
}
BENCHMARK(Decode)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlayMusicOnce(benchmark::State& state)
{
    // A program folder with the library and two tracks, bound as loading does it.
    const Setup& setup = GetSetup();
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(setup.folder.c_str()) != 0) {
        state.SkipWithError("no program folder");
        return;
    }
    unlink("libAyame.so");
    symlink(REAL_AYAME, "libAyame.so");
    std::system("mkdir -p music && cp track.ogg music/let_me_space.ogg && cp track.ogg music/black_out.ogg");
    ResetGameState();
    LoadMusicPaths();
    if (!BindAudioLibrary()) {
        state.SkipWithError("the library cannot be bound");
        return;
    }
    // Settled: the previous track's worker has set its decoder up and filled its
    // buffer, as between two track changes of the game. Back to back: the release
    // may wait for the worker released one change before to end its set-up.
    const bool settled = state.range(0) != 0;
    int track = 0;
    for (auto _ : state) {
        if (settled) {
            state.PauseTiming();
            usleep(20000);
            state.ResumeTiming();
        }
        PlayMusic(track);
        track = track == MusicTrack::Title ? MusicTrack::StageA : MusicTrack::Title;
    }
    QuitGame();
    if (chdir(previous) != 0) state.SkipWithError("cannot go back");
}
BENCHMARK(PlayMusicOnce)->ArgName("settled")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TestTrack::RemoveFolder(GetSetup().folder);
    return 0;
}
