// Whole frames through the game library: Clear, the draws, EndScene and Present,
// for the worst-case play frame (10,095 draws) and the title. Each frame is timed
// on every path in the same run: the CPU path's band-filled frame on the machine's
// threads and on one, the earlier direct span filler, and the GPU path when SDL
// has one here (run on a display: SDL_VIDEODRIVER=x11). Reported per frame as wall
// time (min, median, max), process CPU time (all threads), share of 16.7 ms, and
// the mean wall time of its parts: issuing the draws, EndScene, Present.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameScenes.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

using FrameScenes::SceneDraw;

enum class Path { Bands, OneThread, FourWide, Direct, Gpu, Threads };
enum class Scene { Worst, Title };

std::string archivePath;

bool MakeArchive() {
    if (!archivePath.empty()) return true;
    archivePath = "/tmp/bench_luna_" + std::to_string(getpid()) + ".vsx";
    std::string error;
    return FrameScenes::WriteSceneArchive(archivePath, error);
}

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Start-up failures go to standard error: a box on a display would wait for a click.
void SayBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

// Settings for a frame like the game's, then the library started on the path.
int Start(Path path, bool fullScreen) {
    LunaTest::ResetSettings();
    LunaTest::SetMessageBoxHook(SayBox);
    // The game's default: a 640 x 480 window; on the full-screen path Present scales.
    Luna::SetScreenSize(640, 480);
    Luna::SetWindowMode(fullScreen ? 0 : 1);
    setenv("VESPRA_DRAW", path == Path::Gpu ? "gpu" : "cpu", 1);
    int started = Luna::Initialize();
    unsetenv("VESPRA_DRAW");
    return started;
}

void BM_Frame(benchmark::State& state, Scene scene, Path path, bool fullScreen = false) {
    if (!MakeArchive()) {
        state.SkipWithError("the texture archive cannot be written");
        return;
    }
    int started = Start(path, fullScreen);
    if (started == 0) {
        Luna::Finalize();   // a display that refused one connection may take the next
        started = Start(path, fullScreen);
    }
    if (started == 0) {
        state.SkipWithError("graphics did not start");
        return;
    }
    if (LunaTest::DrawsOnCpu() == (path == Path::Gpu)) {
        Luna::Finalize();
        state.SkipWithError("no such path here");
        return;
    }
    if (path == Path::OneThread || path == Path::FourWide) LunaTest::SetDrawThreads(1);
    if (path == Path::FourWide) LunaTest::SetWideSpanFill(false);
    if (path == Path::Threads) LunaTest::SetDrawThreads(int(state.range(0)));
    if (path == Path::Direct) LunaTest::SetDirectSpanFiller(true);
    LTEXTURE textures[FrameScenes::kTextures];
    FrameScenes::LoadSceneTextures(archivePath, textures);
    const std::vector<SceneDraw> frame = scene == Scene::Worst ? FrameScenes::WorstFrame() : FrameScenes::TitleFrame();
    std::vector<double> wall;
    double cpu = 0, issue = 0, fill = 0, present = 0;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    for (auto _ : state) {
        double cpuStart = CpuSeconds();
        Clock::time_point start = Clock::now();
        LunaGraphics::Clear(0xFF000000);
        LunaGraphics::BeginScene();
        FrameScenes::IssueScene(frame, textures);
        Clock::time_point issued = Clock::now();
        LunaGraphics::EndScene();   // the CPU path fills its frame here
        Clock::time_point filled = Clock::now();
        LunaGraphics::Present();    // uploaded and shown
        Clock::time_point shown = Clock::now();
        wall.push_back(seconds(start, shown));
        issue += seconds(start, issued);
        fill += seconds(issued, filled);
        present += seconds(filled, shown);
        cpu += CpuSeconds() - cpuStart;
    }
    std::sort(wall.begin(), wall.end());
    if (!wall.empty()) {
        state.counters["min_ms"] = wall.front() * 1e3;
        state.counters["median_ms"] = wall[wall.size() / 2] * 1e3;
        state.counters["max_ms"] = wall.back() * 1e3;
        double n = double(wall.size());
        state.counters["cpu_ms"] = cpu / n * 1e3;
        state.counters["issue_ms"] = issue / n * 1e3;
        state.counters["fill_ms"] = fill / n * 1e3;
        state.counters["present_ms"] = present / n * 1e3;
        state.counters["share_of_16.7ms_%"] = wall[wall.size() / 2] / 0.0166667 * 100.0;
    }
    state.counters["draws"] = double(frame.size());
    Luna::Finalize();
}

BENCHMARK_CAPTURE(BM_Frame, worst_cpu_bands, Scene::Worst, Path::Bands)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, worst_cpu_one_thread, Scene::Worst, Path::OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// One thread, four pixels a step where the processor could take eight (AVX2).
BENCHMARK_CAPTURE(BM_Frame, worst_cpu_one_thread_four_wide, Scene::Worst, Path::FourWide)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, worst_cpu_direct_filler, Scene::Worst, Path::Direct)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, worst_gpu, Scene::Worst, Path::Gpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, title_cpu_bands, Scene::Title, Path::Bands)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, title_cpu_one_thread, Scene::Title, Path::OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, title_cpu_direct_filler, Scene::Title, Path::Direct)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, title_gpu, Scene::Title, Path::Gpu)->Unit(benchmark::kMillisecond)->UseRealTime();
// Full screen: Present scales the frame into the whole display.
BENCHMARK_CAPTURE(BM_Frame, title_cpu_bands_full_screen, Scene::Title, Path::Bands, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// On one thread the window's scaled copy is made by the calling thread: its cost alone.
BENCHMARK_CAPTURE(BM_Frame, title_cpu_one_thread_full_screen, Scene::Title, Path::OneThread, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, title_gpu_full_screen, Scene::Title, Path::Gpu, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The band-filled worst-case frame on 1 to 15 threads: how the fill scales.
BENCHMARK_CAPTURE(BM_Frame, worst_cpu_threads, Scene::Worst, Path::Threads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Arg(12)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The cost of the calls alone: no graphics, DrawRotate only records.
void BM_FrameIntoDrawLogAlone(benchmark::State& state) {
    if (!MakeArchive()) {
        state.SkipWithError("the texture archive cannot be written");
        return;
    }
    LunaTest::ResetSettings();
    LTEXTURE textures[FrameScenes::kTextures];
    FrameScenes::LoadSceneTextures(archivePath, textures);
    LunaTest::SetDrawLog(true);
    const std::vector<SceneDraw> frame = FrameScenes::WorstFrame();
    for (auto _ : state) {
        LunaTest::ClearDrawLog();
        FrameScenes::IssueScene(frame, textures);
        benchmark::DoNotOptimize(LunaTest::DrawLogCount());
    }
    state.counters["draws"] = double(frame.size());
    LunaTest::ResetSettings();
    Luna::Finalize();
}
BENCHMARK(BM_FrameIntoDrawLogAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless unless told otherwise: the CPU path on the dummy video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!archivePath.empty()) std::remove(archivePath.c_str());
    return 0;
}
