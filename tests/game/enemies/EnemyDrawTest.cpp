// The enemy drawing, read back from the game library's draw log: the picture by
// kind with its half-extent and angle, the Hopper's squash, the SprayLink's tail,
// the GiantBoss's glow, the spawn flash, and which slots draw at all.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemies/Enemies.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

// One expected draw. It holds only what varies between draws; the atlas entry, depth and blend
// mode are the same for each enemy picture, so Expect checks them as constants.
struct Picture {
    LunaRect src, dst;
    int angle;  // game library steps, compared modulo a turn
    // Alpha is the top byte, over white: alpha 200 reads 0xC8FFFFFF.
    uint32_t argb;
};

class EnemyDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        // A static local, so the pack is read for the first test and later tests reuse the handle.
        // It is assigned after the reset, so the reset cannot disturb it.
        static LTEXTURE enemy = LunaTexture::CreateFromPack("image/image_p.vsx", "enemy", 0, nullptr);
        imgEnemy = enemy;
        LunaTest::SetDrawLog(true);
        LunaTest::ClearDrawLog();
    }
    void TearDown() override
    {
        // Logging is switched off again so that tests outside this fixture do not inherit it.
        LunaTest::SetDrawLog(false);
        LunaTest::ClearDrawLog();
        ResetGameState();
    }

    // An enemy in play, past its spawn flash, at full strength.
    static Enemy& Place(int slot, int kind, float x, float y, float size)
    {
        // Only the fields named here are written. Heading, mode and the rest keep what the slot
        // held, so a test that loops over one slot must set them itself or reset in between.
        Enemy& e = enemies[slot];
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.size = size;
        e.age = 200;
        e.alpha = 255;
        return e;
    }

    // Compares the whole log in draw order. The count is asserted first so that the loop cannot
    // index past the log; a mismatch leaves only this helper, and the calling test goes on to its
    // next case.
    static void Expect(const std::vector<Picture>& expected)
    {
        ASSERT_EQ(LunaTest::DrawLogCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const LunaTest::DrawRecord& d = LunaTest::DrawLog()[i];
            const Picture& p = expected[i];
            EXPECT_STREQ(d.entry, "enemy");
            EXPECT_EQ(d.z, 0.0f);
            EXPECT_EQ(d.blend, BlendType::Add);
            EXPECT_EQ(d.src.left, p.src.left);
            EXPECT_EQ(d.src.top, p.src.top);
            EXPECT_EQ(d.src.right, p.src.right);
            EXPECT_EQ(d.src.bottom, p.src.bottom);
            EXPECT_EQ(d.dst.left, p.dst.left);
            EXPECT_EQ(d.dst.top, p.dst.top);
            EXPECT_EQ(d.dst.right, p.dst.right);
            EXPECT_EQ(d.dst.bottom, p.dst.bottom);
            // The remainder of a negative number is negative in C++, so a turn is added and the
            // remainder taken again: -16384 and 49152 both compare as 49152.
            EXPECT_EQ(((d.angle % 65536) + 65536) % 65536, ((p.angle % 65536) + 65536) % 65536);
            EXPECT_EQ(d.argb, p.argb);
        }
    }
};

