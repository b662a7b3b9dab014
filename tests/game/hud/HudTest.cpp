// The HUD's pictures against the table of the display: the digits of lives, the
// run time and the gauge, the boss bars, and both plates with their alphas.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/hud/Hud.h"
#include "game/play/Play.h"

namespace {

// Sets the play globals, draws through DrawHud or DrawGame, and checks the pictures taken from the
// draw log. Order matters throughout: tests index the log or cut off its beginning, so a picture
// added to the top row shifts what they look at.
class HudTest : public PlayTest {};

// The digits lie side by side in 32-pixel cells: 3 is at 96 to 128.
LunaRect Digit(int d)
{
    return {32 * d, 0, 32 * d + 32, 32};
}

// The top byte is the alpha: 0xC8 is 200 of 255.
constexpr uint32_t kDim = 0xC8FFFFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

TEST_F(HudTest, TheTopRowShowsTheLastDigitsWithLeadingZeros)
{
    lives = 123;       // only the last two digits
    runTimes[8] = 96000;  // the largest total the caps allow: 9600.0
    lifeGauge = 100;   // not yet turned into a life: 00
    DrawHud();
    // Each number is drawn from its last digit leftwards, 13 pixels a step, so 123 lives give 3 at
    // 48 and then 2 at 35. The decimal point follows the digits of the time. That makes 12
    // pictures, a count the boss bar test relies on.
    ExpectPictures(TakeDrawLog(), {
        {"systemgraphic", {416, 256, 442, 282}, {11, 11, 37, 37}, 0, kWhite, BlendType::Add},
        {"systemgraphic", Digit(3), {48, 11, 74, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(2), {35, 11, 61, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(0), {337, 11, 363, 37}, 0, kDim, BlendType::Add},  // tenths
        {"systemgraphic", Digit(0), {316, 11, 342, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(0), {303, 11, 329, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(6), {290, 11, 316, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(9), {277, 11, 303, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", {320, 0, 352, 32}, {329, 11, 355, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", {448, 256, 474, 282}, {547, 11, 573, 37}, 0, kWhite, BlendType::Add},
        {"systemgraphic", Digit(0), {580, 11, 606, 37}, 0, kDim, BlendType::Add},
        {"systemgraphic", Digit(0), {567, 11, 593, 37}, 0, kDim, BlendType::Add},
    });
}

// A negative count shows its digits without the sign.
TEST_F(HudTest, ANegativeCountShowsItsDigits)
{
    lives = -7;
    DrawHud();
    const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
    // Stops here if the log is short, because the lines below index into it.
    ASSERT_GE(log.size(), 3u);
    // Entry 0 is the icon and entry 1 the last digit. In C++ -7 % 10 is -7, so the sign has to go
    // before a cell is chosen.
    EXPECT_EQ(log[1].src.left, Digit(7).left);
    EXPECT_EQ(log[2].src.left, Digit(0).left);
}

TEST_F(HudTest, BossBarsGrowInAndShowTheHealthLeftBrighter)
{
    // The full bar grows 2 pixels a frame up to 320, starting at x 160, and the health bar is the
    // same width times hp / maxHp. At age 5000 the width stays 320 and a quarter of the health
    // gives 80, so the right edge is 240.
    struct {
        int age;
        float hp, maxHp;
        int healthRight, fullRight;
    } const cases[] = {
        {10, 15000.0f, 30000.0f, 170, 180},  // 20 pixels grown, half of them health
        {160, 30000.0f, 30000.0f, 480, 480},
        {5000, 7500.0f, 30000.0f, 240, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        enemies[7] = Enemy{};
        enemies[7].active = 1;
        enemies[7].kind = EnemyKind::ArmBoss;
        enemies[7].age = c.age;
        enemies[7].hp = c.hp;
        enemies[7].maxHp = c.maxHp;
        enemies[8] = enemies[7];
        enemies[8].kind = EnemyKind::ArmLink;  // a child has no bar
        DrawHud();
        std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
        // The 12 pictures of the top row and two bars; a bar for the child would make more.
        ASSERT_EQ(log.size(), 14u);
        log.erase(log.begin(), log.begin() + 12);
        // Both bars are added onto the screen, so the part they share is lit twice. The source is
        // as wide as the target, so nothing is stretched.
        ExpectPictures(log, {
            {"systemgraphic", {64, 208, c.healthRight - 96, 224}, {160, 440, c.healthRight, 456}, 0, kWhite,
             BlendType::Add},
            {"systemgraphic", {64, 208, c.fullRight - 96, 224}, {160, 440, c.fullRight, 456}, 0, kWhite,
             BlendType::Add},
        });
    }
}

TEST_F(HudTest, TheStagePlateFadesOverTheStagesFirst256Frames)
{
    // The alpha is 255 x sin(3.14 x frames / 256), cut to a whole number. Frame 200 gives 162
    // (0xA2) where an exact pi would give 161, and frame 128 gives 254 instead of 255. At frame 0
    // the plate is drawn though its alpha is 0; at 256 it is not drawn.
    struct {
        int frames;
        uint32_t argb;
        bool drawn;
    } const cases[] = {{0, 0x00FFFFFFu, true},   {128, 0xFEFFFFFFu, true}, {255, 0x03FFFFFFu, true},
                       {256, 0, false},          // with 3.14 for half a turn, as the sine's argument:
                       {200, 0xA2FFFFFFu, true}, {230, 0x50FFFFFFu, true}};
    stage = 3;
    scene = Scene::Play;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        stageFrames = c.frames;
        DrawGame();
        std::vector<LunaTest::DrawRecord> plates;
        // Keeps only the pictures cut from x 314, which picks the plates out of the whole frame.
        for (const auto& r : TakeDrawLog())
            if (r.src.left == 314) plates.push_back(r);
        if (!c.drawn) {
            EXPECT_TRUE(plates.empty());
            continue;
        }
        // The names are 32 pixels apart in the picture: stage 0 at 224, stage 3 at 320. The plate
        // is drawn at twice its size.
        ExpectPictures(plates, {{"systemgraphic", {314, 320, 402, 345}, {232, 215, 408, 265}, 0, c.argb,
                                 BlendType::Normal}});
    }
}

TEST_F(HudTest, TheGameOverPlateComesOverTheStagePlate)
{
    scene = Scene::Play;
    // Still below 256, so the stage plate is drawn as well and the order of the two can be
    // checked.
    stageFrames = 100;
    gameOver = 1;
    // The alpha is 4 x the timer, held at 255: 10 gives 40 (0x28), and 601 would give 2404.
    for (auto [timer, argb] : {std::pair{0, 0x00FFFFFFu}, std::pair{10, 0x28FFFFFFu}, std::pair{601, 0xFFFFFFFFu}}) {
        gameOverTimer = timer;
        DrawGame();
        std::vector<LunaTest::DrawRecord> plates;
        for (const auto& r : TakeDrawLog())
            if (r.src.left == 314) plates.push_back(r);
        ASSERT_EQ(plates.size(), 2u);
        EXPECT_EQ(plates[0].src.top, 224);  // stage 0's name first
        EXPECT_EQ(plates[1].src.top, 480);
        EXPECT_EQ(plates[1].argb, argb) << timer;
        EXPECT_EQ(plates[1].dst.left, 199);
        EXPECT_EQ(plates[1].dst.right, 441);
    }
}

}  // namespace
