// The shooting enemies: the hold about the spawn point, each kind's volley by
// age, and volleys into a nearly full shot table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayFixture.h"
#include "game/enemies/Shooters.h"

namespace {

// Puts one shooting enemy in slot 10, runs a single behaviour step on it and checks the velocity
// it gains or the shots it leaves in enemyShots. Shooter rebuilds the slot with a chosen age,
// since the age decides whether a step fires. Where a kind aims, the test first places
// playerBody[0], because the heading is measured from the enemy towards that point. Tests that
// step through several firing ages in a loop clear the shot table before each one, so a count
// covers one volley.
class ShootersTest : public PlayTest {
protected:
    // Position and target start equal at (100, 100), so the hold adds no push until a test moves x
    // or y. The reference is to the live slot: edits made through it are seen by the next update,
    // and another call wipes them.
    Enemy& Shooter(int kind, int age)
    {
        Enemy& e = enemies[10];
        e = Enemy{};
        e.active = 1;
        e.kind = kind;
        e.age = age;
        e.x = e.targetX = 100.0f;
        e.y = e.targetY = 100.0f;
        return e;
    }
};

TEST_F(ShootersTest, AShooterSwingsAboutItsSpawnPoint)
{
    Enemy& e = Shooter(EnemyKind::Sniper, 101);
    UpdateSniper(10);
    EXPECT_EQ(e.vx, 0.0f);  // on its post: no push
    EXPECT_EQ(e.vy, 0.0f);
    // Now 10 right of the target and 10 above it. Each axis is pushed back by 0.2 on its own, so
    // vx goes from 1.0 to 0.8 and vy from 0 to 0.2.
    e.x = 110.0f;
    e.y = 90.0f;
    e.vx = 1.0f;
    UpdateSniper(10);
    EXPECT_EQ(e.vx, static_cast<float>(1.0 - 0.2));
    EXPECT_EQ(e.vy, static_cast<float>(0.0 + 0.2));
}

TEST_F(ShootersTest, TheSnipersSweepRepeatsEvery600Frames)
{
    playerBody[0].x = 200.0f;  // straight to the right: aim 0
    playerBody[0].y = 100.0f;
    // A shot leaves when the age divides by 6 and age % 200 is past 180, at the aim plus (age %
    // 200 - 180) / 50 - 0.1. Age 186 gives 6 / 50 - 0.1 = 0.02 and age 384 gives 4 / 50 - 0.1 =
    // -0.02. 600 is the least common multiple of 6 and 200, so 786 repeats 186.
    struct {
        int age;
        float offset;
    } const volleys[] = {{185, 0.0f},   {186, 0.02f}, {192, 0.14f}, {198, 0.26f}, {384, -0.02f},
                         {390, 0.10f},  {396, 0.22f}, {582, -0.06f}, {594, 0.18f}, {786, 0.02f}};
    for (const auto& v : volleys) {
        SCOPED_TRACE(v.age);
        for (EnemyShot& s : enemyShots) s.active = 0;
        Shooter(EnemyKind::Sniper, v.age);
        UpdateSniper(10);
        const std::vector<EnemyShot> shots = Shots();
        if (v.age == 185) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0].heading, v.offset, 1e-6);
        EXPECT_EQ(shots[0].kind, ShotKind::Plain);
        EXPECT_NEAR(std::hypot(shots[0].vx, shots[0].vy), 3.0, 1e-5);
    }
}

TEST_F(ShootersTest, TheCrossShootersVolleyGoesRightDownLeftUp)
{
    // The player is to the left, yet the first shot still goes right: these headings are fixed,
    // not aimed.
    playerBody[0].x = 0.0f;
    Shooter(EnemyKind::CrossShooter, 254);
    UpdateCrossShooter(10);
    EXPECT_TRUE(Shots().empty());
    Shooter(EnemyKind::CrossShooter, 255);
    UpdateCrossShooter(10);
    const std::vector<EnemyShot> shots = Shots();
    ASSERT_EQ(shots.size(), 4u);
    const float headings[] = {0.0f, 1.57f, 3.14f, 4.71f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shots[i].heading, headings[i]);
    // y grows downwards, so heading 1.57 gives a positive vy of almost the full speed 3.
    EXPECT_GT(shots[1].vy, 2.99f);
    EXPECT_LT(shots[3].vy, -2.99f);
}

