// Every front-end picture through the draw log: image, source, destination,
// colour, blend and order.
#include <vector>

#include "FrontEndSupport.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/KeyConfig.h"
#include "game/frontend/MusicSelect.h"
#include "game/frontend/OptionsScreen.h"

namespace {

constexpr int N = BlendType::Normal;
constexpr int A = BlendType::Add;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Same white as kWhite with 0x80 in the top byte, so a selected and an unselected entry differ in
// alpha alone.
constexpr uint32_t kDim = 0x80FFFFFF;

// Each test sets the state words itself, calls one draw function and compares the log with literal
// tables. No frame is run in between, so what is drawn depends on the words set here plus what the
// base SetUp leaves.
class FrontEndDrawTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // Must follow the base SetUp, which turns the draw log off and clears it; in the other
        // order every log would come back empty.
        LunaTest::SetDrawLog(true);
    }
};

uint32_t Alpha(uint32_t alpha)
{
    // The alpha goes into the top byte over white and is not masked, so it has to lie in 0 to 255.
    // Alpha(201) gives 0xC9FFFFFF.
    return (alpha << 24) | 0xFFFFFF;
}

Expected Footer(uint32_t alpha)
{
    // The line at the bottom of every title phase, 328 by 12 in both rectangles and so unscaled.
    // Callers pass the value of titleAlpha, since the footer fades with the title.
    return {"game-options", {92, 626, 420, 638}, {156, 460, 484, 472}, Alpha(alpha), N};
}

TEST_F(FrontEndDrawTest, TheLogoPhases)
{
    for (int phase : {TitlePhase::LogoFadeIn, TitlePhase::LogoHold, TitlePhase::LogoFadeOut}) {
        SCOPED_TRACE(phase);
        titlePhase = phase;
        logoAlpha = 201;
        DrawTitleSequence();
        // titleAlpha is still 0 from the reset, so the footer is expected at alpha 0: it is logged
        // even when invisible. Taking the log also empties it, which keeps the passes of the loop
        // apart.
        ExpectPictures(TakeDrawLog(), {
            {"zulogo", {0, 0, 512, 512}, {64, -16, 576, 496}, Alpha(201), N},
            Footer(0),
        });
    }
}

TEST_F(FrontEndDrawTest, TheNoticePhases)
{
    for (int phase : {TitlePhase::NoticeFadeIn, TitlePhase::NoticeHold, TitlePhase::NoticeFadeOut}) {
        SCOPED_TRACE(phase);
        titlePhase = phase;
        noticeAlpha = 90;
        logoAlpha = 5;  // not drawn outside the logo phases
        DrawTitleSequence();
        // The notice is the one picture of the title sequence drawn with additive blending; the
        // footer after it is back to normal. Like the logo, it is centred on (320, 240): (180 +
        // 460) / 2 and (206 + 274) / 2.
        ExpectPictures(TakeDrawLog(), {
            {"systemgraphic", {0, 444, 280, 512}, {180, 206, 460, 274}, Alpha(90), A},
            Footer(0),
        });
    }
}

TEST_F(FrontEndDrawTest, TheTitleAndEachSelectedStrip)
{
    struct Strip {
        LunaRect src, dst;
    };
    // Each strip is a slice of the menu picture laid exactly over its own place: destination is
    // source plus (267, 284), so item 1 at y 28 lands on 312. The last slice is 38 high, the
    // others 28.
    const Strip strips[4] = {
        {{0, 0, 128, 28}, {267, 284, 395, 312}},
        {{0, 28, 128, 56}, {267, 312, 395, 340}},
        {{0, 56, 128, 84}, {267, 340, 395, 368}},
        {{0, 84, 128, 122}, {267, 368, 395, 406}},
    };
    for (int phase : {TitlePhase::TitleFadeIn, TitlePhase::Menu}) {
        for (int item = 0; item < 4; ++item) {
            // Phase and item in one number; the item stays below 10, so the two can be read apart.
            SCOPED_TRACE(phase * 10 + item);
            titlePhase = phase;
            titleAlpha = 150;
            menuAlpha = 40;
            titleCursor = item;
            DrawTitleSequence();
            // The order matters: the whole menu goes down first at menuAlpha, then the selected
            // strip over it at twice that, here 80 for 40. The title and the footer share
            // titleAlpha.
            ExpectPictures(TakeDrawLog(), {
                {"systemgraphic", {0, 64, 256, 128}, {192, 208, 448, 272}, Alpha(150), N},
                {"systemgraphic2", {0, 0, 128, 122}, {267, 284, 395, 406}, Alpha(40), N},
                {"systemgraphic2", {256, 32, 292, 48}, {585, 456, 621, 472}, Alpha(40), N},
                {"systemgraphic2", strips[item].src, strips[item].dst, Alpha(80), N},
                Footer(150),
            });
        }
    }
}

