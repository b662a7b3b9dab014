// One worst-case play frame of DrawRotate calls: the 5,295 strands of the mesh,
// then 4,000 particles (16 by 16 sparks), 300 enemies (a sprite and an additive
// glow each) and 200 shots, from three textures with normal and additive blends
// interleaved as the game issues them in slot order.
// Reported per frame and as a share of the 16.7 ms a frame may take.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "PackWriter.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

struct Draw {
    int texture;   // 0 strands, 1 particles, 2 enemies and shots
    LunaRect dst;
    LunaRect src;
    int angle;
    uint32_t argb;
    int blend;
};

std::vector<Draw> WorstFrame() {
    std::vector<Draw> frame;
    frame.reserve(5295 + 4000 + 600 + 200);
    // Mesh strands along every edge of the 60 x 45 node grid, nodes a little displaced.
    auto node = [](int c, int r, float& x, float& y) {
        x = 5.335f + 10.67f * float(c) + 3.0f * std::sin(float(c * 7 + r * 3));
        y = 5.335f + 10.67f * float(r) + 3.0f * std::cos(float(c * 5 + r * 11));
    };
    for (int r = 0; r < 45; ++r)
        for (int c = 0; c < 60; ++c)
            for (int dir = 0; dir < 2; ++dir) {
                int c2 = c + (dir == 0 ? 1 : 0), r2 = r + (dir == 1 ? 1 : 0);
                if (c2 >= 60 || r2 >= 45) continue;
                float ax, ay, bx, by;
                node(c, r, ax, ay);
                node(c2, r2, bx, by);
                float len = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
                float mx = (ax + bx) / 2, my = (ay + by) / 2;
                int deg = int(std::atan2(ay - by, ax - bx) * 180.0f / 3.14f);
                frame.push_back(Draw{0,
                                     {int(mx - len / 2), int(my - 4), int(mx + len / 2), int(my + 4)},
                                     {0, 0, 64, 64},
                                     LunaMath::DegToAngle(deg),
                                     0x80FFFFFF,
                                     LUNA_BLEND_ADD});
            }
    // Sparks, debris and glints: 16 by 16, turned, additive with their alpha.
    for (int i = 0; i < 4000; ++i) {
        int x = (i * 37) % 632, y = (i * 91) % 472;
        int cell = i % 3;
        frame.push_back(Draw{1,
                             {x - 8, y - 8, x + 8, y + 8},
                             {cell == 1 ? 16 : 0, cell == 2 ? 16 : 0, cell == 1 ? 32 : 16, cell == 2 ? 32 : 16},
                             LunaMath::DegToAngle((i * 13) % 360),
                             uint32_t((i % 128) << 24) | 0xFFFFFF,
                             LUNA_BLEND_ADD});
    }
    for (int i = 0; i < 300; ++i) {
        int x = 16 + (i * 53) % 608, y = 16 + (i * 29) % 448;
        frame.push_back(Draw{2, {x - 16, y - 16, x + 16, y + 16}, {(i % 8) * 32, 0, (i % 8) * 32 + 32, 32},
                             LunaMath::DegToAngle(i * 7), 0xFFFFFFFF, LUNA_BLEND_NORMAL});
        frame.push_back(Draw{2, {x - 24, y - 24, x + 24, y + 24}, {0, 32, 32, 64}, 0, 0x80FFFFFF, LUNA_BLEND_ADD});
    }
    for (int i = 0; i < 200; ++i) {
        int x = (i * 71) % 640, y = (i * 43) % 480;
        frame.push_back(Draw{2, {x - 8, y - 8, x + 8, y + 8}, {256, 0, 272, 16}, LunaMath::DegToAngle(i * 11),
                             0xFFFFFFFF, LUNA_BLEND_ADD});
    }
    return frame;
}

std::vector<uint8_t> Picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x % 32 - 16, dy = y % 32 - 16;
            uint32_t a = uint32_t(std::max(0, 255 - (dx * dx + dy * dy)));
            static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] = a << 24 | 0xFFFFFF;
        }
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::string archivePath;

void MakeArchive() {
    if (!archivePath.empty()) return;
    archivePath = "/tmp/bench_luna_" + std::to_string(getpid()) + ".vsx";
    std::string error;
    PackWriter::WritePack(archivePath,
                          {{"sword", Picture(64, 64)}, {"effect", Picture(32, 32)}, {"enemy", Picture(512, 416)}},
                          error);
}

LTEXTURE textures[3];

void LoadTextures() {
    const char* names[3] = {"sword", "effect", "enemy"};
    for (int i = 0; i < 3; ++i) textures[i] = LunaTexture::CreateFromPack(archivePath.c_str(), names[i], 1, nullptr);
}

void Issue(const std::vector<Draw>& frame) {
    for (const Draw& d : frame)
        LunaTexture::DrawRotate(textures[d.texture], &d.dst, 0.0f, &d.src, d.angle, d.argb, d.blend);
}

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, double cpu) {
    double perFrame = cpu / double(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["share_of_16.7ms_%"] = perFrame / 0.0166667 * 100.0;
    state.counters["draws"] = double(WorstFrame().size());
}

void BM_FrameIntoSoftwareRenderer(benchmark::State& state) {
    MakeArchive();
    LunaTest::ResetSettings();
    if (Luna::Initialize() == 0) {
        state.SkipWithError("graphics did not start");
        return;
    }
    LoadTextures();
    std::vector<Draw> frame = WorstFrame();
    double cpu = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        LunaGraphics::Clear(0xFF000000);
        LunaGraphics::BeginScene();
        Issue(frame);
        LunaGraphics::EndScene();
        LunaGraphics::Present();   // the renderer carries out everything queued
        cpu += CpuSeconds() - start;
    }
    Report(state, cpu);
    Luna::Finalize();
}
BENCHMARK(BM_FrameIntoSoftwareRenderer)->Unit(benchmark::kMillisecond);

void BM_FrameIntoDrawLogAlone(benchmark::State& state) {
    MakeArchive();
    LunaTest::ResetSettings();
    LoadTextures();   // no graphics: DrawRotate only records
    LunaTest::SetDrawLog(true);
    std::vector<Draw> frame = WorstFrame();
    double cpu = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        LunaTest::ClearDrawLog();
        Issue(frame);
        benchmark::DoNotOptimize(LunaTest::DrawLogCount());
        cpu += CpuSeconds() - start;
    }
    Report(state, cpu);
    LunaTest::ResetSettings();
    Luna::Finalize();
}
BENCHMARK(BM_FrameIntoDrawLogAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless unless told otherwise: the software renderer on the dummy video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!archivePath.empty()) std::remove(archivePath.c_str());
    return 0;
}
