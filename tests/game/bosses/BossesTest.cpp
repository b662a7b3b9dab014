// The SnakeBoss and ArmBoss families: their child layouts, the snake's roaming,
// wall band and charge, its chain at 30 pixels; the arm boss's three phases by
// hit points, its rings, and its arms placed as spokes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossFamilyFixture.h"
#include "PlayFixture.h"
#include "game/bosses/ArmBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/enemies/Enemies.h"
#include "game/state/GameRandom.h"

namespace {

// Drives the two boss families one update at a time on hand-filled table slots and compares the
// results, mostly bit for bit, with the same arithmetic written out in the test. The random
// sequence is part of what is tested: a test seeds it so that the draws it needs come first, runs
// the step, then checks how many were used. Layout tests set the child cursor and look at the
// block of slots that follows; movement tests call a single boss or link update, and the last one
// runs the whole enemy pass to show the order between them.
class BossesTest : public BossFamilyTest {
protected:
    // Hides nothing from the step: the reference is the table slot itself, so a test reads the
    // result through it. The default age of 200 lies outside the snake's charge and the arm boss's
    // ring frames, and the arm boss's 30000 hit points put its thirds at 20000 and 10000.
    Enemy& Boss(int slot, int kind, float x, float y, int age = 200)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = kind;
        e.age = age;
        e.x = x;
        e.y = y;
        e.size = 32.0f;
        e.hp = e.maxHp = kind == EnemyKind::SnakeBoss ? 15000.0f : 30000.0f;
        e.appearDelay = 40;
        return e;
    }
};

TEST_F(BossesTest, TheSnakesFiftyLinksStartOnTheBossAsAChain)
{
    Boss(2, EnemyKind::SnakeBoss, 320.0f, 90.0f);
    childCursor = 150;
    SeedGameRand(9);
    LayOutSnakeLinks(2);
    // Two draws for each of the fifty links.
    EXPECT_EQ(GameRandDraws(), 100u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[150 + i];
        EXPECT_EQ(link.kind, EnemyKind::SnakeLink);
        EXPECT_EQ(link.pending, 1);
        EXPECT_EQ(link.isChild, 1);
        EXPECT_EQ(link.appearDelay, 40);
        // The first link follows the boss and each later one the slot before it, so link 1, in
        // slot 151, follows 150.
        EXPECT_EQ(link.leader, i == 0 ? 2 : 149 + i);
        EXPECT_EQ(link.x, 320.0f);
        EXPECT_EQ(link.y, 90.0f);
        // A velocity is a draw modulo 20 less 10, hence whole numbers from -10 to 9.
        EXPECT_GE(link.vx, -10.0f);
        EXPECT_LE(link.vx, 9.0f);
        EXPECT_EQ(link.vx, std::floor(link.vx));
    }
    EXPECT_EQ(enemies[200].kind, 0);  // the block ends at 199
}

TEST_F(BossesTest, TheWallBandForcesTheSnakesTurnByItsAge)
{
    struct {
        float x;
        int age;
        int turnDir;  // after the step; 7 = untouched
    } const cases[] = {{40.0f, 149, 7}, {39.9f, 149, 0}, {39.9f, 150, 1}, {600.1f, 449, 0}, {300.0f, 300, 7}};
    // The band compares strictly, so 40.0 is outside and 39.9 inside. Within it the age modulo 300
    // decides: 149 and 449 fall in the first half and give 0, while 150 gives 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, c.x, 200.0f, c.age);
        e.turnDir = 7;
        // A seed whose first draw gives no new turn.
        unsigned seed = 1;
        // A multiple of 50 would cause a second draw and could replace the 7 that marks an
        // untouched turn word.
        for (;; ++seed) {
            SeedGameRand(seed);
            if (GameRand() % 50 != 0) break;
        }
        SeedGameRand(seed);
        UpdateSnakeBoss(0);
        EXPECT_EQ(e.turnDir, c.turnDir);
        // The turn is added in double and rounded once to float, starting from heading 0; the 7
        // turns neither way.
        const float expected = c.turnDir == 0 ? static_cast<float>(0.0 - 3.14 / 100.0)
                               : c.turnDir == 1 ? static_cast<float>(0.0 + 3.14 / 100.0)
                                                : 0.0f;
        EXPECT_EQ(e.heading, expected);
        // The boss starts at rest and the step adds a unit vector, so the velocity is the cosine
        // itself.
        EXPECT_EQ(e.vx, cosf(expected));
    }
}

