// The SnakeBoss and ArmBoss families: their child layouts, the snake's roaming,
// wall band and charge, its chain at 30 pixels; the arm boss's three phases by
// hit points, its rings, and its arms placed as spokes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayFixture.h"
#include "game/bosses/ArmBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/state/GameRandom.h"

namespace {

class BossesTest : public PlayTest {
protected:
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
    EXPECT_EQ(GameRandDraws(), 100u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[150 + i];
        EXPECT_EQ(link.kind, EnemyKind::SnakeLink);
        EXPECT_EQ(link.pending, 1);
        EXPECT_EQ(link.isChild, 1);
        EXPECT_EQ(link.appearDelay, 40);
        EXPECT_EQ(link.leader, i == 0 ? 2 : 149 + i);
        EXPECT_EQ(link.x, 320.0f);
        EXPECT_EQ(link.y, 90.0f);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = Boss(0, EnemyKind::SnakeBoss, c.x, 200.0f, c.age);
        e.turnDir = 7;
        // A seed whose first draw gives no new turn.
        unsigned seed = 1;
        for (;; ++seed) {
            SeedGameRand(seed);
            if (GameRand() % 50 != 0) break;
        }
        SeedGameRand(seed);
        UpdateSnakeBoss(0);
        EXPECT_EQ(e.turnDir, c.turnDir);
        const float expected = c.turnDir == 0 ? static_cast<float>(0.0 - 3.14 / 100.0)
                               : c.turnDir == 1 ? static_cast<float>(0.0 + 3.14 / 100.0)
                                                : 0.0f;
        EXPECT_EQ(e.heading, expected);
        EXPECT_EQ(e.vx, cosf(expected));
    }
}

TEST_F(BossesTest, ANewDrawOfFiveSendsTheSnakeStraightOn)
{
    unsigned seed = 1;
    for (;; ++seed) {
        SeedGameRand(seed);
        if (GameRand() % 50 == 0 && GameRand() % 10 == 5) break;
    }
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
        const bool charging = age % 1200 >= 1000;
        EXPECT_EQ(GameRandDraws() == 0, charging);
        if (charging) {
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
        EXPECT_EQ(link.leader, i < 4 ? 1 : 96 + i);
        EXPECT_EQ(link.phase, i < 4 ? static_cast<float>(i * 3.14) * 0.5f : 0.0f);
    }
    EXPECT_EQ(enemies[130].pending, 0);  // the last 20 slots of the block stay empty
}

TEST_F(BossesTest, TheArmBossPhasesFollowItsHitPoints)
{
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
        SeedGameRand(2);
        UpdateArmBoss(0);
        EXPECT_EQ(GameRandDraws(), c.draws);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.shots);
        const double offset = c.age % 255 == 20 ? 0.26166666666666666 : 0.0;
        for (size_t j = 0; j < shots.size(); ++j) {
            EXPECT_EQ(shots[j].heading, static_cast<float>(j * 6.28 / 12.0 + offset));
            EXPECT_EQ(shots[j].kind, ShotKind::Plain);
        }
        if (c.hp < 10000.0f) {
            EXPECT_EQ(e.heading, static_cast<float>(0.0 - 0.157));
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
    EXPECT_NEAR(enemies[128].x, 80.0f, 1e-2);
    EXPECT_NEAR(enemies[128].y, 200.0f, 2.0);
    // Link 2 (phase 3.14) stands on the other side.
    EXPECT_NEAR(enemies[102].x, 350.0f, 1e-3);
    EXPECT_NEAR(enemies[126].x, 530.0f, 1e-2);
}

}  // namespace
