// DrawRotate, the back buffer and screenshots, through the draw log and through
// the real pixels of the software renderer under the dummy video driver.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

// Channel values of a pixel, with a little room for the renderer's rounding.
void ExpectRgb(uint32_t pixel, int r, int g, int b, const char* what) {
    // Alpha is not checked. The allowance of 2 covers blends such as 128 * 128 / 255 = 64.25,
    // where one renderer rounds and another cuts off.
    int pr = int(pixel >> 16 & 0xFF), pg = int(pixel >> 8 & 0xFF), pb = int(pixel & 0xFF);
    EXPECT_NEAR(pr, r, 2) << what;
    EXPECT_NEAR(pg, g, 2) << what;
    EXPECT_NEAR(pb, b, 2) << what;
}

// Fixture with one small archive of pictures, written anew for each test. The solid ones make a
// pixel's expected colour independent of where it is sampled; the arrow has a direction, for the
// tests of turning and mirroring.
class DrawTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // An arrow painted facing right: red tail on the left, green tip on the right.
        std::vector<uint32_t> arrow(16 * 4);
        // Columns 0 to 7 are red and 8 to 15 green, and the four rows are alike. Which colour
        // shows at a point therefore tells left from right, but not top from bottom.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) arrow[size_t(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
        archive = WriteArchive("draw_images.vsx", {{"white", SolidPng(8, 8, 0xFFFFFFFF)},
                                                   {"red", SolidPng(8, 8, 0xFFFF0000)},
                                                   {"green", SolidPng(8, 8, 0xFF00FF00)},
                                                   {"grey", SolidPng(8, 8, 0xFF808080)},
                                                   {"halfwhite", SolidPng(8, 8, 0x80FFFFFF)},
                                                   {"arrow", Png(16, 4, arrow)}});
    }
    // Uses EXPECT and not ASSERT, since gtest's fatal checks cannot stand in a function that
    // returns a value. A failed load is reported here and the test goes on with a texture that
    // draws nothing.
    LTEXTURE Load(const char* entry) {
        LTEXTURE t = LunaTexture::CreateFromPack(archive.c_str(), entry, 1, nullptr);
        EXPECT_NE(t, nullptr);
        EXPECT_TRUE(LunaTest::TextureLoaded(t)) << entry;
        return t;
    }
    std::string archive;
};

// A full turn is 65536 steps and fractions are cut off: 1 degree is 182.04 and gives 182, 359
// degrees are 65353.96 and give 65353. At 100000 degrees the product is 6553600000, so it needs 64
// bits before the division.
TEST(DegToAngle, TurnsWholeDegreesIntoSteps) {
    struct Case {
        int degrees;
        int steps;
    };
    const Case cases[] = {
        {0, 0},          {1, 182},         {-1, -182},        {45, 8192},       {90, 16384},
        {-90, -16384},   {180, 32768},     {-180, -32768},    {359, 65353},     {360, 65536},
        {100000, 18204444},                // 32 bits would overflow in degrees * 65536
        {-100000, -18204444},              // truncated toward zero
    };
    for (const Case& c : cases) EXPECT_EQ(LunaMath::DegToAngle(c.degrees), c.steps) << c.degrees;
}