TEST_F(BossesTest, ANewDrawOfFiveSendsTheSnakeStraightOn)
{
    unsigned seed = 1;
    // The && makes the second draw only after a first that is a multiple of 50, the same order of
    // draws as in the step.
    for (;; ++seed) {
        SeedGameRand(seed);
        if (GameRand() % 50 == 0 && GameRand() % 10 == 5) break;
    }
    // Placed well inside the walls, since the band would overrule the drawn turn.
    Enemy& e = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f);
    e.turnDir = 1;
    e.heading = 0.5f;
    SeedGameRand(seed);
    UpdateSnakeBoss(0);
    EXPECT_EQ(e.turnDir, 2);
    EXPECT_EQ(e.heading, 0.5f);
    EXPECT_EQ(GameRandDraws(), 2u);
}

TEST_F(BossesTest, TheSnakeChargesTheHeadFromAge1000To1199)
{
    playerBody[0].x = 300.0f;
    playerBody[0].y = 400.0f;  // straight below
    for (int age : {999, 1000, 1199, 1200}) {
        SCOPED_TRACE(age);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f, age);
        e.turnDir = 2;
        SeedGameRand(1);
        UpdateSnakeBoss(0);
        // The cycle is 1200 frames long and its last 200 are the charge, so 1199 still charges and
        // 1200 starts roaming again.
        const bool charging = age % 1200 >= 1000;
        // A charging frame takes nothing from the random sequence, which matters to whatever draws
        // after it.
        EXPECT_EQ(GameRandDraws() == 0, charging);
        if (charging) {
            // With the head straight below, the unit push is all in y and the heading is a quarter
            // turn.
            EXPECT_FLOAT_EQ(e.vy, 1.0f);
            EXPECT_FLOAT_EQ(e.heading, 1.5707964f);
        } else {
            EXPECT_EQ(e.vy, 0.0f);
        }
    }
}

TEST_F(BossesTest, ALinkIsPut30PixelsFromItsLeader)
{
    struct {
        float dx;
    } const cases[] = {{-50.0f}, {-10.0f}, {0.0f}};
    // The link moves towards its leader by the distance less 30. From 50 away it moves 20 closer;
    // from 10 away it moves 20 back; at 0 atan2 gives angle 0 and it moves 30 back. All three end
    // at 270.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f);
        Enemy& link = enemies[100];
        link = Enemy{};
        link.active = 1;
        link.kind = EnemyKind::SnakeLink;
        link.leader = 0;
        link.x = 300.0f + c.dx;
        link.y = 200.0f;
        UpdateSnakeLink(100);
        // Always 30 behind; on top of its leader it goes towards minus x.
        EXPECT_FLOAT_EQ(link.x, 270.0f);
        EXPECT_FLOAT_EQ(link.y, 200.0f);
    }
}

TEST_F(BossesTest, TheArmBossLaysOutFourArmsOf8877)
{
    Boss(1, EnemyKind::ArmBoss, 320.0f, 200.0f);
    childCursor = 100;
    LayOutArmLinks(1);
    for (int i = 0; i < 30; ++i) {
        const Enemy& link = enemies[100 + i];
        EXPECT_EQ(link.kind, EnemyKind::ArmLink);
        // The arms are interleaved: after the first four, a link follows the slot four before it.
        // Thirty links dealt out in turn to four arms give lengths of 8, 8, 7 and 7.
        EXPECT_EQ(link.leader, i < 4 ? 1 : 96 + i);
        // Only the four links next to the boss carry an arm's angle, a quarter turn apart: 0,
        // 1.57, 3.14 and 4.71.
        EXPECT_EQ(link.phase, i < 4 ? static_cast<float>(i * 3.14) * 0.5f : 0.0f);
    }
    EXPECT_EQ(enemies[130].pending, 0);  // the last 20 slots of the block stay empty
}