TEST_F(FrontEndDrawTest, TheSelectedStripAtTheMenusFullAlphaIs255)
{
    titlePhase = TitlePhase::Menu;
    titleAlpha = 255;
    menuAlpha = 128;
    titleCursor = TitleMenuItem::Exit;
    DrawTitleSequence();
    const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
    // An ASSERT, because the checks below index up to entry 4 and a shorter log would be read past
    // its end.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1].argb, 0x80FFFFFFu);
    EXPECT_EQ(log[2].argb, 0x80FFFFFFu);
    // Twice 128 is 256, which does not fit the alpha byte and would spill out of it; the strip is
    // expected at 255 instead.
    EXPECT_EQ(log[3].argb, 0xFFFFFFFFu);
    EXPECT_EQ(log[4].argb, 0xFFFFFFFFu);
}

TEST_F(FrontEndDrawTest, ACursorOutsideTheMenuDrawsNoStrip)
{
    titlePhase = TitlePhase::Menu;
    titleAlpha = 255;
    menuAlpha = 128;
    // Items run from 0 to 3. With 4 the title, the menu, the small picture at the lower right and
    // the footer remain, which makes four.
    titleCursor = 4;
    DrawTitleSequence();
    EXPECT_EQ(TakeDrawLog().size(), 4u);
    titlePhase = 77;  // no phase: only the footer
    DrawTitleSequence();
    ExpectPictures(TakeDrawLog(), {Footer(255)});
}