TEST_F(ShootersTest, TheFanShootersSixDragShotsLeanToOneSide)
{
    playerBody[0].x = 300.0f;
    playerBody[0].y = 100.0f;
    Shooter(EnemyKind::FanShooter, 333);
    UpdateFanShooter(10);
    const std::vector<EnemyShot> shots = Shots();
    ASSERT_EQ(shots.size(), 6u);
    const double offsets[] = {-0.9, -0.6, -0.3, 0.0, 0.3, 0.6};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(shots[k].kind, ShotKind::Drag);
        // The sum is made in double and rounded to float once. At k = 3, 0.3 * 3 falls just short
        // of 0.9 in double, so the heading is a tiny negative number and not 0; only the check
        // below has a tolerance for that.
        EXPECT_EQ(shots[k].heading, static_cast<float>((0.0 - 0.9) + 0.3 * k)) << k;
        EXPECT_NEAR(shots[k].heading, offsets[k], 1e-6);
    }
}

TEST_F(ShootersTest, AVolleyTakesOnlyTheSlotsFreeWhenItIsFired)
{
    // The volley fills free slots in table order: heading 0 lands in 17 and 1.57 in 150, which
    // leaves no free slot for 3.14 and 4.71.
    for (EnemyShot& s : enemyShots) {
        s.active = 1;
        s.kind = -1;
    }
    enemyShots[17].active = 0;
    enemyShots[150].active = 0;
    Shooter(EnemyKind::CrossShooter, 510);
    UpdateCrossShooter(10);
    EXPECT_EQ(enemyShots[17].heading, 0.0f);
    EXPECT_EQ(enemyShots[17].kind, ShotKind::Plain);
    EXPECT_EQ(enemyShots[150].heading, 1.57f);
    for (const EnemyShot& s : enemyShots) EXPECT_EQ(s.active, 1);
}

// The hold's 0.2 is formed in double, both ways, on velocities where a float sum
// would round otherwise.
TEST_F(ShootersTest, TheHoldIsFormedInDoubleBothWays)
{
    const float v = 0.16f;
    ASSERT_NE(static_cast<float>(static_cast<double>(v) + 0.2), v + 0.2f);
    ASSERT_NE(static_cast<float>(static_cast<double>(v) - 0.2), v - 0.2f);
    // The second case mirrors the first, so each axis is checked once with the 0.2 added and once
    // with it taken off.
    struct {
        float x, y;
        double sx, sy;
    } const cases[] = {{110.0f, 90.0f, -1.0, 1.0}, {90.0f, 110.0f, 1.0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = Shooter(EnemyKind::CrossShooter, 101);
        e.x = c.x;
        e.y = c.y;
        e.vx = e.vy = v;
        UpdateCrossShooter(10);
        EXPECT_EQ(e.vx, static_cast<float>(static_cast<double>(v) + c.sx * 0.2));
        EXPECT_EQ(e.vy, static_cast<float>(static_cast<double>(v) + c.sy * 0.2));
    }
}

// The Sniper fires only past remainder 180; each shot's 0.1 is taken off in
// double, on an aim where a float difference would round otherwise.
TEST_F(ShootersTest, TheSnipersShotsComeAfterRemainder180AndTurnBackInDouble)
{
    playerBody[0].x = 300.0f;
    playerBody[0].y = 100.0f;  // level with the Sniper: the aim is 0
    // Age 180 divides by 6 but its remainder is not past 180, so it must stay silent; 186 is the
    // first age that meets both conditions.
    struct {
        int age;
        bool fires;
    } const cases[] = {{180, false}, {186, true}, {192, true}, {198, true}, {380, false}, {384, true}};
    int differsInFloat = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        for (EnemyShot& s : enemyShots) s.active = 0;
        Shooter(EnemyKind::Sniper, c.age);
        UpdateSniper(10);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        // volatile makes the program read dy at run time, so the compiler can't work out the arc
        // tangent in advance with a result that might differ in the last bit.
        volatile float dy = 0.0f;
        const float sweep = atan2f(dy, 200.0f) + static_cast<float>(c.age % 200 - 180) / 50.0f;
        const float h = static_cast<float>(static_cast<double>(sweep) - 0.1);
        differsInFloat += h != sweep - 0.1f;
        EXPECT_EQ(shots[0].heading, h);
    }
    // At least one firing age must round differently in float, or the exact comparisons above
    // would pass for a float subtraction too.
    EXPECT_GT(differsInFloat, 0);
}

TEST_F(ShootersTest, TheFansShotsLeaveAtThree)
{
    // The aim slopes, 150 down over 200 across, so the shots have speed on both axes and the sine
    // and cosine are both put to the test.
    playerBody[0].x = 300.0f;
    playerBody[0].y = 250.0f;
    Shooter(EnemyKind::FanShooter, 666);
    UpdateFanShooter(10);
    const std::vector<EnemyShot> shots = Shots();
    ASSERT_EQ(shots.size(), 6u);
    for (const EnemyShot& s : shots) {
        EXPECT_EQ(s.x, 100.0f);
        EXPECT_EQ(s.vx, cosf(s.heading) * 3.0f);
        EXPECT_EQ(s.vy, sinf(s.heading) * 3.0f);
    }
}

}  // namespace