TEST_F(BossesTest, TheArmBossPhasesFollowItsHitPoints)
{
    // The ages pick the ring frames of a 255-frame cycle: 510 and 765 are multiples, and 530 is 20
    // past one. The hit points sit on and just under each third, since both limits are strict and
    // the exact value still belongs to the earlier phase. The draw for a reversal is made only in
    // the middle phase.
    struct {
        const char* label;
        float hp;
        int age;
        uint64_t draws;
        size_t shots;
    } const cases[] = {
        {"two thirds exactly: first phase, ring", 20000.0f, 510, 0, 12},
        {"two thirds: no second ring", 20000.0f, 530, 0, 0},
        {"below two thirds: reversals and the second ring", 19999.0f, 530, 1, 12},
        {"one third exactly: still firing", 10000.0f, 765, 1, 12},
        {"below one third: the rush, no ring", 9999.0f, 765, 0, 0},
    };
    playerBody[0].x = 600.0f;
    playerBody[0].y = 200.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (EnemyShot& s : enemyShots) s.active = 0;
        Enemy& e = Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f, c.age);
        e.hp = c.hp;
        e.turnDir = 0;
        // The heading check below holds only while this seed's first draw does not reverse the
        // boss.
        SeedGameRand(2);
        UpdateArmBoss(0);
        EXPECT_EQ(GameRandDraws(), c.draws);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.shots);
        // Half the step between two shots, 6.28 / 12 / 2, so the second ring points into the gaps
        // of the first.
        const double offset = c.age % 255 == 20 ? 0.26166666666666666 : 0.0;
        for (size_t j = 0; j < shots.size(); ++j) {
            EXPECT_EQ(shots[j].heading, static_cast<float>(j * 6.28 / 12.0 + offset));
            EXPECT_EQ(shots[j].kind, ShotKind::Plain);
        }
        if (c.hp < 10000.0f) {
            EXPECT_EQ(e.heading, static_cast<float>(0.0 - 0.157));
            // The head is level with the boss and to its right, so the whole push of one third
            // goes into x.
            EXPECT_FLOAT_EQ(e.vx, 1.0f / 3.0f);
        } else {
            EXPECT_EQ(e.heading, static_cast<float>(0.0 - 0.00785));
            EXPECT_EQ(e.vx, 0.0f);
        }
    }
}

TEST_F(BossesTest, ArmLinksStandAsSpokes)
{
    Enemy& boss = Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f);
    boss.heading = 0.0f;
    childCursor = 100;
    LayOutArmLinks(0);
    // Each link takes its direction from where the one before it stood, so an arm
    // straightens one link a frame from the boss out.
    for (int frame = 0; frame < 10; ++frame)
        for (int i = 0; i < 30; ++i) UpdateArmLink(100 + i);
    // Link 0's arm points along the heading's opposite: x falls 30 a link
    // (3.14 is a hair short of half a turn, so the arm bends by a few pixels).
    EXPECT_NEAR(enemies[100].x, 290.0f, 1e-3);
    EXPECT_NEAR(enemies[104].x, 260.0f, 1e-3);
    // The eighth and last link of the first arm: 320 - 8 * 30 = 80.
    EXPECT_NEAR(enemies[128].x, 80.0f, 1e-2);
    EXPECT_NEAR(enemies[128].y, 200.0f, 2.0);
    // Link 2 (phase 3.14) stands on the other side.
    EXPECT_NEAR(enemies[102].x, 350.0f, 1e-3);
    // The seventh and last link of the opposite arm: 320 + 7 * 30 = 530.
    EXPECT_NEAR(enemies[126].x, 530.0f, 1e-2);
}

// A heading turned by a constant formed in double, stored as float; the start
// heading is one where turning in float would round differently.
float TurnedInDouble(float heading, double by)
{
    return static_cast<float>(static_cast<double>(heading) + by);
}

// Steps in radians a frame. About 200 frames take the snake once round, 800 the arm boss, and 40
// the arm boss in its rush, which spins twenty times as fast.
constexpr double kSnakeTurn = 3.14 / 100.0;
constexpr double kArmTurn = 0.00785;
constexpr double kArmSpin = 0.157;

// Given to SeedWhere, which seeds the sequence anew after a match, so the step sees this same
// first draw and stops at one.
bool NoNewSnakeTurn()
{
    return GameRand() % 50 != 0;
}

TEST_F(BossesTest, TheSnakeTurnsDownForZeroUpForOneAndKeepsItsHeadingForAnyOtherWord)
{
    const float start = 0.003f;
    // Guards the test itself: if float and double arithmetic agreed for this heading, the exact
    // comparisons below could not tell them apart.
    ASSERT_NE(TurnedInDouble(start, -kSnakeTurn), start - static_cast<float>(kSnakeTurn));
    ASSERT_NE(TurnedInDouble(start, kSnakeTurn), start + static_cast<float>(kSnakeTurn));
    struct {
        int turnDir;
        double by;
    } const cases[] = {{0, -kSnakeTurn}, {1, kSnakeTurn}, {2, 0.0}, {3, 0.0}, {-1, 0.0}, {1000, 0.0}};
    // Just 0 and 1 turn the snake; every other word listed leaves the heading bit for bit as it
    // was and stays in the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turnDir);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f);
        e.turnDir = c.turnDir;
        e.heading = start;
        SeedWhere(NoNewSnakeTurn);
        UpdateSnakeBoss(0);
        EXPECT_EQ(GameRandDraws(), 1u);
        EXPECT_EQ(e.turnDir, c.turnDir);
        const float heading = c.by == 0.0 ? start : TurnedInDouble(start, c.by);
        EXPECT_EQ(e.heading, heading);
        EXPECT_EQ(e.vx, cosf(heading));
        EXPECT_EQ(e.vy, sinf(heading));
    }
}

