// The pause panel: its growth and fade, the rows' rules with presses that come
// together, the quit to the title, and the panel's pictures.
#include <gtest/gtest.h>

#include <initializer_list>

#include "PlayFixture.h"
#include "game/play/Play.h"
#include "game/player/Pause.h"

namespace {

// Drives the pause panel through UpdatePlay and compares the global play state or the drawn
// pictures with fixed numbers. The fixture starts each test in the play scene with paused already
// 1, so the first update goes to the panel and not to the game. A test sets the panel's size,
// alpha and cursor where it needs them, calls Press to replace the input, and then runs the
// update. The picture tests call DrawPausePanel directly and read back the log in drawing order.
class PauseTest : public PlayTest {
protected:
    void SetUp() override
    {
        // The shared set-up comes first, so the scene and the pause flag set after it are the ones
        // that stand.
        PlayTest::SetUp();
        scene = Scene::Play;
        paused = 1;
    }
    // This frame's presses; every other signal idle.
    void Press(std::initializer_list<int> signals)
    {
        // Wiping the whole input first keeps presses of an earlier call out of this frame. A pair
        // of 1 and 0 means down now and up the frame before, which is what counts as a press.
        input = InputState{};
        for (int s : signals) input.pair[s] = InputPair{1, 0};
    }
};

TEST_F(PauseTest, TheBoxIsFullIn22FramesAndItsContentsIn48)
{
    Press({});
    // The size gains 10 a frame, reaching 210 in frame 21 and 220 in frame 22. The alpha starts
    // only in the frame after that, also by 10 a frame.
    for (int frame = 1; frame <= 48; ++frame) {
        UpdatePlay();
        if (frame == 21) {
            EXPECT_EQ(pausePanelSize, 210);
        } else if (frame == 22) {
            EXPECT_EQ(pausePanelSize, 220);
            EXPECT_EQ(pausePanelAlpha, 0);
        } else if (frame == 23) {
            EXPECT_EQ(pausePanelAlpha, 10);
        } else if (frame == 47) {
            EXPECT_EQ(pausePanelAlpha, 250);
        }
    }
    // Frame 48 is the 26th step of the fade: 26 * 10 would be 260, so the value is held at 255.
    EXPECT_EQ(pausePanelAlpha, 255);
}

TEST_F(PauseTest, TheRowsFollowTheCursorAsItStoodBeforeThisFrame)
{
    using namespace PauseRow;
    // With Up and A together on Quit the answer is ConfirmNo: A acts on the old row, not on Resume
    // above it. C is different: with Down it ends on Quit, as if the cursor had first gone back to
    // Resume.
    struct {
        const char* label;
        int cursor;
        std::initializer_list<int> presses;
        int cursorAfter, pausedAfter;
    } const cases[] = {
        {"down from resume", Resume, {InputSignal::Down}, Quit, 1},
        {"A on resume resumes", Resume, {InputSignal::ActionA}, Resume, 0},
        {"B on quit asks", Quit, {InputSignal::ActionB}, ConfirmNo, 1},
        {"up with A on quit", Quit, {InputSignal::Up, InputSignal::ActionA}, ConfirmNo, 1},
        {"up with A on no", ConfirmNo, {InputSignal::Up, InputSignal::ActionA}, Quit, 1},
        {"down on yes", ConfirmYes, {InputSignal::Down}, ConfirmNo, 1},
        {"C with down closes on quit", ConfirmYes, {InputSignal::ActionC, InputSignal::Down}, Quit, 0},
        {"C with A just closes", Quit, {InputSignal::ActionC, InputSignal::ActionA}, Resume, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Set again for each case, because some cases end with the pause closed.
        paused = 1;
        pauseCursor = c.cursor;
        Press(c.presses);
        UpdatePlay();
        EXPECT_EQ(pauseCursor, c.cursorAfter);
        EXPECT_EQ(paused, c.pausedAfter);
        // Guards the case of Up with A on ConfirmNo: if the cursor moved first, A would land on
        // ConfirmYes and leave for the title.
        EXPECT_EQ(scene, Scene::Play);
    }
}

TEST_F(PauseTest, ResumingKeepsTheBoxWhileCClosesItWhole)
{
    pausePanelSize = 220;
    pausePanelAlpha = 255;
    Press({InputSignal::ActionA});
    UpdatePlay();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pausePanelSize, 220);
    EXPECT_EQ(pausePanelAlpha, 255);
    // The panel still stands at 220 and 255 here, so the zeros below can only come from C.
    paused = 1;
    Press({InputSignal::ActionC});
    UpdatePlay();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pausePanelSize, 0);
    EXPECT_EQ(pausePanelAlpha, 0);
}

