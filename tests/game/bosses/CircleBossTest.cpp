// The CircleBoss family: the circle of 50 guards about the screen centre, the
// boss facing the head with its pulse word and sound, the spread below half its
// hit points, the pull to the centre, the guards' pull to their spots, the hole
// the pulse blows into the mesh, the circle coming apart, and a loaded boss row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossFamilyFixture.h"
#include "game/bosses/CircleBoss.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/Mesh.h"
#include "game/mesh/MeshDamage.h"
#include "game/state/GameRandom.h"

namespace {

class CircleBossTest : public BossFamilyTest {
protected:
    // A seed whose first draw gives a pulse (% 50 is 0), or one whose does not.
    static unsigned SeedWhoseFirstDrawPulses(bool pulses)
    {
        for (unsigned seed = 1;; ++seed) {
            SeedGameRand(seed);
            if ((GameRand() % 50 == 0) == pulses) return seed;
        }
    }
};

TEST_F(CircleBossTest, FiftyGuardsStartOnACircleOfRadius220AboutTheScreenCentre)
{
    // The boss stands far from the centre: the circle does not follow it.
    Enemy& boss = BossInPlay(3, EnemyKind::CircleBoss, 100.0f, 80.0f);
    boss.appearDelay = 12;
    for (int i = 0; i < 50; ++i) enemies[150 + i].parent = 77;  // not the layout's to write
    childCursor = 150;
    SeedGameRand(4);
    std::vector<int> draws;
    for (int i = 0; i < 100; ++i) draws.push_back(GameRand());
    SeedGameRand(4);
    LayOutCircleGuards(3);
    EXPECT_EQ(GameRandDraws(), 100u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& g = enemies[150 + i];
        EXPECT_EQ(g.kind, EnemyKind::CircleGuard);
        EXPECT_EQ(g.pending, 1);
        EXPECT_EQ(g.isChild, 1);
        EXPECT_EQ(g.isRingHead, 0);
        EXPECT_EQ(g.appearDelay, 12);
        EXPECT_EQ(g.leader, i == 0 ? 3 : 149 + i);
        EXPECT_EQ(g.parent, 77);
        const float theta = static_cast<float>(i * 6.28) / 50.0f;
        EXPECT_EQ(g.x, cosf(theta) * 220.0f + 320.0f);
        EXPECT_EQ(g.y, sinf(theta) * 220.0f + 240.0f);
        EXPECT_EQ(g.targetX, g.x);
        EXPECT_EQ(g.targetY, g.y);
        EXPECT_EQ(g.heading, 0.0f);
        EXPECT_EQ(g.vx, static_cast<float>(draws[2 * i] % 20 - 10));
        EXPECT_EQ(g.vy, static_cast<float>(draws[2 * i + 1] % 20 - 10));
        // The whole circle lies inside the walls.
        EXPECT_GT(g.x, 99.0f);
        EXPECT_LT(g.x, 541.0f);
        EXPECT_GT(g.y, 19.0f);
        EXPECT_LT(g.y, 461.0f);
    }
    EXPECT_EQ(enemies[150].x, 540.0f);
    EXPECT_EQ(enemies[150].y, 240.0f);
    EXPECT_GT(enemies[151].y, 240.0f);  // towards plus y first
}

TEST_F(CircleBossTest, ThePulseComesOneFrameInFiftyOnlyAfterAge150Of400)
{
    HearEffect(&sndPyoro36, "pyoro36");
    struct {
        int age;
        bool drawPulses;
        int pulse;
    } const cases[] = {{150, true, 0}, {151, true, 1}, {151, false, 0}, {399, true, 1},
                       {400, true, 0}, {551, true, 1}, {550, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        Enemy& e = BossInPlay(0, EnemyKind::CircleBoss, 320.0f, 240.0f, c.age);
        e.pulse = 1 - c.pulse;  // written every frame
        SeedGameRand(SeedWhoseFirstDrawPulses(c.drawPulses));
        UpdateCircleBoss(0);
        EXPECT_EQ(GameRandDraws(), 1u);
        EXPECT_EQ(e.pulse, c.pulse);
        EXPECT_EQ(Sounds(), c.pulse == 1 ? std::vector<std::string>{"pyoro36"} : std::vector<std::string>{});
    }
}

TEST_F(CircleBossTest, TheBossFacesTheHeadAndIsPulledToTheCentreAtAnyDistance)
{
    HeadAt(600.0f, 100.0f);
    for (float x : {330.0f, 20.0f}) {
        SCOPED_TRACE(x);
        Enemy& e = BossInPlay(0, EnemyKind::CircleBoss, x, 400.0f);
        e.vx = 1.0f;
        SeedGameRand(1);
        UpdateCircleBoss(0);
        EXPECT_EQ(e.heading, atan2f(100.0f - 400.0f, 600.0f - x));
        const float a = atan2f(240.0f - 400.0f, 320.0f - x);
        EXPECT_EQ(e.vx, 1.0f + cosf(a) / 10.0f);
        EXPECT_EQ(e.vy, sinf(a) / 10.0f);
    }
}

TEST_F(CircleBossTest, BelowHalfItsHitPointsTheBossFiresASpreadOfThreeAtTheHeadAt75Of400)
{
    HeadAt(320.0f, 440.0f);
    struct {
        float hp;
        int age;
        int freeSlots;
        size_t shots;
    } const cases[] = {
        {15000.0f, 475, 200, 0}, {14999.0f, 475, 200, 3}, {14999.0f, 476, 200, 0},
        {14999.0f, 875, 200, 3}, {14999.0f, 875, 2, 2},   {14999.0f, 875, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.age << " " << c.freeSlots);
        FillShots(c.freeSlots);
        Enemy& e = BossInPlay(0, EnemyKind::CircleBoss, 320.0f, 240.0f, c.age);
        e.hp = c.hp;
        SeedGameRand(1);
        UpdateCircleBoss(0);
        std::vector<EnemyShot> made;
        for (int i = kEnemyShotSlots - c.freeSlots; i < kEnemyShotSlots; ++i)
            if (enemyShots[i].active == 1) made.push_back(enemyShots[i]);
        ASSERT_EQ(made.size(), c.shots);
        // Taken in the order -0.5, 0, +0.5 about the heading of this frame.
        const float heading = atan2f(200.0f, 0.0f);
        for (size_t j = 0; j < made.size(); ++j) {
            const float h = heading + 0.5f * static_cast<float>(static_cast<int>(j) - 1);
            EXPECT_EQ(made[j].kind, ShotKind::Drag);
            EXPECT_EQ(made[j].x, 320.0f);
            EXPECT_EQ(made[j].y, 240.0f);
            EXPECT_EQ(made[j].heading, h);
            EXPECT_EQ(made[j].vx, cosf(h) * 4.0f);
            EXPECT_EQ(made[j].vy, sinf(h) * 4.0f);
        }
    }
}

TEST_F(CircleBossTest, AGuardIsPulledBackToItsSpotByATenthOnEachAxis)
{
    struct {
        float x, targetX;
        float vx;
        float vxAfter;
    } const cases[] = {
        {300.0f, 300.0f, 0.0f, 0.0f},                                            // on its spot: nothing
        {300.5f, 300.0f, 0.0f, static_cast<float>(0.0 - 0.1)},                   // beyond: back
        {299.5f, 300.0f, 2.0f, static_cast<float>(2.0 + 0.1)},                   // short: on
        {300.0f, 300.0f, 1.3f, 1.3f},                                            // on it but moving: kept
        // Sums in double: in float these two would differ in the last place.
        {100.0f, 300.0f, 0.02f, static_cast<float>(static_cast<double>(0.02f) + 0.1)},
        {400.0f, 300.0f, 0.07f, static_cast<float>(static_cast<double>(0.07f) - 0.1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        for (bool onY : {false, true}) {
            Enemy& g = InPlay(120, EnemyKind::CircleGuard, 0.0f, 0.0f);
            if (onY) {
                g.y = c.x;
                g.targetY = c.targetX;
                g.vy = c.vx;
            } else {
                g.x = c.x;
                g.targetX = c.targetX;
                g.vx = c.vx;
            }
            UpdateCircleGuard(120);
            EXPECT_EQ(onY ? g.vy : g.vx, c.vxAfter);
            EXPECT_EQ(onY ? g.vx : g.vy, 0.0f);
            EXPECT_EQ(g.heading, 0.0f);
        }
    }
}

TEST_F(CircleBossTest, GuardsOnTheirSpotsAtRestStayThereFrameAfterFrame)
{
    BossInPlay(0, EnemyKind::CircleBoss, 320.0f, 240.0f, 0).active = 0;
    childCursor = 100;
    LayOutCircleGuards(0);
    for (int i = 100; i < 150; ++i) {
        enemies[i].vx = enemies[i].vy = 0.0f;
        enemies[i].appearDelay = 0;
    }
    for (int frame = 0; frame < 30; ++frame) UpdateEnemies();
    for (int i = 100; i < 150; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemies[i].active, 1);
        EXPECT_EQ(enemies[i].x, enemies[i].targetX);
        EXPECT_EQ(enemies[i].y, enemies[i].targetY);
    }
}

TEST_F(CircleBossTest, APulseBlowsAHoleIntoTheMeshOnTheSideFacingTheHead)
{
    // One frame of the boss's step, then of the mesh: with a pulse the nodes
    // between the boss and the head (to its right) are blown away from it, and
    // those on its far side are not.
    struct Result {
        float towardsHead, farSide;
    };
    auto frame = [&](bool pulses) {
        ResetMesh();
        HeadAt(600.0f, 240.0f);
        BossInPlay(0, EnemyKind::CircleBoss, 320.0f, 240.0f, 300);
        SeedGameRand(SeedWhoseFirstDrawPulses(pulses));
        UpdateCircleBoss(0);
        EXPECT_EQ(enemies[0].pulse, pulses ? 1 : 0);
        UpdateGameMesh();
        // Nodes near (380, 240) and near (260, 240).
        const MeshNode& near = NodeAt(gameMesh, 35, 22);
        const MeshNode& far = NodeAt(gameMesh, 24, 22);
        return Result{near.vx, far.vx};
    };
    const Result calm = frame(false);
    const Result pulsed = frame(true);
    EXPECT_GT(pulsed.towardsHead - calm.towardsHead, 5.0f);
    EXPECT_FLOAT_EQ(pulsed.farSide, calm.farSide);
}

TEST_F(CircleBossTest, APulseLeftInTheSlotActsUntilTheBossFirstSteps)
{
    // The loader leaves pulse alone: a boss in a slot last left at 1 pulses the
    // mesh from its appearance, without the sound, until its step at age 101.
    HearEffect(&sndPyoro36, "pyoro36");
    enemies[1].pulse = 1;
    LoadWaveText(6, "2,\n0,0,50,50,\n7,0,320,240,\n");
    EXPECT_EQ(enemies[1].pulse, 1);
    ResetMesh();
    HeadAt(600.0f, 240.0f);
    UpdateEnemies();
    UpdateGameMesh();
    EXPECT_GT(NodeAt(gameMesh, 35, 22).vx, 5.0f);  // the hole towards the head
    for (int frame = 1; frame <= 100; ++frame) UpdateEnemies();
    EXPECT_EQ(enemies[1].pulse, 1);
    EXPECT_EQ(enemies[1].age, 101);
    Sounds();
    SeedGameRand(SeedWhoseFirstDrawPulses(false));
    UpdateEnemies();
    EXPECT_EQ(enemies[1].pulse, 0);
    for (const std::string& s : Sounds()) EXPECT_NE(s, "pyoro36");
}

TEST_F(CircleBossTest, ALoadedSecondBossRowPutsItsGuardsFromSlot150)
{
    LoadWaveText(8, "3,\n1,0,100,100,\n0,0,50,50,\n7,20,320,240,\n");
    const std::vector<int> guards = SlotsOf(EnemyKind::CircleGuard);
    ASSERT_EQ(guards.size(), 50u);
    EXPECT_EQ(guards.front(), 150);
    EXPECT_EQ(guards.back(), 199);
    EXPECT_EQ(enemies[150].leader, 2);
    EXPECT_EQ(enemies[199].leader, 198);
    EXPECT_EQ(enemies[150].appearDelay, 20);
    EXPECT_EQ(enemies[150].x, 540.0f);
    EXPECT_EQ(enemies[150].hp, 0.0f);
    EXPECT_EQ(enemies[2].hp, 30000.0f);
    EXPECT_EQ(enemies[2].size, 64.0f);
    EXPECT_EQ(childCursor, 200);
}

TEST_F(CircleBossTest, TheCircleComesApartInGuardOrderOnceTheBossIsGone)
{
    BossInPlay(0, EnemyKind::CircleBoss, 320.0f, 240.0f);
    childCursor = 100;
    LayOutCircleGuards(0);
    for (int slot = 100; slot < 150; ++slot) {
        enemies[slot].active = 1;
        enemies[slot].pending = 0;
    }
    auto dying = [] {
        std::vector<int> slots;
        for (int i = 0; i < kEnemySlots; ++i)
            if (enemies[i].dying == 1) slots.push_back(i);
        return slots;
    };
    gameFrames = 10;
    ApplyMeshDamage();
    EXPECT_TRUE(dying().empty());
    enemies[0].active = 0;
    for (int round = 0; round < 3; ++round) {
        gameFrames = 15 + 5 * round;
        ApplyMeshDamage();
        ASSERT_EQ(dying(), std::vector<int>{100 + round});
        enemies[100 + round].active = 0;
        enemies[100 + round].dying = 0;
    }
}

}  // namespace