TEST_F(BossesTest, EachNewDrawOfTheSnakesTurnMapsZeroDownOneUpAndTheRestStraight)
{
    // Covers each value the second draw can take. Starting from 7 shows that the word is replaced,
    // with 2 to 9 all stored as 2.
    for (int t = 0; t < 10; ++t) {
        SCOPED_TRACE(t);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f);
        e.turnDir = 7;
        e.heading = 1.0f;
        SeedWhere([t] { return GameRand() % 50 == 0 && GameRand() % 10 == t; });
        UpdateSnakeBoss(0);
        EXPECT_EQ(GameRandDraws(), 2u);
        const int turnDir = t < 2 ? t : 2;
        EXPECT_EQ(e.turnDir, turnDir);
        EXPECT_EQ(e.heading, turnDir == 0   ? TurnedInDouble(1.0f, -kSnakeTurn)
                             : turnDir == 1 ? TurnedInDouble(1.0f, kSnakeTurn)
                                            : 1.0f);
    }
}

TEST_F(BossesTest, TheWallBandHasFourEdgesEachStrictAndTwoHalvesOfThreeHundredFrames)
{
    struct {
        const char* label;
        float x, y;
        int age;
        int turnDir;  // after the step; 7 = untouched
    } const cases[] = {
        {"left edge", 40.0f, 200.0f, 149, 7},       {"left band, first half", 39.9f, 200.0f, 149, 0},
        {"left band, second half", 39.9f, 200.0f, 150, 1},  {"left band, end of the cycle", 39.9f, 200.0f, 299, 1},
        {"left band, next cycle", 39.9f, 200.0f, 300, 0},   {"right edge", 600.0f, 200.0f, 150, 7},
        {"right band, first half", 600.1f, 200.0f, 449, 0}, {"right band, second half", 600.1f, 200.0f, 450, 1},
        {"top edge", 300.0f, 40.0f, 150, 7},        {"top band, first half", 300.0f, 39.9f, 0 + 300 * 3 + 10, 0},
        {"top band, second half", 300.0f, 39.9f, 160, 1},   {"bottom edge", 300.0f, 440.0f, 160, 7},
        {"bottom band, first half", 300.0f, 440.1f, 120, 0}, {"bottom band, second half", 300.0f, 440.1f, 290, 1},
        {"a corner", 20.0f, 460.0f, 151, 1},
    };
    // Each edge is tried on the line and just past it. The halves follow the age modulo 300, so
    // 910 counts as 10 and gives 0, while 299 gives 1. The corner is past two edges at once and
    // gets the same answer from both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, c.x, c.y, c.age);
        e.turnDir = 7;
        SeedWhere(NoNewSnakeTurn);
        UpdateSnakeBoss(0);
        EXPECT_EQ(e.turnDir, c.turnDir);
        // The band does not save the draw: it is made first and then overruled.
        EXPECT_EQ(GameRandDraws(), 1u);
    }
}

TEST_F(BossesTest, TheWallBandOverridesANewDrawAndItsTurnIsKeptOutsideTheBand)
{
    // Age 160 is in the band's second half, which asks for 1, so neither the old 0 nor the drawn 2
    // can pass for the right answer.
    Enemy& e = Boss(0, EnemyKind::SnakeBoss, 39.0f, 200.0f, 160);
    e.turnDir = 0;
    // A new draw of straight on, overridden by the band's second half.
    SeedWhere([] { return GameRand() % 50 == 0 && GameRand() % 10 == 5; });
    UpdateSnakeBoss(0);
    EXPECT_EQ(GameRandDraws(), 2u);
    EXPECT_EQ(e.turnDir, 1);
    EXPECT_EQ(e.heading, TurnedInDouble(0.0f, kSnakeTurn));
    // Out of the band, with no new draw, the forced turn goes on.
    e.x = 300.0f;
    e.age = 161;
    // The forced turn is stored in the boss, not worked out afresh, so it carries on from this
    // heading until a draw or the band replaces it.
    const float before = e.heading;
    SeedWhere(NoNewSnakeTurn);
    UpdateSnakeBoss(0);
    EXPECT_EQ(e.turnDir, 1);
    EXPECT_EQ(e.heading, TurnedInDouble(before, kSnakeTurn));
}