// Rows of the options screen, as drawn with every row dimmed; the test selects one.
std::vector<Expected> OptionsPictures(int selected, bool firstEmphasised[5], int frameSkip)
{
    // Indexed by row number from 1 to 7, so entry 0 is only filler. One colour serves the label
    // and all choices of a row.
    const uint32_t c[8] = {0,
                           selected == 1 ? kWhite : kDim, selected == 2 ? kWhite : kDim,
                           selected == 3 ? kWhite : kDim, selected == 4 ? kWhite : kDim,
                           selected == 5 ? kWhite : kDim, selected == 6 ? kWhite : kDim,
                           selected == 7 ? kWhite : kDim};
    const char* g = "game-options";
    std::vector<Expected> e;
    e.push_back({g, {8, 1, 115, 33}, {8, 8, 115, 40}, kWhite, N});
    // Adds the two words of a row, one of them emphasised. The emphasised form is taken from
    // another part of the image and is 26 high instead of 18, so it starts 4 above the row's top t
    // and ends 4 below the plain one: at t = 50 it covers 46 to 72. The flags are indexed by row -
    // 1.
    auto pair = [&](int row, int t) {
        if (firstEmphasised[row - 1]) {
            e.push_back({g, {352, 89, 384, 115}, {260, t - 4, 292, t + 22}, c[row], N});
            e.push_back({g, {286, 93, 319, 111}, {324, t, 357, t + 18}, c[row], N});
        } else {
            e.push_back({g, {242, 93, 266, 111}, {264, t, 288, t + 18}, c[row], N});
            e.push_back({g, {396, 89, 437, 115}, {320, t - 4, 361, t + 22}, c[row], N});
        }
    };
    // Rows lie 30 pixels apart, from 50 for row 1 to 230 for row 7, each label before its choices.
    e.push_back({g, {14, 92, 178, 110}, {8, 50, 172, 68}, c[1], N});
    pair(1, 50);
    e.push_back({g, {13, 121, 147, 139}, {8, 80, 142, 98}, c[2], N});
    pair(2, 80);
    e.push_back({g, {14, 148, 187, 166}, {8, 110, 181, 128}, c[3], N});
    pair(3, 110);
    e.push_back({g, {14, 176, 150, 194}, {8, 140, 144, 158}, c[4], N});
    // Row 4 has one word and nine digits in place of a pair. The word is emphasised at frame skip
    // 0 only; any other value, even one without a digit, gives the plain word.
    if (frameSkip == 0) {
        e.push_back({g, {396, 89, 437, 115}, {260, 136, 301, 162}, c[4], N});
    } else {
        e.push_back({g, {286, 93, 319, 111}, {264, 140, 297, 158}, c[4], N});
    }
    // The cells stand 30 pixels apart on x. Their colour of 0 is overwritten in the loop below
    // with that of row 4.
    const Expected plain[9] = {
        {g, {47, 38, 56, 55}, {324, 140, 333, 157}, 0, N},   {g, {78, 38, 90, 55}, {354, 140, 366, 157}, 0, N},
        {g, {109, 38, 121, 56}, {384, 140, 396, 158}, 0, N}, {g, {140, 38, 153, 55}, {414, 140, 427, 157}, 0, N},
        {g, {171, 38, 184, 56}, {444, 140, 457, 158}, 0, N}, {g, {203, 38, 216, 56}, {474, 140, 487, 158}, 0, N},
        {g, {234, 38, 247, 55}, {504, 140, 517, 157}, 0, N}, {g, {266, 38, 278, 56}, {534, 140, 546, 158}, 0, N},
        {g, {297, 38, 310, 56}, {564, 140, 577, 158}, 0, N},
    };
    // The larger digits start 4 pixels left of and 4 above the plain ones: digit 1 at (320, 136)
    // against (324, 140).
    const Expected emphasised[9] = {
        {g, {43, 60, 60, 85}, {320, 136, 337, 161}, 0, N},   {g, {74, 60, 94, 85}, {350, 136, 370, 161}, 0, N},
        {g, {105, 60, 125, 86}, {380, 136, 400, 162}, 0, N}, {g, {136, 60, 157, 85}, {410, 136, 431, 161}, 0, N},
        {g, {167, 60, 188, 86}, {440, 136, 461, 162}, 0, N}, {g, {199, 60, 220, 86}, {470, 136, 491, 162}, 0, N},
        {g, {230, 60, 251, 85}, {500, 136, 521, 161}, 0, N}, {g, {262, 60, 282, 86}, {530, 136, 550, 162}, 0, N},
        {g, {293, 60, 314, 86}, {560, 136, 581, 162}, 0, N},
    };
    // At most one digit is emphasised. Frame skip 0, 12 or -1 matches none, and all nine stay
    // plain.
    for (int d = 1; d <= 9; ++d) {
        Expected cell = frameSkip == d ? emphasised[d - 1] : plain[d - 1];
        cell.argb = c[4];
        e.push_back(cell);
    }
    e.push_back({g, {13, 203, 181, 221}, {8, 170, 176, 188}, c[5], N});
    pair(5, 170);
    // Rows 6 and 7 have a label and no choices.
    e.push_back({g, {14, 228, 145, 246}, {8, 200, 139, 218}, c[6], N});
    e.push_back({g, {14, 252, 51, 270}, {8, 230, 45, 248}, c[7], N});
    const Expected descriptions[7] = {
        {g, {9, 287, 466, 346}, {30, 279, 487, 338}, kWhite, N}, {g, {9, 346, 235, 366}, {30, 279, 256, 299}, kWhite, N},
        {g, {9, 366, 263, 386}, {30, 279, 284, 299}, kWhite, N}, {g, {9, 384, 441, 471}, {30, 279, 462, 366}, kWhite, N},
        {g, {9, 472, 493, 549}, {30, 279, 514, 356}, kWhite, N}, {g, {9, 552, 346, 592}, {30, 279, 367, 319}, kWhite, N},
        {g, {9, 593, 196, 612}, {30, 279, 217, 298}, kWhite, N},
    };
    // The description comes last, at full alpha, with its top left corner always at (30, 279).
    // With it the screen has 27 pictures: the heading, 3 each for rows 1, 2, 3 and 5, 11 for row
    // 4, 1 each for rows 6 and 7, and this one.
    if (selected >= 1 && selected <= 7) e.push_back(descriptions[selected - 1]);
    return e;
}

TEST_F(FrontEndDrawTest, TheOptionsScreenOnEveryRow)
{
    // windowed 1 emphasises the second word; 5 and -3 count as "not 1".
    options = Options{1, 0, 5, 3, -3};
    // True where the option is not 1. Entry 3 belongs to row 4, which has no pair, so its value is
    // not read.
    bool first[5] = {false, true, true, false, true};
    for (int row = 1; row <= 7; ++row) {
        SCOPED_TRACE(row);
        optionsCursor = row;
        DrawOptionsScreen();
        ExpectPictures(TakeDrawLog(), OptionsPictures(row, first, 3));
    }
}

TEST_F(FrontEndDrawTest, FrameSkipCells)
{
    options = Options{0, 1, 1, 0, 0};
    bool first[5] = {true, false, false, false, true};
    // 0 is the word, 1 and 9 are the first and last digit, and 12 and -1 lie outside the digits on
    // either side.
    for (int frameSkip : {0, 1, 9, 12, -1}) {
        SCOPED_TRACE(frameSkip);
        options.frameSkip = frameSkip;
        optionsCursor = 4;
        DrawOptionsScreen();
        ExpectPictures(TakeDrawLog(), OptionsPictures(4, first, frameSkip));
    }
}

