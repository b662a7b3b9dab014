// The CPU drawing path: band-filled frames against the one-thread frame and the
// earlier direct filler, and the choice between the CPU and the GPU path: what it
// decides, and that deciding leaves no OpenGL driver in the process.
#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "FrameScenes.h"
#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

// Fixture for the tests that need the CPU path. A fatal failure in SetUp keeps gtest from running
// the test body, so on the GPU path these tests fail at once: they would otherwise compare frames
// that the thread and span settings had no part in.
class CpuDrawTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_TRUE(LunaTest::DrawsOnCpu()) << "the dummy video driver has no graphics card";
    }
    // Draws a whole scene and reads it back. The caller sets the thread count and span width
    // first, since both are library settings and not arguments. The clear colour 0x102030 is also
    // what the next test takes for an undrawn pixel, so the two must change together.
    std::vector<uint32_t> Frame(const std::vector<FrameScenes::SceneDraw>& scene, const LTEXTURE* textures) {
        LunaGraphics::Clear(0xFF102030);
        FrameScenes::IssueScene(scene, textures);
        LunaGraphics::EndScene();
        return ReadFrame();
    }
};

// The one-thread frame of each scene is the reference. The same scene is then filled on several
// threads, and again with narrow spans, and each frame must match the reference in all 32 bits of
// each pixel. No rounding room is given: where a band begins must not affect any pixel.
TEST_F(CpuDrawTest, BandsOnAnyNumberOfThreadsGiveTheOneThreadFrame) {
    std::string archive = testing::TempDir() + "cpu_scene.vsx";
    std::string error;
    ASSERT_TRUE(FrameScenes::WriteSceneArchive(archive, error)) << error;
    LTEXTURE textures[FrameScenes::kTextures];
    FrameScenes::LoadSceneTextures(archive, textures);
    const std::vector<FrameScenes::SceneDraw> scenes[] = {FrameScenes::WorstFrame(), FrameScenes::TitleFrame()};
    for (const auto& scene : scenes) {
        LunaTest::SetDrawThreads(1);
        std::vector<uint32_t> one = Frame(scene, textures);
        int lit = 0;
        // Guards against an empty comparison: two blank frames would match too. More than half of
        // the 307200 pixels, so at least 153601, must differ from the clear colour.
        for (uint32_t p : one) lit += (p & 0xFFFFFF) != 0x102030 ? 1 : 0;
        EXPECT_GT(lit, 640 * 480 / 2) << scene.size() << " draws";
        // Of these counts 7 is the one that does not divide the 480 rows evenly (68 rows each and
        // 4 left over), so uneven shares are tried as well.
        for (int threads : {2, 3, 7, 8, 15}) {
            LunaTest::SetDrawThreads(threads);
            std::vector<uint32_t> banded = Frame(scene, textures);
            int differing = 0;
            for (size_t i = 0; i < one.size(); ++i) differing += banded[i] != one[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << scene.size() << " draws on " << threads << " threads";
        }
        // Four pixels a step where the processor could take eight: the same frame.
        LunaTest::SetWideSpanFill(false);
        // The reference was made with wide spans, so one thread alone already compares the two
        // span widths. Eight threads then add the band edges, which tells a span fault from a band
        // fault.
        for (int threads : {1, 8}) {
            LunaTest::SetDrawThreads(threads);
            std::vector<uint32_t> narrow = Frame(scene, textures);
            int differing = 0;
            for (size_t i = 0; i < one.size(); ++i) differing += narrow[i] != one[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << scene.size() << " draws, four pixels a step, on " << threads << " threads";
        }
        // Put back before the next scene: its one-thread reference would otherwise be made with
        // narrow spans, and the narrow pass would be compared with itself.
        LunaTest::SetWideSpanFill(true);
    }
    // Without eight-pixel spans the narrow pass has no second width to be held against. The test
    // still passes, and the note in the output tells the reader how little that part proved.
    if (!LunaTest::WideSpanFillAvailable()) std::printf("(this processor has no eight-pixel spans to compare)\n");
}

// Whole texels on whole pixels: the four-pixel blends, the short ends of spans and
// spans at the buffer's right edge give exactly what the earlier one-pixel filler gives.
TEST_F(CpuDrawTest, WholeTexelDrawsMatchTheDirectFillerExactly) {
    // The noise is a tenth of the screen each way, so stretched over 640 x 480 each of its texels
    // covers 10 x 10 pixels. The blends therefore meet many different background colours.
    std::vector<uint32_t> noise(64 * 48), pattern(16 * 4);
    // A fixed seed gives the same pictures on each run, so a failure can be repeated. The
    // generator drops its low 8 bits because in one of this kind the low bits repeat after a short
    // cycle.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // The background is opaque: the alpha under test comes from the pattern and from the draw
    // colour alone.
    for (uint32_t& p : noise) p = 0xFF000000u | (next() & 0xFFFFFF);
    for (uint32_t& p : pattern) p = next() << 8 | (next() & 0xFF);   // every alpha, opaque and clear among them
    // The two ends of the alpha range are set by hand instead of being left to the generator. They
    // lie in the first two columns, so the one-texel-wide draws meet the clear texel and those
    // from width 2 up meet both.
    pattern[0] = 0x00FFFFFF;
    pattern[1] = 0xFFFFFFFF;
    std::string archive =
        WriteArchive("cpu_exact.vsx", {{"noise", Png(64, 48, noise)}, {"pattern", Png(16, 4, pattern)}});
    LTEXTURE background = LunaTexture::CreateFromPack(archive.c_str(), "noise", 1, nullptr);
    LTEXTURE texels = LunaTexture::CreateFromPack(archive.c_str(), "pattern", 1, nullptr);
    // A texture that failed to load draws nothing, with either filler. Without these checks two
    // equally empty frames would pass as a match.
    ASSERT_TRUE(LunaTest::TextureLoaded(background));
    ASSERT_TRUE(LunaTest::TextureLoaded(texels));

    // Issues the same calls in the same order each time it runs. It reads no changing state, so
    // the only difference between its two runs is the filler chosen outside it.
    auto draw = [&] {
        LunaGraphics::Clear(0xFF000000);
        LunaRect whole{0, 0, 640, 480}, noiseSrc{0, 0, 64, 48};
        LunaTexture::DrawRotate(background, &whole, 0.0f, &noiseSrc, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
        const int blends[] = {LUNA_BLEND_NORMAL, LUNA_BLEND_ADD, LUNA_BLEND_MUL};
        // Full, half and zero alpha on white, then two tints with alphas of their own, so the
        // colour channels and the alpha are each multiplied by something other than 255.
        const uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF, 0xC0806040, 0x40FF2080};
        // Each pair of blend and colour has its own strip, 4 pixels high with a gap of 2. Three
        // blends by five colours make 15 strips, from y = 2 down to y = 90, so no strip blends
        // over another.
        int y = 2;
        for (int blend : blends)
            for (uint32_t colour : colours) {
                // Widths 1 to 11 give a four-pixel step each possible remainder: 3 has no whole
                // step, 8 has two and no rest, 11 has two and three pixels left. The places do not
                // overlap either: width 1 lies at 18 to 19, width 11 at 148 to 159, left of the
                // wide strip at 200.
                for (int w = 1; w <= 11; ++w) {
                    // Away from the edges, then against the right edge of the buffer.
                    LunaRect inside{5 + w * 13, y, 5 + w * 13 + w, y + 4}, edge{640 - w, y, 640, y + 4};
                    // The source has the size of the destination, so one texel falls on one pixel
                    // and the two fillers have no sampling position to round differently.
                    LunaRect src{0, 0, w, 4};
                    LunaTexture::DrawRotate(texels, &inside, 0.0f, &src, 0, colour, blend);
                    LunaTexture::DrawRotate(texels, &edge, 0.0f, &src, 0, colour, blend);
                }
                // Here 16 texels spread over 320 pixels, 20 pixels to a texel, so the source
                // position advances by a fraction of a texel per pixel.
                LunaRect wide{200, y, 520, y + 4}, tiled{0, 0, 16, 4};   // many texels a pixel, stepped
                LunaTexture::DrawRotate(texels, &wide, 0.0f, &tiled, 0, colour, blend);
                y += 6;
            }
        LunaGraphics::EndScene();
        return ReadFrame();
    };
    std::vector<uint32_t> banded = draw();
    // The filler is a library setting, so it is switched back as soon as the second frame is read.
    // No fatal check stands between the two calls, so the reset is reached even when the frames
    // differ.
    LunaTest::SetDirectSpanFiller(true);
    std::vector<uint32_t> direct = draw();
    LunaTest::SetDirectSpanFiller(false);
    int differing = 0;
    for (size_t i = 0; i < banded.size(); ++i) differing += banded[i] != direct[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Rectangles from far outside the screen, huge or thin, sources past the image,
// any angle: nothing breaks, and the bands still agree with one thread.
TEST_F(CpuDrawTest, ExtremeRectanglesDrawTheSameOnAnyNumberOfThreads) {
    // The image is half transparent, and so is the draw colour. Earlier draws show through later
    // ones, so a wrong pixel early in the 3000 calls can still reach the final frame.
    std::string archive = WriteArchive("cpu_extreme.vsx", {{"white", SolidPng(8, 8, 0x80FFFFFF)}});
    LTEXTURE white = LunaTexture::CreateFromPack(archive.c_str(), "white", 1, nullptr);
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    // From a few pixels around the middle of the screen to nearly the whole range of an int.
    const int scales[] = {4, 700, 70000, 2147483520};
    // Picks one of the scales, then a value from 320 - scale to 320 + scale: scale 4 gives 316 to
    // 324. At the largest scale the count 2 * scale + 1 is 4294967041, which still fits in 32
    // unsigned bits, but scale + 320 is past the largest int. Hence the 64-bit sum and the limit.
    auto coordinate = [&] {
        int scale = scales[next() % 4];
        int64_t v = int64_t(next() % (2u * uint32_t(scale) + 1u)) - scale + 320;
        return int(std::min<int64_t>(v, 2147483520));
    };
    struct Call {
        LunaRect dst, src;
        int angle;
        int blend;
    };
    // The calls are worked out once and kept. Drawing them straight from the generator would move
    // its seed on, and each frame would show other rectangles.
    std::vector<Call> calls;
    for (int i = 0; i < 3000; ++i) {
        Call c;
        c.dst = {coordinate(), coordinate(), coordinate(), coordinate()};
        // The width is 0, 1 or 2 pixels, so some of these have no area. The same i % 3 test picks
        // the blend below, so the thin ones are all additive.
        if (i % 3 == 0) c.dst = {c.dst.left, c.dst.top, c.dst.left + int(next() % 3), c.dst.top + 400};   // thin
        // For an image of 8 x 8 the left and top run from -8 to 8 and the right and bottom from -8
        // to 24. That gives sources inside the image, partly or wholly outside it, empty, and
        // reversed.
        c.src = {int(next() % 17) - 8, int(next() % 17) - 8, int(next() % 33) - 8, int(next() % 33) - 8};
        if (i % 5 == 0) c.src.right = int(next());   // far past the image
        // Every fourth call is unturned; the rest take any 32 bits as an angle. A full turn is
        // 65536 steps, so most of these stand for many turns.
        c.angle = i % 4 == 0 ? 0 : int(next());
        c.blend = i % 3 == 0 ? LUNA_BLEND_ADD : i % 3 == 1 ? LUNA_BLEND_NORMAL : LUNA_BLEND_MUL;
        calls.push_back(c);
    }
    auto draw = [&] {
        LunaGraphics::Clear(0xFF406080);
        for (const Call& c : calls) LunaTexture::DrawRotate(white, &c.dst, 0.0f, &c.src, c.angle, 0x80FF8040, c.blend);
        LunaGraphics::EndScene();
        return ReadFrame();
    };
    LunaTest::SetDrawThreads(1);
    std::vector<uint32_t> one = draw();
    LunaTest::SetDrawThreads(6);
    // The whole frames are compared as vectors, so a failure says that they differ but not where.
    // The stored calls make it easy to repeat with fewer of them.
    EXPECT_TRUE(draw() == one);
    LunaTest::SetWideSpanFill(false);
    EXPECT_TRUE(draw() == one) << "four pixels a step";
    // The wide spans are switched on again, since the setting belongs to the library and not to
    // this test.
    LunaTest::SetWideSpanFill(true);
}

// Text is drawn at once, from a surface of its own: the draws before it lie under it.
TEST_F(CpuDrawTest, TextGoesOverTheDrawsBeforeIt) {
    // The red covers the whole screen and no EndScene comes between it and the text. If the text
    // reached the frame first, the red would hide it and the white count below would be 0.
    std::string archive = WriteArchive("cpu_text.vsx", {{"red", SolidPng(8, 8, 0xFFFF0000)}});
    LTEXTURE red = LunaTexture::CreateFromPack(archive.c_str(), "red", 1, nullptr);
    LFONTBUFFER buffer = LunaFontBuffer::Create("NOWLADIG. ", 0);
    LunaFontSpriteDesc desc{buffer, 256, 1, "Times New Roman", 16, 0, nullptr};
    LFONTSPRITE font = LunaFontSprite::Create(&desc);
    LunaGraphics::Clear(0xFF000000);
    LunaRect whole{0, 0, 640, 480}, src{0, 0, 8, 8};
    LunaTexture::DrawRotate(red, &whole, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaFontSprite::Begin(font);
    LunaFontSprite::DrawString(font, "NOW LOADING ...", 500, 440, 0.0f, 0xFFFFFFFF);
    LunaFontSprite::End(font);
    std::vector<uint32_t> frame = ReadFrame();
    // Counts only full white, so stroke edges mixed with the red are left out. The box is 140 x 24
    // pixels at the text's own position.
    int white = 0;
    for (int y = 440; y < 464; ++y)
        for (int x = 500; x < 640; ++x) white += (Pixel(frame, x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(white, 20) << "the text's strokes over the red";
    // A point far from the text is still red: the text's surface covers its own place and does not
    // wipe the rest of the frame.
    EXPECT_EQ(Pixel(frame, 100, 100) & 0xFFFFFF, 0xFF0000u);
}

// A table of the choice, with no display needed. A renderer that is not accelerated means the CPU,
// whatever card its string names. An accelerated one means the CPU only if its string names a
// software rasteriser; the word LLVM alone does not count, as the Radeon row shows. Forcing "cpu"
// wins in either case of letters, and "gpu" wins over llvmpipe but not over a missing GPU. Other
// values change nothing.
TEST(DrawingPath, ChosenByTheRendererItself) {
    struct Case {
        const char* what;
        const char* renderer;
        bool accelerated;
        // Null when the renderer gave no OpenGL string. With an accelerated renderer that still
        // means the GPU.
        const char* glRenderer;
        // The forced choice, or null when nothing is forced.
        const char* forced;
        bool cpu;
    };
    const Case cases[] = {
        {"OpenGL on llvmpipe", "opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true},
        {"OpenGL ES on llvmpipe", "opengles2", true, "llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true},
        {"softpipe", "opengl", true, "softpipe", nullptr, true},
        {"the older software rasteriser", "opengl", true, "Software Rasterizer", nullptr, true},
        {"a renderer on no hardware", "opengl", false, "NVIDIA GeForce GTX 1060/PCIe/SSE2", nullptr, true},
        {"SDL's software renderer", "software", false, nullptr, nullptr, true},
        {"a graphics card", "opengl", true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", nullptr, false},
        {"a card whose driver names LLVM", "opengl", true, "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)",
         nullptr, false},
        {"integrated graphics", "opengles2", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, false},
        {"no OpenGL string", "opengl", true, nullptr, nullptr, false},
        {"forced onto the CPU", "opengl", true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", "cpu", true},
        {"forced in capitals", "opengl", true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", "CPU", true},
        {"forced onto the GPU", "opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", "gpu", false},
        {"no GPU to force onto", "software", false, nullptr, "gpu", true},
        {"an unknown value chooses by itself", "opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", "fast", true},
        {"an empty value chooses by itself", "opengl", true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LunaTest::ChoosesCpuPath(c.renderer, c.accelerated, c.glRenderer, c.forced), c.cpu) << c.what;
}

// The window's copy worked out pixel by pixel: a window pixel's centre in frame
// coordinates, in 256ths and limited to the frame; the two frame rows around it
// mixed and rounded, then the two columns.
struct Tap {
    // The first of two neighbouring frame pixels, and the share of the second in 256ths, from 0 to
    // 255. A weight of 0 means the first pixel alone.
    int at, weight;
};

// Maps a window pixel to the frame along one axis: (i + 1/2) * frame / place - 1/2, in 256ths.
// Halving 640 to 320, pixel 0 gives 640 * 128 / 320 - 128 = 128: halfway between frame pixels 0
// and 1. Enlarging 640 to 1024, it gives 80 - 128, below zero and so raised to 0. At equal sizes
// the weight is 0 and pixel i is taken as it is.
Tap TapOf(int i, int frame, int place) {
    int64_t c = std::max<int64_t>(0, int64_t(2 * i + 1) * frame * 128 / place - 128);
    Tap t{int(c / 256), int(c % 256)};
    // The last frame pixel has no neighbour to mix with. Enlarging 640 to 1024, window pixel 1023
    // comes to pixel 639 and weight 48, which becomes 639 and 0.
    if (t.at >= frame - 1) t = Tap{frame - 1, 0};
    return t;
}

// Mixes the four channels one by one, alpha included; adding 128 before the shift rounds to
// nearest. For 0 and 255 at weight 128 the result is (32640 + 128) >> 8 = 128. Weight 0 returns a
// unchanged, and no channel can pass 255, so none spills into the next.
uint32_t Mix(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((a >> shift & 0xFF) * uint32_t(256 - w) + (b >> shift & 0xFF) * uint32_t(w) + 128) >> 8) << shift;
    return out;
}

// Builds the whole expected window: the frame at its own proportions, centred, with bars of 0
// around it. The shapes are compared by cross multiplication to stay in whole numbers. At 1920 x
// 1080, 921600 > 691200, so the picture is 1440 wide and starts at x = 240. At 800 x 800 it is 600
// high and starts at y = 100.
std::vector<uint32_t> ExpectedWindow(const std::vector<uint32_t>& frame, int fw, int fh, int ww, int wh) {
    int px = 0, py = 0, pw = ww, ph = wh;
    if (int64_t(ww) * fh > int64_t(wh) * fw) {
        pw = int(int64_t(wh) * fw / fh);
        px = (ww - pw) / 2;
    } else {
        ph = int(int64_t(ww) * fh / fw);
        py = (wh - ph) / 2;
    }
    std::vector<uint32_t> out(size_t(ww) * size_t(wh), 0);
    auto at = [&](int x, int y) { return frame[size_t(y) * size_t(fw) + size_t(x)]; };
    for (int y = py; y < py + ph; ++y) {
        Tap ty = TapOf(y - py, fh, ph);
        for (int x = px; x < px + pw; ++x) {
            Tap tx = TapOf(x - px, fw, pw);
            // At the last row or column the second pixel would lie outside the frame. Its weight
            // there is 0, so the limit only keeps the read inside.
            int x1 = std::min(tx.at + 1, fw - 1), y1 = std::min(ty.at + 1, fh - 1);
            // Rows first, then columns. Each mix rounds, so the other order can differ by one in a
            // channel and break the exact comparison.
            uint32_t top = Mix(at(tx.at, ty.at), at(tx.at, y1), ty.weight);
            uint32_t bottom = Mix(at(x1, ty.at), at(x1, y1), ty.weight);
            out[size_t(y) * size_t(ww) + size_t(x)] = Mix(top, bottom, tx.weight);
        }
    }
    return out;
}

// Whole, scaled up and down, letterboxed either way, odd sizes and slivers: the
// filter's four-pixel steps and their ends, the bars, and any split of the rows.
TEST(WindowCopy, MatchesTheFilterPixelByPixelOnAnyNumberOfThreads) {
    const int fw = 640, fh = 480;
    std::vector<uint32_t> frame(size_t(fw) * fh);
    uint32_t seed = 4242;
    for (uint32_t& p : frame) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
    // White beside noise makes a wrong mix at the last column easy to see.
    for (int y = 0; y < fh; ++y) frame[size_t(y) * fw + size_t(fw - 1)] = 0xFFFFFFFFu;   // a hard right edge
    // Each size has its purpose: 641 x 481 leaves a single bar row at the bottom, and 643 x 480
    // one bar column on the left and two on the right. In 1000 x 3 the picture is 4 pixels wide.
    // In 1 x 1 its height rounds down to 0, so the one pixel is bar.
    const struct {
        int w, h;
    } windows[] = {{640, 480}, {1024, 768}, {1920, 1080}, {800, 800}, {641, 481}, {643, 480},
                   {320, 240}, {1000, 3},   {3, 1000},    {1, 1}};
    for (const auto& size : windows) {
        std::vector<uint32_t> expected = ExpectedWindow(frame, fw, fh, size.w, size.h);
        for (int threads : {1, 2, 5, 8}) {
            // Filled beforehand with a value the bars never have, so a pixel the copy forgets to
            // write, in the picture or in a bar, counts as a difference.
            std::vector<uint32_t> window(expected.size(), 0xDEADBEEFu);
            LunaTest::CopyFrameToWindow(frame.data(), fw, fh, window.data(), size.w, size.h, threads);
            size_t differing = 0, first = window.size();
            for (size_t i = 0; i < window.size(); ++i)
                if (window[i] != expected[i]) {
                    ++differing;
                    first = std::min(first, i);
                }
            EXPECT_EQ(differing, 0u) << size.w << "x" << size.h << " on " << threads << " threads, first at ("
                                     << (first % size_t(size.w)) << ", " << (first / size_t(size.w)) << ")";
        }
    }
}

// What Present shows is the back buffer, whole in a window of its size and scaled
// into the display in full screen, on one thread or several (where the fill may
// copy the frame into the window as it goes), whatever changes the frame between
// EndScene and Present, and when the same frame is shown twice.
TEST(WindowCopy, PresentShowsTheBackBuffer) {
    // Twenty runs: windowed or full screen, one thread or eight, and five things that can happen
    // between EndScene and Present. The window's pixels are read back and compared with a copy of
    // the back buffer.
    std::string archive = WriteArchive("cpu_present.vsx", {{"disc", FrameScenes::DiscPicture(64, 64)},
                                                           {"red", SolidPng(8, 8, 0xFFFF0000)}});
    enum class After { Nothing, Draw, Clear, Text, ShownTwice };
    const After afters[] = {After::Nothing, After::Draw, After::Clear, After::Text, After::ShownTwice};
    for (int windowed : {1, 0})
        for (int threads : {1, 8})
            for (After after : afters) {
                // Each run starts the library anew, because the window mode is set before
                // Initialize. The screen size is set again after the reset for the same reason.
                LunaTest::ResetSettings();
                Luna::SetScreenSize(640, 480);
                Luna::SetWindowMode(windowed);
                ASSERT_NE(Luna::Initialize(), 0);
                ASSERT_TRUE(LunaTest::DrawsOnCpu());
                LunaTest::SetDrawThreads(threads);
                LTEXTURE disc = LunaTexture::CreateFromPack(archive.c_str(), "disc", 1, nullptr);
                LTEXTURE red = LunaTexture::CreateFromPack(archive.c_str(), "red", 1, nullptr);
                // The two frames differ in clear colour and in the places of the discs, so a
                // window still showing the first frame cannot pass for the second.
                for (int frame = 0; frame < 2; ++frame) {
                    LunaGraphics::Clear(frame == 0 ? 0xFF203040 : 0xFF402010);
                    for (int i = 0; i < 400; ++i) {
                        // x stays below 620 and y below 460 while a disc is 40 x 30, so some hang
                        // over the right and lower edges.
                        int x = (i * 37 + frame * 11) % 620, y = (i * 53) % 460;
                        LunaRect dst{x, y, x + 40, y + 30}, src{0, 0, 64, 64};
                        LunaTexture::DrawRotate(disc, &dst, 0.0f, &src, LunaMath::DegToAngle(i * 7), 0xC0FF8040,
                                                LUNA_BLEND_ADD);
                    }
                    LunaGraphics::EndScene();
                    // Only the second frame is changed after EndScene. By then the fill may
                    // already have put the frame into the window, and Present has to show the
                    // later change all the same.
                    if (frame == 1) {
                        LunaRect whole{100, 100, 300, 200}, src{0, 0, 8, 8};
                        switch (after) {
                        case After::Draw:
                            LunaTexture::DrawRotate(red, &whole, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
                            break;
                        case After::Clear: LunaGraphics::Clear(0xFF00FF00); break;
                        case After::Text: {
                            LFONTBUFFER buffer = LunaFontBuffer::Create("SHOWN", 0);
                            LunaFontSpriteDesc desc{buffer, 256, 1, "Times New Roman", 16, 0, nullptr};
                            LFONTSPRITE font = LunaFontSprite::Create(&desc);
                            LunaFontSprite::Begin(font);
                            LunaFontSprite::DrawString(font, "SHOWN", 300, 200, 0.0f, 0xFFFFFFFF);
                            LunaFontSprite::End(font);
                            break;
                        }
                        // Together with the Present below, the second frame is shown twice with
                        // nothing drawn in between.
                        case After::ShownTwice: LunaGraphics::Present(); break;
                        case After::Nothing: break;
                        }
                    }
                    LunaGraphics::Present();
                }
                // Read after Present, which works because the back buffer keeps its content across
                // it.
                std::vector<uint32_t> back = ReadFrame();
                int width = 0, height = 0;
                // The size has to be known before the buffer is made, since in full screen it
                // depends on the display.
                LunaTest::ReadWindowPixels(nullptr, 0, &width, &height);   // the size alone
                ASSERT_GT(int64_t(width) * height, 0);
                std::vector<uint32_t> shown(size_t(width) * size_t(height));
                ASSERT_TRUE(LunaTest::ReadWindowPixels(shown.data(), int(shown.size()), &width, &height));
                std::vector<uint32_t> expected(shown.size());
                // The expected window comes from the library's own copy on one thread, which the
                // test before this one checks pixel by pixel. That leaves only the way from the
                // back buffer to the window in question here.
                LunaTest::CopyFrameToWindow(back.data(), 640, 480, expected.data(), width, height, 1);
                // Only the colours are compared, as the alpha of a window pixel is not visible.
                int differing = 0;
                for (size_t i = 0; i < shown.size(); ++i)
                    differing += (shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
                EXPECT_EQ(differing, 0) << (windowed != 0 ? "windowed " : "full screen ") << width << "x" << height
                                        << " on " << threads << " threads, change after EndScene " << int(after);
                if (windowed != 0) {
                    EXPECT_EQ(width, 640);
                    EXPECT_EQ(height, 480);
                }
                Luna::Finalize();
            }
    LunaTest::ResetSettings();
}

// The OpenGL dispatch and driver libraries this process maps (llvmpipe's compiler too).
std::set<std::string> OpenGlLibraries() {
    static const char* const names[] = {"libGL", "libEGL", "libGLX", "_dri.so", "libgallium", "libLLVM", "libglapi"};
    std::set<std::string> found;
    // Linux lists each mapped region of the process here on a line of its own, with the file's
    // path at the end.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t path = line.find('/');
        // Regions without a file, such as the heap and the stack, have no slash in their line. A
        // library is usually mapped in several regions, and the set keeps its path once.
        if (path == std::string::npos) continue;
        for (const char* n : names)
            if (line.find(n, path) != std::string::npos) found.insert(line.substr(path));
    }
    return found;
}

std::string Listed(const std::set<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) out += "\n  " + p;
    return out;
}

// The drawing tests' virtual X display (x11_draw.sh), with the path left to itself.
bool OnVirtualDisplayChoosingFreely() {
    // All three conditions count: SDL told to use X11, a display to open, and VESPRA_DRAW not set
    // at all. Elsewhere the two tests that ask this are skipped.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "x11") == 0 && std::getenv("DISPLAY") != nullptr &&
           std::getenv("VESPRA_DRAW") == nullptr;
}

TEST(DrawingPath, ChosenOnAVirtualDisplayWithoutLoadingOpenGL) {
    if (!OnVirtualDisplayChoosingFreely()) GTEST_SKIP() << "runs on the virtual X display of x11_draw.sh";
    LunaTest::ResetSettings();
    std::set<std::string> before = OpenGlLibraries();   // preloaded ones (the sanitizer build) stay out
    ASSERT_NE(Luna::Initialize(), 0);
    EXPECT_TRUE(LunaTest::DrawsOnCpu());
    EXPECT_EQ(LunaTest::DisplayOffersDirectRendering(), 0) << "the virtual display has no direct rendering";
    LunaGraphics::Clear(0xFF000000);
    // One frame is shown before the libraries are listed again, so a driver loaded only at the
    // first drawing is found too.
    LunaGraphics::Present();
    std::set<std::string> after = OpenGlLibraries();
    // Only what has been added since the start counts.
    for (const std::string& p : before) after.erase(p);
    EXPECT_TRUE(after.empty()) << "left behind by the choice:" << Listed(after);
    Luna::Finalize();
}

TEST(DrawingPath, TheProbeAsksInAChildAndLeavesNothingHere) {
    if (!OnVirtualDisplayChoosingFreely()) GTEST_SKIP() << "runs on the virtual X display of x11_draw.sh";
    std::set<std::string> before = OpenGlLibraries();
    // Null asks for no fault, and the minute is the time limit in milliseconds: long enough for a
    // slow driver to start.
    LunaTest::RendererProbe probe = LunaTest::ProbeRenderer(nullptr, 60000);
    ASSERT_STREQ(probe.outcome, "made") << probe.detail;
    // Compares the first six letters only, so the OpenGL ES renderers pass as well.
    EXPECT_EQ(std::strncmp(probe.rendererName, "opengl", 6), 0) << probe.rendererName;
    EXPECT_NE(probe.glRenderer[0], '\0') << "the OpenGL renderer string, read in the child";
    EXPECT_TRUE(LunaTest::ChoosesCpuPath(probe.rendererName, probe.accelerated, probe.glRenderer, nullptr))
        << probe.rendererName << ": " << probe.glRenderer;
    std::set<std::string> after = OpenGlLibraries();
    for (const std::string& p : before) after.erase(p);
    EXPECT_TRUE(after.empty()) << "the probe loaded here:" << Listed(after);
}

// A child that crashes (a broken driver), hangs or says nothing readable is no
// answer: reported as failed, in bounded time, and reaped.
TEST(DrawingPath, AProbeWithoutAnAnswerFails) {
    struct Case {
        // The fault the child is told to show, or null for a normal probe.
        const char* fault;
        int timeoutMs;
        const char* outcome;
        const char* detail;
    };
    // Only the hanging child gets a short limit, as it is the one meant to use it up. The others
    // have a minute, so a slow machine does not turn a crash or a garbled answer into a timeout.
    const Case cases[] = {
        {nullptr, 60000, "made", ""},
        {"crash", 60000, "failed", "signal"},
        {"hang", 300, "failed", "in time"},
        {"garble", 60000, "failed", "unreadable"},
    };
    for (const Case& c : cases) {
        const char* what = c.fault != nullptr ? c.fault : "no fault";
        auto start = std::chrono::steady_clock::now();
        LunaTest::RendererProbe probe = LunaTest::ProbeRenderer(c.fault, c.timeoutMs);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_STREQ(probe.outcome, c.outcome) << what << ": " << probe.detail;
        EXPECT_NE(std::string(probe.detail).find(c.detail), std::string::npos) << what << ": " << probe.detail;
        // The limit was 300 ms; ten seconds leave room for a busy machine and still catch a wait
        // without end.
        if (c.fault != nullptr && std::strcmp(c.fault, "hang") == 0) {
            EXPECT_LT(seconds, 10.0) << "the wait is bounded";
        }
        // With WNOHANG, waitpid returns 0 for a child still running and its id for one that ended
        // without being reaped. Only -1 with ECHILD means that no child is left. errno is cleared
        // first so that an older value cannot satisfy the check.
        int status = 0;
        errno = 0;
        EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << what << ": a child is left";
        EXPECT_EQ(errno, ECHILD) << what;
    }
    // Without a fault, wherever it runs here (no graphics card), the answer is the CPU path.
    LunaTest::RendererProbe probe = LunaTest::ProbeRenderer(nullptr, 60000);
    // A probe without an OpenGL string holds an empty one, while the choice expects null for that
    // case, hence the conversion.
    EXPECT_TRUE(LunaTest::ChoosesCpuPath(probe.rendererName, probe.accelerated,
                                         probe.glRenderer[0] != '\0' ? probe.glRenderer : nullptr, nullptr))
        << probe.rendererName << ": " << probe.glRenderer;
}

TEST(DrawingPath, SaysOnceWhichPathDraws) {
    const char* before = std::getenv("VESPRA_DRAW");
    // The text is copied, because setenv may make the pointer from getenv invalid. Later the
    // pointer is only tested for null.
    std::string saved = before != nullptr ? before : "";
    const char* values[] = {nullptr, "cpu", "gpu"};   // the dummy driver has only the CPU path
    for (const char* value : values) {
        if (value != nullptr) {
            setenv("VESPRA_DRAW", value, 1);
        } else {
            unsetenv("VESPRA_DRAW");
        }
        LunaTest::ResetSettings();
        // Capturing starts before Initialize, as the message is written while the library starts.
        testing::internal::CaptureStderr();
        ASSERT_NE(Luna::Initialize(), 0);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(LunaTest::DrawsOnCpu()) << (value != nullptr ? value : "unset");
        size_t first = said.find("luna: drawing on the processor");
        EXPECT_NE(first, std::string::npos) << said;
        // The second search uses the shorter phrase, so a line naming another path would count as
        // a repeat too.
        EXPECT_EQ(said.find("luna: drawing on", first + 1), std::string::npos) << "said once: " << said;
        Luna::Finalize();
    }
    // The environment belongs to the whole process: later tests would otherwise draw by the last
    // value tried here. A variable that was unset is removed again instead of being set to
    // nothing.
    if (before != nullptr) {
        setenv("VESPRA_DRAW", saved.c_str(), 1);
    } else {
        unsetenv("VESPRA_DRAW");
    }
    LunaTest::ResetSettings();
}

}  // namespace