TEST_F(BossesTest, TheChargeIgnoresTheTurnWordAndTheWallsAndLeavesTheHeadingOnTheVelocity)
{
    // The head is off both axes from the boss, so each component of the push is checked.
    HeadAt(500.0f, 100.0f);
    struct {
        int age;
        bool charging;
    } const cases[] = {{999, false}, {1000, true}, {1199, true}, {1200, false}, {2199, false}, {2200, true}, {2399, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        // In the left wall band, turning up, already moving.
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, 30.0f, 300.0f, c.age);
        // The roaming ages here all fall in the first half of the band's cycle and expect 0, so a
        // word still at 1 shows that the charge skipped the band.
        e.turnDir = 1;
        e.heading = 2.0f;
        e.vx = 0.5f;
        e.vy = -0.25f;
        SeedWhere(NoNewSnakeTurn);
        UpdateSnakeBoss(0);
        if (c.charging) {
            const float a = atan2f(100.0f - 300.0f, 500.0f - 30.0f);
            EXPECT_EQ(GameRandDraws(), 0u);
            EXPECT_EQ(e.turnDir, 1);
            // The push adds to the velocity the boss already had, so the charge builds up speed
            // frame by frame.
            EXPECT_EQ(e.vx, 0.5f + cosf(a));
            EXPECT_EQ(e.vy, -0.25f + sinf(a));
            // The heading follows the summed velocity, not the direction to the head; the two
            // differ while older speed remains.
            EXPECT_EQ(e.heading, atan2f(e.vy, e.vx));
        } else {
            EXPECT_EQ(GameRandDraws(), 1u);
            EXPECT_EQ(e.turnDir, c.age % 300 < 150 ? 0 : 1);
        }
    }
}

TEST_F(BossesTest, AfterTheChargeTheSnakeRoamsOnFromItsVelocitysHeadingAndItsOldTurn)
{
    HeadAt(300.0f, 400.0f);
    Enemy& e = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f, 1199);
    e.turnDir = 0;
    e.vx = 2.0f;
    e.vy = 0.0f;
    SeedGameRand(1);
    UpdateSnakeBoss(0);
    // The head is straight below, so the push is one unit in y. Its x part is some 4e-8, too small
    // to change 2.0 in float, and the exact comparison holds.
    const float charged = atan2f(1.0f, 2.0f);
    EXPECT_EQ(e.heading, charged);
    e.age = 1200;
    SeedWhere(NoNewSnakeTurn);
    UpdateSnakeBoss(0);
    // Roaming turns on from the heading the charge left, with the word 0 set before it.
    EXPECT_EQ(e.heading, TurnedInDouble(charged, -kSnakeTurn));
    // Nothing resets or damps the velocity in this step: the 2.0 from the charge is still there
    // under the new unit vector.
    EXPECT_EQ(e.vx, 2.0f + cosf(e.heading));
}