TEST_F(FrontEndDrawTest, TheKeyConfiguration)
{
    const char* g = "systemgraphic2";
    // Steps 0 to 2 light the action waiting for a button. At step 3 all three are dim and the
    // confirmation line is added at the end.
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        keyConfigStep = step;
        // Out-of-range entries from a hand-edited file draw by the same cell formula.
        keyMap = KeyMap{{3, 12, -1}};
        DrawKeyConfig();
        // The button pictures are cells 16 wide with their left edge at 256 + 16 * button: 3 gives
        // 304, 12 gives 448 and -1 gives 240. They stay white whatever the step.
        std::vector<Expected> e = {
            {g, {31, 328, 219, 360}, {226, 140, 414, 172}, kWhite, N},
            {g, {72, 372, 227, 397}, {230, 180, 385, 205}, step == 0 ? kWhite : kDim, N},
            {g, {71, 404, 196, 429}, {230, 210, 355, 235}, step == 1 ? kWhite : kDim, N},
            {g, {72, 434, 136, 456}, {230, 240, 294, 262}, step == 2 ? kWhite : kDim, N},
            {g, {304, 0, 320, 16}, {400, 184, 416, 200}, kWhite, N},
            {g, {448, 0, 464, 16}, {400, 214, 416, 230}, kWhite, N},
            {g, {240, 0, 256, 16}, {400, 244, 416, 260}, kWhite, N},
        };
        if (step == 3) e.push_back({g, {254, 14, 383, 30}, {256, 270, 385, 286}, kWhite, N});
        ExpectPictures(TakeDrawLog(), e);
    }
}

TEST_F(FrontEndDrawTest, TheMusicSelect)
{
    const char* g = "systemgraphic2";
    // 7 and -1 match no entry: all three are drawn dim, and nothing is left out.
    for (int cursor : {0, 1, 2, 7, -1}) {
        SCOPED_TRACE(cursor);
        musicSelectCursor = cursor;
        DrawMusicSelect();
        ExpectPictures(TakeDrawLog(), {
            {g, {12, 134, 260, 166}, {196, 160, 444, 192}, kWhite, N},
            {g, {68, 174, 193, 212}, {258, 210, 383, 248}, cursor == 0 ? kWhite : kDim, N},
            {g, {50, 221, 211, 258}, {240, 260, 401, 297}, cursor == 1 ? kWhite : kDim, N},
            {g, {56, 267, 204, 305}, {246, 310, 394, 348}, cursor == 2 ? kWhite : kDim, N},
        });
    }
}

// DrawFrontEnd: the title mesh first, then exactly one screen, with the options
// screen first in line.
TEST_F(FrontEndDrawTest, OneScreenOverTheTitleMesh)
{
    struct Case {
        const char* name;
        int optionsRow, keyConfig, musicSelect;
        const char* firstEntry;
        LunaRect firstDst;
        // How many pictures the screen itself adds, counted back from the end of the log.
        size_t pictures;
    };
    // The flags overlap on purpose. Options wins with all three set, key configuration wins over
    // music select, and the title menu is drawn only when none is set.
    const Case cases[] = {
        {"title", 0, 0, 0, "systemgraphic", {192, 208, 448, 272}, 5},
        {"options", 3, 1, 1, "game-options", {8, 8, 115, 40}, 27},
        {"key configuration", 0, 1, 1, "systemgraphic2", {226, 140, 414, 172}, 7},
        {"music select", 0, 0, 1, "systemgraphic2", {196, 160, 444, 192}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titlePhase = TitlePhase::Menu;
        titleAlpha = 255;
        optionsCursor = c.optionsRow;
        keyConfigOpen = c.keyConfig;
        musicSelectOpen = c.musicSelect;
        // Step 0 keeps the confirmation line away, so the key configuration has 7 pictures.
        keyConfigStep = 0;
        // Without the meshes the title background is one picture.
        options.backgroundOff = 1;
        DrawFrontEnd();
        const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
        // At least one background picture has to come before the screen. The ASSERT also keeps the
        // subtraction below from wrapping around.
        ASSERT_GE(log.size(), c.pictures + 1);
        const LunaTest::DrawRecord& first = log[log.size() - c.pictures];
        EXPECT_STREQ(first.entry, c.firstEntry);
        EXPECT_EQ(first.dst.left, c.firstDst.left);
        EXPECT_EQ(first.dst.top, c.firstDst.top);
        EXPECT_EQ(first.dst.right, c.firstDst.right);
        EXPECT_EQ(first.dst.bottom, c.firstDst.bottom);
        // Everything before the screen is the background.
        for (size_t i = 0; i + c.pictures < log.size(); ++i) {
            // Each screen uses at least one of these images, so a second screen drawn beneath the
            // expected one would show up here.
            EXPECT_STRNE(log[i].entry, "game-options");
            EXPECT_STRNE(log[i].entry, "systemgraphic2");
            EXPECT_STRNE(log[i].entry, "zulogo");
        }
    }
}

}  // namespace