// The log holds what was asked for, not what became visible. Of the three draws here one has a
// texture that never loaded and one has no width, and both are recorded with the same fields as
// the first.
TEST_F(DrawTest, DrawLogRecordsEveryCallInOrder) {
    LTEXTURE white = Load("white");
    // An entry that is not in the archive still gives a handle, and the handle remembers the name
    // that was asked for: the log shows it below.
    LTEXTURE missing = LunaTexture::CreateFromPack(archive.c_str(), "no such entry", 1, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(LunaTest::TextureLoaded(missing));
    LunaTest::SetDrawLog(true);
    // Emptied after switching on, so that the count and the indexes below begin with the first
    // draw of this test.
    LunaTest::ClearDrawLog();
    LunaRect dst{10, 20, 30, 40}, src{0, 0, 8, 8}, flat{5, 5, 5, 50};
    LunaTexture::DrawRotate(white, &dst, 0.0f, &src, LunaMath::DegToAngle(-90), 0x80FFFFFF, LUNA_BLEND_ADD);
    LunaTexture::DrawRotate(missing, &dst, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaTexture::DrawRotate(white, &flat, 0.0f, &src, 0, 0x00FFFFFF, LUNA_BLEND_MUL);
    ASSERT_EQ(LunaTest::DrawLogCount(), 3);
    const LunaTest::DrawRecord* log = LunaTest::DrawLog();
    EXPECT_STREQ(log[0].entry, "white");
    EXPECT_EQ(log[0].dst.left, 10);
    EXPECT_EQ(log[0].dst.bottom, 40);
    EXPECT_EQ(log[0].src.right, 8);
    // -90 degrees as steps: the angle is logged signed, not brought into the range of one turn.
    EXPECT_EQ(log[0].angle, -16384);
    EXPECT_EQ(log[0].argb, 0x80FFFFFFu);
    EXPECT_EQ(log[0].blend, LUNA_BLEND_ADD);
    EXPECT_STREQ(log[1].entry, "no such entry");
    EXPECT_EQ(log[2].dst.right, 5);   // a degenerate draw is still a call the game made
    EXPECT_EQ(log[2].blend, LUNA_BLEND_MUL);
}

// Each case draws one square over a plain background and checks a pixel inside and one outside.
// The expected values follow from the formulas in the table: in the first case green is 255 *
// 128/255 + 64 * 127/255, about 160, and red is 128 * 127/255, about 64.
TEST_F(DrawTest, BlendTypesAndColourModulation) {
    struct Case {
        const char* what;
        const char* entry;
        uint32_t background;
        uint32_t argb;
        int blend;
        int r, g, b;
    };
    const Case cases[] = {
        // Normal: D = S*a + D*(1-a), a = 128/255
        {"normal half over brown", "green", 0xFF804020, 0x80FFFFFF, LUNA_BLEND_NORMAL, 64, 160, 16},
        {"normal opaque", "green", 0xFF804020, 0xFFFFFFFF, LUNA_BLEND_NORMAL, 0, 255, 0},
        {"normal transparent", "green", 0xFF804020, 0x00FFFFFF, LUNA_BLEND_NORMAL, 128, 64, 32},
        // Add: D = S*a + D
        {"add half", "green", 0xFF804020, 0x80FFFFFF, LUNA_BLEND_ADD, 128, 192, 32},
        {"add saturates", "white", 0xFF804020, 0xFFFFFFFF, LUNA_BLEND_ADD, 255, 255, 255},
        {"add at alpha 0 leaves the frame", "white", 0xFF804020, 0x00FFFFFF, LUNA_BLEND_ADD, 128, 64, 32},
        // Mul: D = D*S.rgb, alpha not used
        {"mul by grey", "grey", 0xFF804020, 0xFFFFFFFF, LUNA_BLEND_MUL, 64, 32, 16},
        {"mul ignores alpha", "grey", 0xFF804020, 0x00FFFFFF, LUNA_BLEND_MUL, 64, 32, 16},
        {"mul by modulated white", "white", 0xFFFFFFFF, 0xFF804020, LUNA_BLEND_MUL, 128, 64, 32},
        // The colour multiplies the texel, rgb and alpha
        {"colour tints white", "white", 0xFF000000, 0xFF804020, LUNA_BLEND_NORMAL, 128, 64, 32},
        {"texel alpha times colour alpha", "halfwhite", 0xFF000000, 0x80FFFFFF, LUNA_BLEND_NORMAL, 64, 64, 64},
    };
    for (const Case& c : cases) {
        LTEXTURE t = Load(c.entry);
        LunaGraphics::Clear(c.background);
        // A square of 100 pixels centred on (320, 240), the point sampled below, far from its
        // edges.
        LunaRect dst{270, 190, 370, 290}, src{0, 0, 8, 8};
        LunaTexture::DrawRotate(t, &dst, 0.0f, &src, 0, c.argb, c.blend);
        // The frame is read without an EndScene before it, so ReadFrame has to deliver the draws
        // issued so far.
        std::vector<uint32_t> frame = ReadFrame();
        ExpectRgb(Pixel(frame, 320, 240), c.r, c.g, c.b, c.what);
        // Away from the square the background must be untouched, also for the blends that could
        // spread, such as a multiplication of the whole frame.
        ExpectRgb(Pixel(frame, 100, 100), int(c.background >> 16 & 0xFF), int(c.background >> 8 & 0xFF),
                  int(c.background & 0xFF), c.what);
    }
}

// The arrow is 100 x 20 pixels about (320, 240), and both ends are sampled 40 pixels from that
// centre. On the screen y grows downward, so a clockwise quarter turn brings the tip from (360,
// 240) to (320, 280). Checking the tail as well rules out a turn about another point.
TEST_F(DrawTest, PositiveAnglesTurnClockwiseAboutTheCentre) {
    LTEXTURE arrow = Load("arrow");
    struct Case {
        const char* what;
        int angle;
        int tipX, tipY, tailX, tailY;
    };
    // Angles past a full turn must wrap: 450 degrees are 81920 steps, which is 65536 + 16384, a
    // quarter turn. The last case is 360090 degrees, 65552384 steps or 1000 turns and a quarter.
    const Case cases[] = {
        {"angle 0 points right", 0, 360, 240, 280, 240},
        {"90 degrees points down", LunaMath::DegToAngle(90), 320, 280, 320, 200},
        {"-90 degrees points up", LunaMath::DegToAngle(-90), 320, 200, 320, 280},
        {"180 degrees points left", LunaMath::DegToAngle(180), 280, 240, 360, 240},
        {"a turn and a quarter points down", LunaMath::DegToAngle(450), 320, 280, 320, 200},
        {"angles beyond 32 bits of degrees wrap", LunaMath::DegToAngle(90 + 360 * 1000), 320, 280, 320, 200},
    };
    for (const Case& c : cases) {
        LunaGraphics::Clear(0xFF000000);
        LunaRect dst{270, 230, 370, 250}, src{0, 0, 16, 4};
        LunaTexture::DrawRotate(arrow, &dst, 0.0f, &src, c.angle, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
        std::vector<uint32_t> frame = ReadFrame();
        ExpectRgb(Pixel(frame, c.tipX, c.tipY), 0, 255, 0, c.what);
        ExpectRgb(Pixel(frame, c.tailX, c.tailY), 255, 0, 0, c.what);
    }
    // Turned a quarter, nothing is left where the unturned arrow lay.
    LunaGraphics::Clear(0xFF000000);
    // Turned a quarter, the arrow covers x from 310 to 330 and y from 190 to 290, so both points
    // checked below lie outside it. They would still be lit if the unturned picture had been drawn
    // as well.
    LunaRect dst{270, 230, 370, 250}, src{0, 0, 16, 4};
    LunaTexture::DrawRotate(arrow, &dst, 0.0f, &src, LunaMath::DegToAngle(90), 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 280, 240), 0, 0, 0, "left end after the turn");
    ExpectRgb(Pixel(frame, 360, 240), 0, 0, 0, "right end after the turn");
}

TEST_F(DrawTest, DegenerateRectanglesDrawNothingAndReversedOnesMirror) {
    LTEXTURE arrow = Load("arrow");
    LunaRect src{0, 0, 16, 4};
    // No width, no height, and neither. They are turned by 30 degrees and added to black, so a
    // stray line along an edge would show as a lit pixel anywhere in the frame.
    const LunaRect degenerate[] = {{300, 200, 300, 300}, {200, 240, 400, 240}, {320, 240, 320, 240}};
    for (const LunaRect& dst : degenerate) {
        LunaGraphics::Clear(0xFF000000);
        LunaTexture::DrawRotate(arrow, &dst, 0.0f, &src, LunaMath::DegToAngle(30), 0xFFFFFFFF, LUNA_BLEND_ADD);
        std::vector<uint32_t> frame = ReadFrame();
        int lit = 0;
        for (uint32_t p : frame) lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_EQ(lit, 0) << dst.left << "," << dst.top << "," << dst.right << "," << dst.bottom;
    }

    // Destination reversed left to right: the picture appears mirrored.
    LunaGraphics::Clear(0xFF000000);
    // Left is greater than right. The centre stays at (320, 240) and the covered area is that of
    // the normal rectangle; only the direction of the picture changes.
    LunaRect mirrored{370, 230, 270, 250};
    LunaTexture::DrawRotate(arrow, &mirrored, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 360, 240), 255, 0, 0, "mirrored: tail on the right");
    ExpectRgb(Pixel(frame, 280, 240), 0, 255, 0, "mirrored: tip on the left");

    // Source and destination both reversed: upright again (a bar with a negative length).
    LunaGraphics::Clear(0xFF000000);
    // The source is reversed too, and the two reversals cancel. A reversed rectangle must
    // therefore keep its sign and not be put in order or dropped as empty.
    LunaRect reversedSrc{16, 0, 0, 4};
    LunaTexture::DrawRotate(arrow, &mirrored, 0.0f, &reversedSrc, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    frame = ReadFrame();
    ExpectRgb(Pixel(frame, 360, 240), 0, 255, 0, "both reversed: tip on the right");
    ExpectRgb(Pixel(frame, 280, 240), 255, 0, 0, "both reversed: tail on the left");
}

// Draws must appear in the order of the calls, even where grouping them by texture or blend would
// save work. Red and green alternate, so joining all reds into one batch would put the small red
// square under the green.
TEST_F(DrawTest, BatchingKeepsThePaintersOrder) {
    LTEXTURE red = Load("red");
    LTEXTURE green = Load("green");
    LunaGraphics::Clear(0xFF000000);
    LunaRect src{0, 0, 8, 8}, outer{200, 150, 440, 330}, inner{300, 220, 340, 260};
    LunaTexture::DrawRotate(red, &outer, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaTexture::DrawRotate(green, &outer, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaTexture::DrawRotate(red, &inner, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    // Same texture, other blend: its own batch, drawn after the red square.
    LunaTexture::DrawRotate(red, &inner, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_ADD);
    // Expected in the middle: red, then red added, which stays at 255, then green added, which
    // gives yellow. If an added square came before the opaque red one, it would be covered and its
    // part of the yellow lost.
    LunaTexture::DrawRotate(green, &inner, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_ADD);
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 210, 160), 0, 255, 0, "green over red");
    ExpectRgb(Pixel(frame, 320, 240), 255, 255, 0, "red, then red and green added");
}

// A source cell reaching past the image (a hand-edited key file can ask for one)
// samples the image's edge texels there, and the draws batched with it still appear.
TEST_F(DrawTest, SourceBeyondTheImageTakesTheEdgeTexelsAndSparesItsBatch) {
    // Four draws of one texture and one blend, so they can share a batch; the first lies wholly
    // inside the image and shows that its neighbours do not spoil it.
    LTEXTURE arrow = Load("arrow");
    LunaGraphics::Clear(0xFF000000);
    // The image is 16 x 4. The second source starts at column 32, so all of it takes column 15,
    // green. The third is 32 columns over 320 pixels, ten pixels each: up to x = 260 it is left of
    // the image and takes column 0, red, then follow the red half up to 340 and the green half.
    // The last lies below the image and takes the bottom row.
    LunaRect whole{0, 0, 16, 4}, beyondRight{32, 0, 48, 4}, fromLeft{-16, 0, 16, 4}, below{0, 8, 16, 12};
    LunaRect first{100, 100, 260, 140}, second{300, 100, 460, 140}, third{100, 200, 420, 240},
        fourth{100, 300, 260, 340};
    LunaTexture::DrawRotate(arrow, &first, 0.0f, &whole, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaTexture::DrawRotate(arrow, &second, 0.0f, &beyondRight, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    LunaTexture::DrawRotate(arrow, &third, 0.0f, &fromLeft, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    // Half a turn about (180, 320) swaps the ends, which shows that columns are still followed
    // although the rows are beyond the image.
    LunaTexture::DrawRotate(arrow, &fourth, 0.0f, &below, LunaMath::DegToAngle(180), 0xFFFFFFFF,
                            LUNA_BLEND_NORMAL);
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 120, 120), 255, 0, 0, "inside the image: tail");
    ExpectRgb(Pixel(frame, 240, 120), 0, 255, 0, "inside the image: tip");
    ExpectRgb(Pixel(frame, 310, 120), 0, 255, 0, "wholly right of the image: its right column");
    ExpectRgb(Pixel(frame, 450, 120), 0, 255, 0, "wholly right of the image: its right column");
    ExpectRgb(Pixel(frame, 150, 220), 255, 0, 0, "left of the image: its left column");
    ExpectRgb(Pixel(frame, 290, 220), 255, 0, 0, "inside the image: tail");
    ExpectRgb(Pixel(frame, 400, 220), 0, 255, 0, "inside the image: tip");
    ExpectRgb(Pixel(frame, 120, 320), 0, 255, 0, "below the image, turned half a turn: tip on the left");
    ExpectRgb(Pixel(frame, 240, 320), 255, 0, 0, "below the image, turned half a turn: tail on the right");
    ExpectRgb(Pixel(frame, 50, 50), 0, 0, 0, "background");
}

// Creating a texture gives a handle even when nothing could be loaded, and drawing with it has no
// effect. Callers may thus draw without asking whether the picture was there.
TEST_F(DrawTest, TextureThatFailedToLoadDrawsNothing) {
    std::string broken = WriteBytes("draw_broken.vsx", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 'c', 'k'});
    // Three ways to fail: a file that is not an archive, an archive without the entry, and no file
    // at all. A fourth, an entry that is not a PNG, is only loaded further down and not drawn.
    const std::pair<std::string, std::string> failures[] = {
        {broken, "white"}, {archive, "absent"}, {testing::TempDir() + "no_such_archive.vsx", "white"}};
    std::string notPng = WriteArchive("draw_not_png.vsx", {{"white", {1, 2, 3, 4, 5}}});
    LunaGraphics::Clear(0xFF000000);
    for (const auto& f : failures) {
        LTEXTURE t = LunaTexture::CreateFromPack(f.first.c_str(), f.second.c_str(), 1, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(LunaTest::TextureLoaded(t));
        // Covers the whole screen and is added at full strength to black, so any drawing at all
        // would light the point checked at the end.
        LunaRect dst{0, 0, 640, 480}, src{0, 0, 8, 8};
        LunaTexture::DrawRotate(t, &dst, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_ADD);
    }
    LTEXTURE t = LunaTexture::CreateFromPack(notPng.c_str(), "white", 1, nullptr);
    EXPECT_FALSE(LunaTest::TextureLoaded(t));
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 320, 240), 0, 0, 0, "nothing drawn");
}

TEST_F(DrawTest, BackBufferKeepsItsContentAcrossPresent) {
    LTEXTURE white = Load("white");
    LunaGraphics::Clear(0xFF000000);
    LunaRect dst{0, 0, 64, 64}, src{0, 0, 8, 8};
    LunaTexture::DrawRotate(white, &dst, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
    // Two presents, with nothing drawn between them. If buffers were swapped, the square could be
    // missing after one of them or come back after the other; reading after the second covers
    // both.
    LunaGraphics::Present();
    LunaGraphics::Present();
    std::vector<uint32_t> frame = ReadFrame();
    ExpectRgb(Pixel(frame, 32, 32), 255, 255, 255, "drawn before the presents");
    ExpectRgb(Pixel(frame, 100, 32), 0, 0, 0, "background");
    // Counts both calls, although the second had nothing new to show.
    EXPECT_EQ(LunaTest::PresentCount(), 2);
}

// The picture on disk must equal the back buffer in each pixel. The turned, half added arrow gives
// slanted edges and mixed colours, so a swapped channel, a shifted row or a picture upside down
// cannot go unnoticed.
TEST_F(DrawTest, ScreenshotIsA24BitBitmapOfTheBackBuffer) {
    LTEXTURE arrow = Load("arrow");
    LunaGraphics::Clear(0xFF102030);
    LunaRect dst{100, 50, 260, 90}, src{0, 0, 16, 4};
    LunaTexture::DrawRotate(arrow, &dst, 0.0f, &src, LunaMath::DegToAngle(30), 0xC0FFFFFF, LUNA_BLEND_ADD);
    // The process id in the name keeps test runs side by side from writing the same file, and the
    // removal keeps an old file from passing for a new one.
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_luna_shot.bmp";
    std::remove(path.c_str());
    LunaGraphics::SaveScreenShot(path.c_str());
    std::vector<uint32_t> frame = ReadFrame();

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    // A header of 54 bytes and 480 rows of 640 * 3 = 1920 bytes. 1920 is a multiple of 4, so the
    // rows need no padding: 54 + 921600 = 921654.
    EXPECT_EQ(std::ftell(f), 921654);
    std::fclose(f);

    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 480);
    EXPECT_EQ(loaded->format->BitsPerPixel, 24);
    // Brought to the layout of the frame, so that both can be compared as 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The pitch is in bytes and may be more than the width needs, so rows are stepped by
            // pitch / 4 and not by 640.
            uint32_t p = static_cast<uint32_t*>(argb->pixels)[size_t(y) * size_t(argb->pitch / 4) + size_t(x)];
            // A 24-bit picture has no alpha, so only the colours are compared.
            differing += (p & 0xFFFFFF) != (Pixel(frame, x, y) & 0xFFFFFF) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
}

// The folder is not created, and the failure is told in a single line with the full path and the
// system's reason. The exact comparison also fails if anything else is written to the error
// output.
TEST_F(DrawTest, ScreenshotIntoAMissingFolderWritesNothingAndNamesThePicture) {
    std::string folder = testing::TempDir() + "luna_no_such_folder";
    std::string path = folder + "/shot.bmp";
    testing::internal::CaptureStderr();
    LunaGraphics::SaveScreenShot(path.c_str());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "luna: " + path + " was not saved: No such file or directory\n");
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    // Only reached when a file was there after all; it is closed so that the failed test leaves no
    // open handle.
    if (f != nullptr) std::fclose(f);
}

TEST_F(DrawTest, LoadingTextIsDrawnAtItsTopLeftCorner) {
    // The bytes C3 97 are the multiplication sign in UTF-8. A hex escape in C++ runs on as long as
    // hex digits follow; here N ends it, but a letter from A to F in its place would be taken into
    // the escape.
    LFONTBUFFER buffer = LunaFontBuffer::Create("1234567890\xC3\x97NOWLOADING. ", 0);
    LunaFontSpriteDesc desc{buffer, 256, 1, "Times New Roman", 16, 0, nullptr};
    LFONTSPRITE font = LunaFontSprite::Create(&desc);
    ASSERT_NE(font, nullptr);
    LunaGraphics::Clear(0xFF000000);
    LunaFontSprite::Begin(font);
    LunaFontSprite::DrawString(font, "NOW LOADING ...", 500, 440, 0.0f, 0xFFFFFFFF);
    LunaFontSprite::End(font);
    std::vector<uint32_t> frame = ReadFrame();
    // Lit pixels are counted in a box of 140 x 24 with its corner at the position given to
    // DrawString. Over 100 inside shows that the text is there, and none outside shows that the
    // position is the top left corner and not a baseline or a centre.
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool lit = (Pixel(frame, x, y) & 0xFFFFFF) != 0;
            bool inBox = x >= 500 && x < 640 && y >= 440 && y < 464;
            (inBox ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

using namespace LunaTestSupport;

// A fixture of its own, without DrawTest's archive: these tests write the one picture they need.
class DrawModesTest : public LibraryTest {};

// The same texture handle is used throughout, without loading it again. The rounds check the
// drawing after 0, 1 and 2 changes of mode, so whatever a change takes away from the renderer has
// to be restored for textures already made.
TEST_F(DrawModesTest, TexturesKeepDrawingAcrossScreenModeChanges) {
    std::string archive = WriteArchive("modes.vsx", {{"white", SolidPng(8, 8, 0xFFFFFFFF)}});
    LTEXTURE white = LunaTexture::CreateFromPack(archive.c_str(), "white", 1, nullptr);
    LunaRect dst{300, 200, 340, 280}, src{0, 0, 8, 8};
    for (int change = 0; change < 3; ++change) {
        LunaGraphics::Clear(0xFF000000);
        LunaTexture::DrawRotate(white, &dst, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL);
        LunaGraphics::Present();
        std::vector<uint32_t> frame = ReadFrame();
        EXPECT_EQ(Pixel(frame, 320, 240) & 0xFFFFFF, 0xFFFFFFu) << "after " << change << " changes";
        EXPECT_EQ(Pixel(frame, 100, 100) & 0xFFFFFF, 0u);
        Luna::ChangeScreenMode();
    }
}

TEST_F(DrawModesTest, WithPixelsOffDrawsAreOnlyLogged) {
    std::string archive = WriteArchive("logonly.vsx", {{"white", SolidPng(8, 8, 0xFFFFFFFF)}});
    LTEXTURE white = LunaTexture::CreateFromPack(archive.c_str(), "white", 1, nullptr);
    LunaTest::SetDrawLog(true);
    // With pixels off the log goes on. The draw would turn the whole screen white, so a black
    // point at the centre shows that it never reached the frame.
    LunaTest::SetDrawPixels(false);
    LunaGraphics::Clear(0xFF000000);
    LunaRect dst{0, 0, 640, 480}, src{0, 0, 8, 8};
    LunaTexture::DrawRotate(white, &dst, 0.0f, &src, 0, 0xFFFFFFFF, LUNA_BLEND_ADD);
    EXPECT_EQ(LunaTest::DrawLogCount(), 1);
    EXPECT_EQ(Pixel(ReadFrame(), 320, 240) & 0xFFFFFF, 0u);
}

}  // namespace

namespace {

// No fixture and no Initialize: textures still load, their size is known and draws are logged with
// no window at all. Game logic can thus be tested by its draw calls alone.
TEST(DrawLogAlone, RecordsWithoutGraphicsAndOutlivesFinalize) {
    LunaTest::ResetSettings();
    std::string archive =
        LunaTestSupport::WriteArchive("logalone.vsx", {{"sword", LunaTestSupport::SolidPng(64, 64, 0xFFFFFFFF)}});
    LTEXTURE sword = LunaTexture::CreateFromPack(archive.c_str(), "sword", 1, nullptr);
    EXPECT_TRUE(LunaTest::TextureLoaded(sword));
    EXPECT_EQ(LunaTest::TextureWidth(sword), 64);
    LunaTest::SetDrawLog(true);
    LunaRect dst{0, 0, 10, 4}, src{0, 0, 64, 64};
    LunaTexture::DrawRotate(sword, &dst, 0.0f, &src, LunaMath::DegToAngle(-90), 0x80FFFFFF, LUNA_BLEND_ADD);
    // Finalize must leave the log alone, so that a test can run a whole session and look at the
    // draws afterwards.
    Luna::Finalize();
    ASSERT_EQ(LunaTest::DrawLogCount(), 1);
    EXPECT_STREQ(LunaTest::DrawLog()[0].entry, "sword");
    // Switches the log off again for the tests that follow; it comes after the last use of the
    // records.
    LunaTest::ResetSettings();
}

}  // namespace