TEST_F(BossesTest, ASnakeLinkShedsAHundredthOfItsLeadersVelocityAndIsNudgedAlongTheMirroredHeading)
{
    struct {
        float dx, dy;  // link minus leader
        float vx, vy, leaderVx, leaderVy, leaderHeading;
    } const cases[] = {
        {-50.0f, 20.0f, 1.0f, 0.5f, 3.0f, -2.0f, 0.7f},
        {10.0f, -12.0f, -4.0f, 2.5f, 0.25f, 6.0f, -1.3f},
        {0.0f, 45.0f, 0.0f, 0.0f, -7.0f, 0.0f, 2.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Enemy& boss = Boss(3, EnemyKind::SnakeBoss, 300.0f, 200.0f);
        boss.vx = c.leaderVx;
        boss.vy = c.leaderVy;
        boss.heading = c.leaderHeading;
        Enemy& link = enemies[120];
        link = Enemy{};
        link.active = 1;
        link.kind = EnemyKind::SnakeLink;
        link.leader = 3;
        link.x = 300.0f + c.dx;
        link.y = 200.0f + c.dy;
        link.vx = c.vx;
        link.vy = c.vy;
        // Worked in float with the same operations as the step, so that the results can be
        // compared exactly.
        const float dx = -c.dx, dy = -c.dy;
        const float a = atan2f(dy, dx);
        const float d = sqrtf(dx * dx + dy * dy);
        UpdateSnakeLink(120);
        EXPECT_EQ(link.heading, a);
        // In the first case x loses 3 / 100 and goes from 1 to 0.97, then gains a fifth of the
        // cosine of twice the link's angle less the leader's heading.
        EXPECT_EQ(link.vx, (c.vx - c.leaderVx / 100.0f) + cosf(a + a - c.leaderHeading) / 5.0f);
        EXPECT_EQ(link.vy, (c.vy - c.leaderVy / 100.0f) + sinf(a + a - c.leaderHeading) / 5.0f);
        // The place comes from the distance alone; the velocity just worked out is not added here.
        EXPECT_EQ(link.x, (300.0f + c.dx) + cosf(a) * (d - 30.0f));
        EXPECT_EQ(link.y, (200.0f + c.dy) + sinf(a) * (d - 30.0f));
    }
}

TEST_F(BossesTest, TheSnakesLinksDrawTheirVelocitiesTwoALinkXFirst)
{
    Boss(4, EnemyKind::SnakeBoss, 200.0f, 100.0f);
    childCursor = 100;
    const unsigned seed = 31;
    std::vector<int> draws;
    SeedGameRand(seed);
    // Records the sequence, then seeds it again so that the layout consumes the very same numbers.
    for (int i = 0; i < 100; ++i) draws.push_back(GameRand());
    SeedGameRand(seed);
    LayOutSnakeLinks(4);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        // Link i uses draws 2i for x and 2i + 1 for y; a draw of 37 gives 17 - 10 = 7. Swapping
        // the two would change every later layout of a given seed.
        EXPECT_EQ(enemies[100 + i].vx, static_cast<float>(draws[2 * i] % 20 - 10));
        EXPECT_EQ(enemies[100 + i].vy, static_cast<float>(draws[2 * i + 1] % 20 - 10));
        EXPECT_EQ(enemies[100 + i].size, 16.0f);
        // A laid-out link is not in play yet; it waits with the pending flag.
        EXPECT_EQ(enemies[100 + i].active, 0);
    }
}

TEST_F(BossesTest, TheArmBossTurnsDownForZeroAndUpForEveryOtherWord)
{
    const float start = 0.003f;
    ASSERT_NE(TurnedInDouble(start, -kArmTurn), start - static_cast<float>(kArmTurn));
    ASSERT_NE(TurnedInDouble(start, kArmTurn), start + static_cast<float>(kArmTurn));
    // Unlike the snake, the arm boss has no straight course: any word but 0 turns it up. At full
    // hit points it makes no draw, so the word stays as set.
    for (int turnDir : {0, 1, 2, -1, 7}) {
        SCOPED_TRACE(turnDir);
        Enemy& e = Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f, 300);
        e.turnDir = turnDir;
        e.heading = start;
        SeedGameRand(1);
        UpdateArmBoss(0);
        EXPECT_EQ(GameRandDraws(), 0u);
        EXPECT_EQ(e.turnDir, turnDir);
        EXPECT_EQ(e.heading, TurnedInDouble(start, turnDir == 0 ? -kArmTurn : kArmTurn));
        EXPECT_EQ(e.vx, 0.0f);
    }
}

TEST_F(BossesTest, BelowTwoThirdsTheArmBossReversesOnADrawOf150AndTurnsTheNewWayAtOnce)
{
    struct {
        float hp;
        bool reverses;  // the draw gives 150
        int before, after;
        uint64_t draws;
    } const cases[] = {
        {19999.0f, true, 0, 1, 1},  {19999.0f, true, 1, 0, 1},  {19999.0f, true, 2, 1, 1},
        {19999.0f, true, -3, 1, 1}, {10000.0f, true, 1, 0, 1},  {19999.0f, false, 1, 1, 1},
        {19999.0f, false, 0, 0, 1}, {20000.0f, true, 1, 1, 0},  {20000.0f, true, 0, 0, 0},
    };
    // A reversal turns 1 into 0 and any other word into 1, so 2 and -3 both end at 1. At exactly
    // 20000 no draw is made, even with a seed that would reverse; at exactly 10000 the middle
    // phase still applies.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.reverses << " " << c.before);
        Enemy& e = Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f, 300);
        e.hp = c.hp;
        e.turnDir = c.before;
        e.heading = 0.003f;
        // Finds a seed whose first draw does, or does not, hit 150 modulo 500, as the case asks.
        SeedWhere([&c] { return (GameRand() % 500 == 150) == c.reverses; });
        UpdateArmBoss(0);
        EXPECT_EQ(GameRandDraws(), c.draws);
        EXPECT_EQ(e.turnDir, c.after);
        // The turn uses the word after the reversal, so the change already shows in this frame's
        // heading.
        EXPECT_EQ(e.heading, TurnedInDouble(0.003f, c.after == 0 ? -kArmTurn : kArmTurn));
    }
}