TEST_F(EnemyDrawTest, EachKindDrawsItsCellAtItsSizeTurnedByItsHeading)
{
    struct {
        int kind;
        float size;
        // The cell does not follow from the size: the SpiralBoss's 128-pixel cell is drawn 256
        // pixels wide.
        LunaRect cell;
    } const cases[] = {
        {EnemyKind::Wanderer, 16, {0, 0, 32, 32}},          {EnemyKind::SnakeBoss, 32, {256, 160, 384, 288}},
        {EnemyKind::SnakeLink, 16, {128, 224, 160, 256}},   {EnemyKind::ArmBoss, 32, {0, 288, 128, 416}},
        {EnemyKind::ArmLink, 16, {128, 160, 160, 192}},     {EnemyKind::RingBoss, 64, {384, 32, 512, 160}},
        {EnemyKind::RingLink, 16, {128, 160, 160, 192}},    {EnemyKind::CircleBoss, 64, {256, 288, 384, 416}},
        {EnemyKind::CircleGuard, 16, {128, 160, 160, 192}}, {EnemyKind::SprayBoss, 64, {384, 288, 512, 416}},
        {EnemyKind::FormationBoss, 64, {384, 160, 512, 288}}, {EnemyKind::FormationLink, 16, {128, 160, 160, 192}},
        {EnemyKind::SpiralBoss, 128, {128, 288, 256, 416}}, {EnemyKind::SpiralGuard, 16, {128, 160, 160, 192}},
        {EnemyKind::MergeBlob, 16, {192, 192, 224, 224}},   {EnemyKind::Flocker, 16, {160, 32, 192, 64}},
        {EnemyKind::ShyFlocker, 16, {160, 64, 192, 96}},    {EnemyKind::WobbleFlocker, 16, {160, 96, 192, 128}},
        {EnemyKind::Sniper, 16, {224, 32, 256, 64}},        {EnemyKind::CrossShooter, 16, {224, 64, 256, 96}},
        {EnemyKind::FanShooter, 16, {224, 96, 256, 128}},   {EnemyKind::ShootingWorm, 16, {96, 64, 128, 96}},
        {EnemyKind::ChasingWorm, 16, {96, 32, 128, 64}},    {EnemyKind::CirclingWorm, 16, {96, 96, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The image handle, the log and the camera are all set again after the reset, so no case
        // depends on the one before it.
        ResetGameState();
        imgEnemy = LunaTexture::CreateFromPack("image/image_p.vsx", "enemy", 0, nullptr);
        LunaTest::ClearDrawLog();
        cameraX = 10.0f;
        cameraY = -5.0f;
        // The fractions expose rounding: for size 16 the left edge is 300.7 - 16 - 10 = 274.7,
        // which must become 274 and not 275.
        Enemy& e = Place(7, c.kind, 300.7f, 200.2f, c.size);
        e.heading = 1.0f;  // 57 whole degrees
        e.alpha = 200;
        DrawEnemies();
        const int h = static_cast<int>(c.size);
        // 300.7 - h - 10 and 200.2 - h + 5, truncated toward zero.
        Expect({{c.cell, {290 - h, 205 - h, 290 + h, 205 + h}, LunaMath::DegToAngle(57), 0xC8FFFFFFu}});
    }
}

TEST_F(EnemyDrawTest, TheSpinnerTurnsTwentyDegreesAFrameOfItsAge)
{
    // Age 128 is the first without a spawn flash. At 2000000000 the product by 20 no longer fits
    // in 32 bits, hence the 64-bit sum below; the true remainder is 40 degrees.
    for (int age : {128, 200, 1000, 2000000000}) {
        SCOPED_TRACE(age);
        LunaTest::ClearDrawLog();
        Enemy& e = Place(0, EnemyKind::Spinner, 100.0f, 100.0f, 16.0f);
        e.heading = 2.0f;  // not used for its picture
        e.age = age;
        DrawEnemies();
        const int degrees = static_cast<int>((static_cast<long long>(age) * 20) % 360);
        Expect({{{192, 32, 224, 64}, {84, 84, 116, 116}, LunaMath::DegToAngle(degrees), 0xFFFFFFFFu}});
    }
}

TEST_F(EnemyDrawTest, TheHopperSquashesWithItsAge)
{
    // Truncation is toward zero on both sides. Age 200 gives about -0.08, so k is 0 where rounding
    // down would give -1, and age 150 gives -4, not -5.
    struct {
        int age, k;
    } const cases[] = {
        {200, 0},  // sin(31.4) is just below 0
        {130, 4},  // sin(20.41) * 5 = 4.99...
        {150, -4}, // sin(23.55) * 5 = -4.99...
        {163, 2},  // sin(25.591) * 5 = 2.21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        LunaTest::ClearDrawLog();
        Enemy& e = Place(0, EnemyKind::Hopper, 100.0f, 200.0f, 16.0f);
        e.age = c.age;
        DrawEnemies();
        // A positive k widens and flattens, a negative one does the reverse: k = 4 gives 40 by 24
        // pixels, k = -4 gives 24 by 40.
        Expect({{{32, 96, 64, 128}, {84 - c.k, 184 + c.k, 116 + c.k, 216 - c.k}, 0, 0xFFFFFFFFu}});
    }
}

TEST_F(EnemyDrawTest, ASprayLinksTailIsLargerAndTurnedHalfRound)
{
    Enemy& link = Place(0, EnemyKind::SprayLink, 100.0f, 100.0f, 16.0f);
    link.mode = 1;
    link.heading = 1.0f;
    Enemy& tail = Place(1, EnemyKind::SprayLink, 300.0f, 300.0f, 16.0f);
    // Mode 2 selects the tail: its own cell, and 24 pixels either side of the centre where the
    // mode 1 link of the same size has 16.
    tail.mode = 2;
    tail.heading = 1.0f;  // 57.32 degrees + 180, truncated: 237
    DrawEnemies();
    Expect({{{128, 160, 160, 192}, {84, 84, 116, 116}, LunaMath::DegToAngle(57), 0xFFFFFFFFu},
            {{160, 160, 192, 192}, {276, 276, 324, 324}, LunaMath::DegToAngle(237), 0xFFFFFFFFu}});
}

TEST_F(EnemyDrawTest, TheGiantBossGlowsNoBrighterThanItself)
{
    struct {
        int age, alpha, glow;
    } const cases[] = {
        {200, 255, 58},   // sinf(10) * 128 + 128 = 58.4
        {31, 100, 100},   // sinf(1.55) * 128 + 128 = 255.9: held to the boss's alpha
        {31, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        LunaTest::ClearDrawLog();
        Enemy& e = Place(0, EnemyKind::GiantBoss, 320.0f, 240.0f, 192.0f);
        e.age = c.age;
        e.alpha = c.alpha;
        DrawEnemies();
        // Widened to unsigned before the shift, since 255 << 24 does not fit in a signed int.
        const uint32_t boss = static_cast<uint32_t>(c.alpha) << 24 | 0xFFFFFFu;
        const uint32_t glow = static_cast<uint32_t>(c.glow) << 24 | 0xFFFFFFu;
        std::vector<Picture> expected = {{{0, 160, 128, 288}, {128, 48, 512, 432}, 0, boss},
                                         {{320, 0, 384, 64}, {192, 112, 448, 368}, 0, glow}};
        // That leaves 132 either side of the centre, 188 to 452 across. The flash's alpha is what
        // the boss's lacks: 155 at alpha 100, and 0 at alpha 255, where the draw is still expected
        // in the log.
        if (c.age < 128) {
            // 2 × 192 less (31 % 8) × 3 × 12 = 252 on each side.
            expected.push_back({{256, 0, 320, 64}, {320 - 384 + 252, 240 - 384 + 252, 320 + 384 - 252, 240 + 384 - 252},
                                0, static_cast<uint32_t>(255 - c.alpha) << 24 | 0xFFFFFFu});
        }
        Expect(expected);
    }
}

TEST_F(EnemyDrawTest, TheSpawnFlashShrinksInEightStepsWhileTheEnemyIsYoung)
{
    struct {
        int age;
        // For size 16 the side is 64 - 6 × (age % 8): age 7 gives 22, and age 8 starts again at
        // 64.
        int side;  // 0: no flash
    } const cases[] = {{1, 58}, {7, 22}, {8, 64}, {9, 58}, {127, 22}, {128, 0}, {129, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        LunaTest::ClearDrawLog();
        Enemy& e = Place(0, EnemyKind::Wanderer, 200.0f, 100.0f, 16.0f);
        e.age = c.age;
        // Follows the fade-in of two a frame: age 127 gives 254, leaving the flash an alpha of 1,
        // and age 128 is capped at 255.
        e.alpha = 2 * c.age > 255 ? 255 : 2 * c.age;
        e.heading = 1.0f;
        DrawEnemies();
        std::vector<Picture> expected = {
            {{0, 0, 32, 32}, {184, 84, 216, 116}, LunaMath::DegToAngle(57), static_cast<uint32_t>(e.alpha) << 24 | 0xFFFFFFu}};
        if (c.side > 0) {
            const int h = c.side / 2;
            expected.push_back({{256, 0, 320, 64}, {200 - h, 100 - h, 200 + h, 100 + h}, LunaMath::DegToAngle(57),
                                static_cast<uint32_t>(255 - e.alpha) << 24 | 0xFFFFFFu});
        }
        Expect(expected);
    }
}

TEST_F(EnemyDrawTest, OnlyEnemiesInPlayOfAKnownKindDrawInSlotOrder)
{
    Place(3, EnemyKind::Spinner, 100.0f, 100.0f, 16.0f).age = 0;  // age 0: the flash too
    Enemy& waiting = Place(4, EnemyKind::Wanderer, 100.0f, 100.0f, 16.0f);
    waiting.active = 0;
    waiting.pending = 1;
    // Neither 99 nor 18 has a picture, so these active slots must add nothing to the log.
    Place(5, 99, 100.0f, 100.0f, 16.0f);
    Place(6, 18, 100.0f, 100.0f, 16.0f);
    // Filled last but in the lowest slot, so drawing in order of placement would fail.
    Place(1, EnemyKind::Wanderer, 50.0f, 50.0f, 16.0f);
    DrawEnemies();
    ASSERT_EQ(LunaTest::DrawLogCount(), 3);
    EXPECT_EQ(LunaTest::DrawLog()[0].src.left, 0);    // slot 1, the Wanderer
    EXPECT_EQ(LunaTest::DrawLog()[1].src.left, 192);  // slot 3, the Spinner
    EXPECT_EQ(LunaTest::DrawLog()[2].src.left, 256);  // and its flash
}

// The squash is truncated from sin(age x 3.14 / 20) x 5 in double: ages near
// a whole step, where another value of the constant would give another k.
TEST_F(EnemyDrawTest, TheHoppersSquashIsTruncatedFromTheSineWithThreePointOneFour)
{
    // At age 196, 3.14 gives sin(30.772) × 5 = -3.002 and k = -3; a full-precision pi would give
    // -2.94 and k = -2.
    for (int age : {196, 206, 216, 226, 236, 246, 130, 150}) {
        SCOPED_TRACE(age);
        LunaTest::ClearDrawLog();
        Enemy& e = Place(0, EnemyKind::Hopper, 100.0f, 200.0f, 16.0f);
        e.age = age;
        DrawEnemies();
        // The volatile read keeps the compiler from working out the sine in advance.
        volatile double a = age;
        const int k = static_cast<int>(std::sin(a * 3.14 / 20.0) * 5.0);
        Expect({{{32, 96, 64, 128}, {84 - k, 184 + k, 116 + k, 216 - k}, 0, 0xFFFFFFFFu}});
    }
}

// The tail's half turn is added in whole degrees found with 3.14: headings where
// another constant would give another degree.
TEST_F(EnemyDrawTest, ATailsHalfTurnIsCountedInDegreesOf314)
{
    for (float heading : {-2.74f, -2.67f, -2.60f, 1.0f}) {
        SCOPED_TRACE(heading);
        LunaTest::ClearDrawLog();
        Enemy& tail = Place(0, EnemyKind::SprayLink, 300.0f, 300.0f, 16.0f);
        tail.mode = 2;
        tail.heading = heading;
        DrawEnemies();
        volatile float h = heading;
        // The half turn is added before truncation. Heading -2.74 gives -157.07 + 180 = 22.93, so
        // 22; truncating first would give 23, and so would a full-precision pi.
        const int degrees = static_cast<int>(static_cast<double>(h * 180.0f) / 3.14 + 180.0);
        Expect({{{160, 160, 192, 192}, {276, 276, 324, 324}, LunaMath::DegToAngle(degrees), 0xFFFFFFFFu}});
    }
}

// The glow's phase is the age over 20 in double: past 2 to the 24th a float age
// would already have lost its last digit.
TEST_F(EnemyDrawTest, TheGlowsPhaseIsTheAgeOver20InDouble)
{
    // This is 2 to the 24th plus 1, which a float stores as 16777216.
    const int age = 16777217;
    const float level = sinf(static_cast<float>(static_cast<double>(age) / 20.0)) * 128.0f + 128.0f;
    // Checks the input itself: if both ways gave the same level, the test could not tell them
    // apart.
    ASSERT_NE(static_cast<int>(level), static_cast<int>(sinf(static_cast<float>(age) / 20.0f) * 128.0f + 128.0f));
    Enemy& e = Place(0, EnemyKind::GiantBoss, 320.0f, 240.0f, 192.0f);
    e.age = age;
    DrawEnemies();
    // The boss and its glow; at this age there is no flash.
    ASSERT_EQ(LunaTest::DrawLogCount(), 2);
    EXPECT_EQ(LunaTest::DrawLog()[1].argb, static_cast<uint32_t>(static_cast<int>(level)) << 24 | 0xFFFFFFu);
}

}  // namespace
