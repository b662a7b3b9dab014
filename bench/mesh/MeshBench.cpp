// Costs of the spring meshes: one title step with a push and a pull ripple, one
// game-mesh draw into the draw log and into the software renderer, and the reset
// done by the game (a plain loop) against the same loop on the OpenMP thread team,
// hot and as it runs in the logo frames: once every 16.7 ms, with the CPU time that
// the whole process spends per frame (workers that keep spinning show up there).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "PackWriter.h"
#include "game/mesh/Mesh.h"
#include "game/mesh/MeshDraw.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"
#include "luna/Win.h"

namespace {

// Both ripples as the title menu makes them, renewed before every step so that
// each measured step carries the same load.
void SetTwoRipples()
{
    titleRipples[0] = {1, BombKind::Blast, 2050, 1, 320.0f, 200.0f, 0.0f, 0.0f};
    titleRipples[1] = {1, BombKind::Lure, 5050, 1, 420.0f, 300.0f, 0.0f, 0.0f};
}

void BM_TitleMeshStepTwoRipples(benchmark::State& state)
{
    ResetGameState();
    ResetMesh();
    for (auto _ : state) {
        SetTwoRipples();
        UpdateTitleMesh();
        benchmark::DoNotOptimize(titleMesh.node[1000].x);
    }
}
BENCHMARK(BM_TitleMeshStepTwoRipples);

// A game mesh in motion, so that no strand is at rest.
void StirGameMesh()
{
    ResetGameState();
    ResetMesh();
    for (int step = 0; step < 30; ++step) {
        bombs[0] = {1, BombKind::Blast, 0, step % 10 == 0 ? 1 : 0, 200.0f, 200.0f, 2.0f, 1.0f};
        bombs[1] = {1, BombKind::Lure, 0, 0, 450.0f, 300.0f, -1.0f, 0.5f};
        for (int r = 1; r < kMeshRows - 1; ++r) {
            for (int c = 1; c < kMeshColumns - 1; ++c) {
                CoupleMeshNode(c, r);
                StepMeshNode(&gameMesh, c, r);
            }
        }
    }
    cameraX = 12.5f;
    cameraY = -7.25f;
}

void BM_GameMeshDrawIntoDrawLog(benchmark::State& state)
{
    StirGameMesh();
    // No archive needed: the log records the draws of a picture that did not load.
    static LTEXTURE unloaded = LunaTexture::CreateFromPack("", "sword", 0, nullptr);
    imgSword = unloaded;
    LunaTest::SetDrawLog(true);
    for (auto _ : state) {
        LunaTest::ClearDrawLog();
        DrawGameBackground();
    }
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
    state.counters["strands"] = 5295;
}
BENCHMARK(BM_GameMeshDrawIntoDrawLog);

// A 64 x 64 glow strand, written as PNG into a one-entry archive.
std::string WriteSwordArchive()
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int d = y < 32 ? 31 - y : y - 32;
            const uint32_t a = static_cast<uint32_t>(255 - d * 8);
            static_cast<uint32_t*>(s->pixels)[y * 64 + x] = a << 24 | 0x60C0FFu;
        }
    }
    char dir[] = "/tmp/bench_mesh_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        SDL_FreeSurface(s);
        return "";
    }
    const std::string png = std::string(dir) + "/sword.png";
    IMG_SavePNG(s, png.c_str());
    SDL_FreeSurface(s);
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(png.c_str(), "rb")) {
        int ch;
        while ((ch = std::fgetc(f)) != EOF) {
            bytes.push_back(static_cast<uint8_t>(ch));
        }
        std::fclose(f);
    }
    std::remove(png.c_str());
    const std::string archive = std::string(dir) + "/image_p.vsx";
    std::string error;
    if (!PackWriter::WritePack(archive, {{"sword", bytes}}, error)) {
        return "";
    }
    return archive;
}

LRESULT BenchWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return Win::DefWindowProc(window, message, wParam, lParam);
}

void BM_GameMeshDrawIntoRenderer(benchmark::State& state)
{
    const std::string archive = WriteSwordArchive();
    Luna::SetApplicationName("bench_mesh");
    Luna::SetScreenSize(640, 480);
    Luna::SetWindowMode(1);
    const WindowClass windowClass = {CS_VREDRAW | CS_HREDRAW, BenchWindowProc, "bench_mesh"};
    HWND window = nullptr;
    if (Win::RegisterClass(&windowClass)) {
        window = Win::CreateWindowEx(0, "bench_mesh", "bench_mesh", WS_POPUP, 0, 0, 640, 480);
    }
    if (archive.empty() || window == nullptr || Luna::Initialize() == 0) {
        state.SkipWithError("no window or renderer");
        return;
    }
    StirGameMesh();
    imgSword = LunaTexture::CreateFromPack(archive.c_str(), "sword", 0, nullptr);
    if (!LunaTest::TextureLoaded(imgSword)) {
        state.SkipWithError("strand picture did not load");
    }
    for (auto _ : state) {
        LunaGraphics::Clear(0xFF000000u);
        LunaGraphics::BeginScene();
        DrawGameBackground();
        LunaGraphics::EndScene();
    }
    Luna::Finalize();
    std::remove(archive.c_str());
    rmdir(archive.substr(0, archive.rfind('/')).c_str());
}
BENCHMARK(BM_GameMeshDrawIntoRenderer)->Unit(benchmark::kMillisecond);

// The same reset as a plain loop on the calling thread, for comparison with the
// game's reset on the OpenMP team.
void ResetMeshSerial()
{
    for (Mesh* mesh : {&gameMesh, &titleMesh}) {
        for (int c = 0; c < kMeshColumns; ++c) {
            for (int r = 0; r < kMeshRows; ++r) {
                mesh->node[c * kMeshRows + r] = {static_cast<float>(c * 10.67 + 5.335),
                                                 static_cast<float>(r * 10.67 + 5.335), 0.0f, 0.0f};
            }
        }
    }
}

double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// One reset per 60 Hz frame, the rest of the frame idle. Reported: the wall time
// of the reset itself and the CPU time of the whole process per frame (ms), which
// counts any worker threads still spinning after the reset.
template <void (*Reset)()>
void BM_ResetPerLogoFrame(benchmark::State& state)
{
    Reset();
    // Let workers of earlier runs settle first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double resetSeconds = 0.0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Reset();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        resetSeconds += seconds;
        state.SetIterationTime(seconds);
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["reset_us"] = resetSeconds / frames * 1e6;
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuBefore) / frames * 1e3;
}
BENCHMARK_TEMPLATE(BM_ResetPerLogoFrame, ResetMeshSerial)->Name("BM_ResetPerLogoFrame/serial")
    ->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ResetPerLogoFrame, ResetMesh)->Name("BM_ResetPerLogoFrame/team")
    ->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

void BM_ResetMeshSerial(benchmark::State& state)
{
    for (auto _ : state) {
        ResetMeshSerial();
        benchmark::DoNotOptimize(gameMesh.node[100].x);
    }
}
BENCHMARK(BM_ResetMeshSerial);

// The game's reset.
void BM_ResetMeshOnTeam(benchmark::State& state)
{
    for (auto _ : state) {
        ResetMesh();
        benchmark::DoNotOptimize(gameMesh.node[100].x);
    }
    state.counters["threads"] = omp_get_max_threads();
}
BENCHMARK(BM_ResetMeshOnTeam);

}  // namespace

int main(int argc, char** argv)
{
    // The software renderer, with no window shown.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