TEST_F(BossesTest, TheRushSpinsDownWhateverTheTurnWordAndFiresNothing)
{
    const float start = 0.004f;
    ASSERT_NE(TurnedInDouble(start, -kArmSpin), start - static_cast<float>(kArmSpin));
    HeadAt(100.0f, 420.0f);
    for (int turnDir : {0, 1, 2}) {
        SCOPED_TRACE(turnDir);
        ClearShots();
        // Age 765 is a ring frame in the earlier phases, so the empty table shows that the rush
        // holds its fire and not just that the time was wrong.
        Enemy& e = Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f, 765);
        e.hp = 9999.0f;
        e.turnDir = turnDir;
        e.heading = start;
        e.vx = 1.0f;
        e.vy = -1.0f;
        SeedGameRand(1);
        UpdateArmBoss(0);
        EXPECT_EQ(GameRandDraws(), 0u);
        EXPECT_EQ(e.turnDir, turnDir);
        EXPECT_EQ(e.heading, TurnedInDouble(start, -kArmSpin));
        const float a = atan2f(420.0f - 200.0f, 100.0f - 320.0f);
        // A third of a unit vector towards the head is added to the velocity each frame; the spin
        // has no part in the direction.
        EXPECT_EQ(e.vx, 1.0f + cosf(a) / 3.0f);
        EXPECT_EQ(e.vy, -1.0f + sinf(a) / 3.0f);
        EXPECT_TRUE(Shots().empty());
    }
}

TEST_F(BossesTest, TheArmBossRingsComeAtItsAgeInCyclesOf255)
{
    struct {
        int age;
        float hp;
        size_t shots;
        double offset;
    } const cases[] = {
        {254, 30000.0f, 0, 0.0}, {255, 30000.0f, 12, 0.0}, {256, 30000.0f, 0, 0.0},
        {275, 30000.0f, 0, 0.0}, {275, 19999.0f, 12, 0.26166666666666666}, {274, 19999.0f, 0, 0.0},
        {276, 19999.0f, 0, 0.0}, {1020, 15000.0f, 12, 0.0}, {1040, 15000.0f, 12, 0.26166666666666666},
    };
    // The frames next to 255 and 275 fire nothing, so a ring lasts one frame. 1020 is four cycles
    // and 1040 is 20 past it; the later ring also needs the hit points below two thirds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        ClearShots();
        Enemy& e = Boss(0, EnemyKind::ArmBoss, 310.0f, 205.0f, c.age);
        e.hp = c.hp;
        UpdateArmBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.shots);
        for (size_t j = 0; j < shots.size(); ++j) {
            // The angles start from 0 and not from the boss's heading, so the ring does not turn
            // with the arms.
            const float h = static_cast<float>(static_cast<double>(j) * 6.28 / 12.0 + c.offset);
            EXPECT_EQ(shots[j].heading, h);
            EXPECT_EQ(shots[j].x, 310.0f);
            EXPECT_EQ(shots[j].y, 205.0f);
            EXPECT_EQ(shots[j].vx, cosf(h) * 3.0f);
            EXPECT_EQ(shots[j].vy, sinf(h) * 3.0f);
        }
    }
}

TEST_F(BossesTest, ARingIntoANearlyFullTableKeepsItsLowestShots)
{
    // Leaves the last five slots free for a ring of twelve.
    FillShots(5);
    Boss(0, EnemyKind::ArmBoss, 320.0f, 200.0f, 510);
    UpdateArmBoss(0);
    for (int j = 0; j < 5; ++j) {
        // Shots are placed in order from the lowest free slot, so numbers 0 to 4 get in and the
        // other seven find no room.
        const EnemyShot& s = enemyShots[kEnemyShotSlots - 5 + j];
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.heading, static_cast<float>(j * 6.28 / 12.0)) << j;
    }
}