TEST_F(PauseTest, QuittingFreesEveryShotAndKeepsTheRestOfTheRun)
{
    // A marker text in the times file: if it reads the same at the end, quitting has not written
    // the file.
    WriteFile("data/time.vsx", "unchanged");
    // Every slot is filled, so a clearing loop that stops short would be caught.
    for (EnemyShot& shot : enemyShots) shot.active = 1;
    enemies[4].active = 1;
    lives = 7;
    wave = 12;
    stageFrames = 900;
    runTimes[1] = 40;
    pauseCursor = PauseRow::ConfirmYes;
    Press({InputSignal::ActionB});
    UpdatePlay();
    EXPECT_EQ(scene, Scene::FrontEnd);
    EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pauseCursor, PauseRow::Resume);
    EXPECT_EQ(wave, 0);
    EXPECT_EQ(stageFrames, 0);
    for (const EnemyShot& shot : enemyShots) EXPECT_EQ(shot.active, 0);
    EXPECT_EQ(enemies[4].active, 1);
    EXPECT_EQ(lives, 7);
    EXPECT_EQ(runTimes[1], 40);
    EXPECT_EQ(ReadFile("data/time.vsx"), "unchanged");
}

// The box at its full half-height of 220 is 600 wide; a negative time shows its
// digits without the sign.
TEST_F(PauseTest, TheFullBoxAndANegativeTime)
{
    pausePanelSize = 220;
    pausePanelAlpha = 255;
    for (int32_t& t : bestTimes) t = 0;
    bestTimes[0] = -5;
    DrawPausePanel();
    const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
    ASSERT_GT(log.size(), 9u);
    // The box is centred on (320, 240): 320 - 300 and 320 + 300 across, 240 - 220 and 240 + 220
    // down.
    EXPECT_EQ(log[0].dst.left, 20);
    EXPECT_EQ(log[0].dst.right, 620);
    EXPECT_EQ(log[0].dst.top, 20);
    EXPECT_EQ(log[0].dst.bottom, 460);
    // Row 0 of the best times: the point, then the tenths digit, 5.
    EXPECT_EQ(log[7].src.left, 352);
    EXPECT_EQ(log[7].src.top, 16);
    // The digits lie 16 pixels apart from 352 on, so the 5 is cut from 432.
    EXPECT_EQ(log[8].src.left, 352 + 16 * 5);
}

TEST_F(PauseTest, ThePanelsPictures)
{
    pausePanelSize = 110;
    pausePanelAlpha = 128;
    pauseCursor = PauseRow::ConfirmYes;
    // A zero time still draws its six pictures, so row n of the best times starts at record 7 + 6
    // * n.
    for (int32_t& t : bestTimes) t = 0;
    for (int32_t& t : runTimes) t = 0;
    bestTimes[8] = 123456;  // only the five lowest digits: 2345.6
    DrawPausePanel();
    const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
    // 7 pictures, 18 times of 6, the menu, the confirmation and the cursor.
    ASSERT_EQ(log.size(), 7u + 18u * 6u + 3u);
    // The panel's alpha of 128 is 0x80 in the top byte, over plain white.
    const uint32_t a = 0x80FFFFFFu;
    // Half the full size halves the width too: 110 gives 150 to each side of 320, hence 170 to
    // 470.
    ExpectPictures({log.begin(), log.begin() + 2}, {
        {"systemgraphic", {0, 224, 300, 424}, {170, 130, 470, 350}, 0, a, BlendType::Mul},
        {"systemgraphic", {0, 154, 90, 190}, {275, 48, 365, 84}, 0, a, BlendType::Normal},
    });
    // The best run's total: row 8, top 196 + 172, the point at 164.
    ExpectPictures({log.begin() + 7 + 8 * 6, log.begin() + 7 + 9 * 6}, {
        {"systemgraphic", {352, 16, 368, 32}, {164, 368, 180, 384}, 0, a, BlendType::Add},
        {"systemgraphic", {448, 0, 464, 16}, {172, 368, 188, 384}, 0, a, BlendType::Add},
        {"systemgraphic", {432, 0, 448, 16}, {148, 368, 164, 384}, 0, a, BlendType::Add},
        {"systemgraphic", {416, 0, 432, 16}, {132, 368, 148, 384}, 0, a, BlendType::Add},
        {"systemgraphic", {400, 0, 416, 16}, {116, 368, 132, 384}, 0, a, BlendType::Add},
        {"systemgraphic", {384, 0, 400, 16}, {100, 368, 116, 384}, 0, a, BlendType::Add},
    });
    ExpectPictures({log.end() - 3, log.end()}, {
        {"systemgraphic2", {303, 458, 503, 510}, {398, 254, 598, 306}, 0, a, BlendType::Add},
        {"systemgraphic", {222, 126, 322, 194}, {398, 318, 498, 386}, 0, a, BlendType::Add},
        {"systemgraphic", {128, 160, 144, 176}, {370, 360, 386, 376}, 0, a, BlendType::Add},
    });
}

}  // namespace