TEST_F(BossesTest, AnArmLinkIsPlacedInDouble30PixelsFromItsLeaderOppositeItsArm)
{
    struct {
        float leaderX, leaderY, leaderHeading, phase;
        float x, y;  // the link before the step
    } const cases[] = {
        {320.0f, 200.0f, 0.0f, 0.0f, 320.0f, 200.0f},     {320.0f, 200.0f, 0.3f, 1.57f, 100.0f, 50.0f},
        {16.0f, 240.0f, 0.0f, 3.14f, 40.0f, 240.0f},      {500.5f, 17.25f, 2.2f, 4.71f, 480.0f, 30.0f},
        {33.3f, 464.0f, -1.1f, 0.0f, 33.3f, 464.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaderHeading);
        Enemy& boss = Boss(2, EnemyKind::ArmBoss, c.leaderX, c.leaderY);
        boss.heading = c.leaderHeading;
        Enemy& link = enemies[140];
        link = Enemy{};
        link.active = 1;
        link.kind = EnemyKind::ArmLink;
        link.leader = 2;
        link.phase = c.phase;
        link.x = c.x;
        link.y = c.y;
        link.vx = 3.0f;
        UpdateArmLink(140);
        // Heading and phase are added in float and only then widened; adding them in double could
        // change the last bit of the place.
        const double theta = static_cast<double>(c.leaderHeading + c.phase);
        // The link's old place decides its heading alone. In the first case it lies on its leader,
        // where atan2 gives 0.
        EXPECT_EQ(link.heading, atan2f(c.leaderY - c.y, c.leaderX - c.x));
        // With both angles 0 and the leader at 320 this is about 290: the added 3.14 puts the link
        // on the side away from the arm's angle.
        EXPECT_EQ(link.x, static_cast<float>(static_cast<double>(c.leaderX) + std::cos(theta + 3.14) * 30.0));
        EXPECT_EQ(link.y, static_cast<float>(static_cast<double>(c.leaderY) + std::sin(theta + 3.14) * 30.0));
        // The placing leaves the velocity as it was.
        EXPECT_EQ(link.vx, 3.0f);
    }
}

TEST_F(BossesTest, TheArmLinksStartOnTheBossWithTwoDrawsALinkXFirst)
{
    Boss(1, EnemyKind::ArmBoss, 250.0f, 150.0f);
    childCursor = 200;
    const unsigned seed = 77;
    std::vector<int> draws;
    SeedGameRand(seed);
    for (int i = 0; i < 60; ++i) draws.push_back(GameRand());
    SeedGameRand(seed);
    LayOutArmLinks(1);
    // Thirty links with two draws each; the twenty unused slots of the block take none.
    EXPECT_EQ(GameRandDraws(), 60u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[200 + i];
        EXPECT_EQ(link.x, 250.0f);
        EXPECT_EQ(link.y, 150.0f);
        EXPECT_EQ(link.vx, static_cast<float>(draws[2 * i] % 20 - 10));
        EXPECT_EQ(link.vy, static_cast<float>(draws[2 * i + 1] % 20 - 10));
        EXPECT_EQ(link.appearDelay, 40);
    }
}

// In one enemy pass the boss moves first and each link is placed against its
// leader as already moved: the chain moves as one.
TEST_F(BossesTest, InOnePassEachSnakeLinkIsPlacedAgainstItsLeaderOfThisFrame)
{
    Enemy& boss = Boss(0, EnemyKind::SnakeBoss, 300.0f, 200.0f);
    boss.vx = 3.0f;
    boss.vy = 1.0f;
    // Straight on, so the boss moves by a known course and the band, far away, does not interfere.
    boss.turnDir = 2;
    for (int i = 0; i < 3; ++i) {
        Enemy& link = InPlay(100 + i, EnemyKind::SnakeLink, 270.0f - 30.0f * i, 200.0f, 5);
        link.isChild = 1;
        // Leaders sit in lower slots than their followers, so a pass in slot order reaches them
        // first.
        link.leader = i == 0 ? 0 : 99 + i;
        link.size = 16.0f;
    }
    SeedWhere(NoNewSnakeTurn);
    UpdateEnemies();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[100 + i];
        const Enemy& leader = enemies[i == 0 ? 0 : 99 + i];
        // Where the link was placed, before the frame added its velocity.
        const float px = link.x - link.vx;
        const float py = link.y - link.vy;
        // The leader's place is taken after its move in this pass. Had the link been set against
        // last frame's place, the distance would be off by that move.
        EXPECT_NEAR(std::hypot(leader.x - px, leader.y - py), 30.0, 1e-3);
    }
}

}  // namespace
