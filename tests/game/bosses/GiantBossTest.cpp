// The GiantBoss family: the four blobs at rest in the corners, the boss's hold
// of its spawn point, its two phases by hit points with the spiral and the
// Missile volleys by age, the blobs' creep to Lure bombs and to each other, their
// merging, the merged blob that alone hurts the boss, the blobs' death with it,
// and a load of a wave with two boss rows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "PlayFixture.h"
#include "game/bosses/GiantBoss.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/MeshDamage.h"
#include "game/run/StageLoader.h"
#include "game/state/GameRandom.h"

namespace {

class GiantBossTest : public PlayTest {
protected:
    Enemy& Boss(int slot, float x, float y, int age)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = EnemyKind::GiantBoss;
        e.age = age;
        e.x = e.targetX = x;
        e.y = e.targetY = y;
        e.size = 192.0f;
        e.hp = e.maxHp = 30000.0f;
        e.appearDelay = 7;
        return e;
    }
    Enemy& Blob(int slot, float x, float y, int mass = 1)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.isChild = 1;
        e.kind = EnemyKind::MergeBlob;
        e.leader = 0;
        e.mass = mass;
        e.size = 16.0f * std::sqrt(static_cast<float>(mass));
        e.x = x;
        e.y = y;
        return e;
    }
    static Bomb& BombAt(int slot, int kind, float x, float y)
    {
        Bomb& b = bombs[slot];
        b = Bomb{};
        b.active = 1;
        b.kind = kind;
        b.x = x;
        b.y = y;
        return b;
    }
    static void ClearAllShots()
    {
        for (EnemyShot& s : enemyShots) s.active = 0;
    }
    static int Active(int kind)
    {
        int n = 0;
        for (const Enemy& e : enemies) n += e.active == 1 && e.kind == kind;
        return n;
    }
};

TEST_F(GiantBossTest, TheFourBlobsStartAtRestInTheCorners)
{
    Boss(1, 320.0f, 240.0f, 0);
    childCursor = 250;
    // Old speed is left in five slots: the layout must zero it in the four it uses and leave the
    // fifth, slot 254, untouched.
    for (int i = 0; i < 5; ++i) enemies[250 + i].vx = enemies[250 + i].vy = 3.0f;
    SeedGameRand(1);
    LayOutMergeBlobs(1);
    EXPECT_EQ(GameRandDraws(), 0u);
    struct {
        float x, y;
    } const corners[] = {{60.0f, 50.0f}, {60.0f, 430.0f}, {580.0f, 50.0f}, {580.0f, 430.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Enemy& b = enemies[250 + i];
        EXPECT_EQ(b.kind, EnemyKind::MergeBlob);
        EXPECT_EQ(b.pending, 1);
        EXPECT_EQ(b.isChild, 1);
        EXPECT_EQ(b.appearDelay, 7);
        EXPECT_EQ(b.size, 16.0f);
        EXPECT_EQ(b.mass, 1);
        EXPECT_EQ(b.leader, 1);
        EXPECT_EQ(b.x, corners[i].x);
        EXPECT_EQ(b.y, corners[i].y);
        EXPECT_EQ(b.vx, 0.0f);
        EXPECT_EQ(b.vy, 0.0f);
    }
    EXPECT_EQ(enemies[254].pending, 0);
    EXPECT_EQ(enemies[254].vx, 3.0f);
}

TEST_F(GiantBossTest, TheBossHoldsItsSpawnPointEachAxisOnItsOwn)
{
    // An axis gets 0.3 towards the spawn point kept in targetX and targetY, whatever the distance:
    // 0.25 to the right gives -0.3, and so does 0.5 below. An axis on the spot gets nothing.
    struct {
        const char* label;
        float x, y;
        float vx, vy;
    } const cases[] = {
        {"on the spot", 320.0f, 240.0f, 0.0f, 0.0f},
        {"right and below", 320.25f, 240.5f, static_cast<float>(0.0 - 0.3), static_cast<float>(0.0 - 0.3)},
        {"left, on the same y", 319.0f, 240.0f, static_cast<float>(0.0 + 0.3), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& e = Boss(0, 320.0f, 240.0f, 101);
        e.x = c.x;
        e.y = c.y;
        e.heading = 1.0f;
        UpdateGiantBoss(0);
        EXPECT_EQ(e.heading, 0.0f);
        EXPECT_EQ(e.vx, c.vx);
        EXPECT_EQ(e.vy, c.vy);
    }
}

TEST_F(GiantBossTest, ItsVolleysFollowItsHitPointsAndAge)
{
    const float P = ShotKind::Plain;
    const float M = ShotKind::Missile;
    // 27000 is nine tenths of 30000 and still first phase; one point less is the second. Kinds
    // gives the shots in the order Shots() returns them, so {P, M} also requires the spiral shot
    // to come before the Missile at ages where both are due, such as 300.
    struct {
        const char* label;
        float hp;
        int age;
        std::vector<float> kinds;
    } const cases[] = {
        {"nine tenths exactly: a Missile at 300", 27000.0f, 300, {M}},
        {"first phase: a Missile at 700", 27000.0f, 700, {M}},
        {"first phase: no spiral", 27000.0f, 302, {}},
        {"first phase: one Missile only", 27000.0f, 330, {}},
        {"below: the spiral at even ages", 26999.0f, 102, {P}},
        {"below: none at odd ages", 26999.0f, 103, {}},
        {"below: spiral then Missile at 300", 26999.0f, 300, {P, M}},
        {"below: at 330", 26999.0f, 330, {P, M}},
        {"below: at 360", 26999.0f, 360, {P, M}},
        {"below: not at 390", 26999.0f, 390, {P}},
        {"below: at 700", 26999.0f, 700, {P, M}},
        {"below: nothing at 701", 26999.0f, 701, {}},
    };
    playerBody[0].x = 320.0f;
    playerBody[0].y = 440.0f;  // straight below the boss
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (EnemyShot& s : enemyShots) s.active = 0;
        Enemy& e = Boss(0, 320.0f, 240.0f, c.age);
        e.hp = c.hp;
        SeedGameRand(3);
        UpdateGiantBoss(0);
        EXPECT_EQ(GameRandDraws(), 0u);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.kinds.size());
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const EnemyShot& s = shots[k];
            EXPECT_EQ(s.kind, static_cast<int>(c.kinds[k]));
            if (s.kind == ShotKind::Missile) {
                // At rest on the boss, aimed at the head.
                EXPECT_EQ(s.x, 320.0f);
                EXPECT_EQ(s.y, 240.0f);
                EXPECT_EQ(s.heading, atan2f(200.0f, 0.0f));
                EXPECT_EQ(s.vx, 0.0f);
                EXPECT_EQ(s.vy, 0.0f);
            } else {
                // 11 degrees a frame of age, 16 pixels out, at speed 3.
                EXPECT_NEAR(s.heading, c.age * 11.0 * 3.14 / 180.0, 1e-4);
                EXPECT_NEAR(std::hypot(s.x - 320.0f, s.y - 240.0f), 16.0, 1e-4);
                EXPECT_EQ(s.vx, cosf(s.heading) * 3.0f);
            }
        }
    }
}

TEST_F(GiantBossTest, ABlobCreepsToLureBombsWithin120Pixels)
{
    // What remains after -0.05 and +0.05 in one step: the first result is rounded to float before
    // the second sum is made in double, which leaves about -7.5e-10 and not 0. The exact
    // comparison needs this value.
    const float stay = static_cast<float>(static_cast<double>(static_cast<float>(0.0 - 0.05)) + 0.05);
    // On the x axis the step first moves the blob 0.5 left if it lies right of the bomb, then 0.5
    // right if it now lies left of it. With the bomb at 299.75 the blob goes from 300 to 299.5 and
    // back to 300; with the bomb at 300.25 the first test fails and it ends at 300.5. The range is
    // strict: 119.5 pulls, 120 does not.
    struct {
        const char* label;
        int kind;
        float bombX;
        float x;  // blob x after the step (y: the bomb's y)
        float vx;
    } const cases[] = {
        {"a Blast draws nothing", BombKind::Blast, 400.0f, 300.0f, 0.0f},
        {"a Lure 120 pixels off draws nothing", BombKind::Lure, 420.0f, 300.0f, 0.0f},
        {"a Lure 119.5 pixels off", BombKind::Lure, 419.5f, 300.5f, static_cast<float>(0.0 + 0.05)},
        {"a Lure to the left", BombKind::Lure, 200.0f, 299.5f, static_cast<float>(0.0 - 0.05)},
        {"a Lure 0.25 left: back and forth, it stays", BombKind::Lure, 299.75f, 300.0f, stay},
        {"a Lure 0.25 right: it steps past", BombKind::Lure, 300.25f, 300.5f, static_cast<float>(0.0 + 0.05)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (Bomb& b : bombs) b.active = 0;
        Enemy& blob = Blob(100, 300.0f, 200.0f);
        BombAt(4, c.kind, c.bombX, 200.0f);
        UpdateMergeBlob(100);
        EXPECT_EQ(blob.x, c.x);
        EXPECT_EQ(blob.vx, c.vx);
        EXPECT_EQ(blob.y, 200.0f);
        EXPECT_EQ(blob.vy, 0.0f);
    }
    // Each Lure in range pulls on its own.
    for (Bomb& b : bombs) b.active = 0;
    Enemy& blob = Blob(100, 300.0f, 200.0f);
    BombAt(0, BombKind::Lure, 350.0f, 250.0f);
    BombAt(1, BombKind::Lure, 350.0f, 260.0f);
    UpdateMergeBlob(100);
    EXPECT_EQ(blob.x, 301.0f);
    EXPECT_EQ(blob.y, 201.0f);
}

TEST_F(GiantBossTest, TwoBlobsCloserThan16PixelsMergeInTheLowerSlotsStep)
{
    Boss(0, 320.0f, 240.0f, 0);
    enemies[0].active = 0;
    enemies[0].pending = 1;  // waiting: its blobs are no orphans
    Enemy& low = Blob(120, 200.0f, 300.0f);
    Enemy& high = Blob(140, 215.9f, 300.0f);
    UpdateEnemies();
    EXPECT_EQ(high.active, 0);
    EXPECT_EQ(high.dying, 0);
    EXPECT_EQ(low.active, 1);
    EXPECT_EQ(low.mass, 2);
    EXPECT_FLOAT_EQ(low.size, 22.627417f);
    // The lower blob still creeps 0.5 towards the one it absorbs, and the frame then moves it by
    // its new speed, 0.05 damped by 0.98, to about 200.549.
    EXPECT_EQ(low.x, static_cast<float>(200.5f + static_cast<float>(0.05 * 0.98)));
    // An absorbed blob leaves no orb and no burst.
    for (const LifeOrb& orb : lifeOrbs) EXPECT_EQ(orb.active, 0);
    for (const Particle& p : particles) EXPECT_EQ(p.active, 0);

    // Both limits are strict: a merge needs a gap under 16, a creep one under 120. These are
    // single steps without the frame's movement by speed, so the blob ends at 200.5 and not at
    // 200.549.
    struct {
        const char* label;
        float gap;
        float lowX;  // after the lower blob's step
    } const cases[] = {{"16 exactly: no merge, a creep", 16.0f, 200.5f},
                       {"119 apart: a creep", 119.0f, 200.5f},
                       {"120 apart: nothing", 120.0f, 200.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& a = Blob(120, 200.0f, 300.0f);
        Enemy& b = Blob(140, 200.0f + c.gap, 300.0f);
        UpdateMergeBlob(120);
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(a.mass, 1);
        EXPECT_EQ(a.x, c.lowX);
        EXPECT_EQ(a.vx, c.lowX > 200.0f ? static_cast<float>(0.0 + 0.05) : 0.0f);
    }
    // At 16 the higher blob, stepping next, finds the lower one 15.5 away: in that
    // frame it is the higher slot that absorbs.
    Enemy& a = Blob(120, 200.0f, 300.0f);
    Enemy& b = Blob(140, 216.0f, 300.0f);
    UpdateMergeBlob(120);
    UpdateMergeBlob(140);
    EXPECT_EQ(a.active, 0);
    EXPECT_EQ(b.mass, 2);
}

TEST_F(GiantBossTest, MassesAddAndSizesGrowAsTheRootOfTheMass)
{
    // Two pairs, then the pairs: the same as one by one.
    Blob(100, 100.0f, 100.0f, 2);
    Blob(101, 105.0f, 100.0f, 2);
    // Sizes join as the root of the sum of their squares, which keeps size at 16 times the root of
    // the mass. Two blobs of mass 2 have about 22.63 each, and the root of 512 + 512 is 32.
    enemies[100].size = enemies[101].size = sqrtf(16.0f * 16.0f + 16.0f * 16.0f);
    UpdateMergeBlob(100);
    EXPECT_EQ(enemies[100].mass, 4);
    EXPECT_FLOAT_EQ(enemies[100].size, 32.0f);

    Blob(100, 100.0f, 100.0f);
    Blob(101, 105.0f, 100.0f);
    Blob(102, 100.0f, 105.0f);
    Blob(103, 95.0f, 100.0f);
    // The neighbours are 5 pixels off and stay within 16 while the blob creeps by half pixels, so
    // one pass takes them all: its size goes 16, 22.63, 27.71, 32.
    UpdateMergeBlob(100);  // it takes all three in one step
    EXPECT_EQ(enemies[100].mass, 4);
    EXPECT_FLOAT_EQ(enemies[100].size, 32.0f);
    EXPECT_EQ(enemies[101].active + enemies[102].active + enemies[103].active, 0);
}

TEST_F(GiantBossTest, OnlyTheMergedBlobNearItHurtsTheBoss)
{
    Boss(0, 320.0f, 240.0f, 500);
    enemies[0].meshPressure = 900.0f;  // ignored by the giant
    Blob(100, 300.0f, 240.0f);
    Blob(101, 305.0f, 240.0f);
    Blob(102, 300.0f, 245.0f);
    Blob(103, 400.0f, 240.0f);  // 95 pixels off the others
    gameFrames = 1;
    int frames = 0;
    float lastHp = 30000.0f;
    bool merged = false;
    while (frames < 200) {
        ++frames;
        UpdateEnemies();
        // Set again between the update and the damage call, so that the pressure is present
        // whatever the update did to it.
        enemies[0].meshPressure = 900.0f;
        ApplyMeshDamage();
        const float hp = enemies[0].hp;
        merged = enemies[100].mass == 4;
        if (!merged) {
            ASSERT_EQ(hp, 30000.0f) << frames;
        } else {
            // The frame that completes the merge already costs 100: the update makes mass 4 and
            // ApplyMeshDamage sees it right after, so 30000 becomes 29900.
            ASSERT_EQ(hp, lastHp - 100.0f) << frames;
            break;
        }
        lastHp = hp;
    }
    ASSERT_TRUE(merged);
    EXPECT_GT(frames, 5);  // frames with a blob of mass 3 beside the boss came first
    EXPECT_EQ(enemies[103].active, 0);
    EXPECT_EQ(Active(EnemyKind::MergeBlob), 1);
    // A merged blob beyond 92 pixels does nothing.
    enemies[100].x = 320.0f;
    // Exactly 92 pixels from the boss: the limit itself is already out of reach.
    enemies[100].y = 240.0f + 92.0f;
    enemies[100].vx = enemies[100].vy = 0.0f;
    const float before = enemies[0].hp;
    ApplyMeshDamage();
    EXPECT_EQ(enemies[0].hp, before);
}

TEST_F(GiantBossTest, WhenTheBossIsGoneEveryBlobDiesInTheSameFrame)
{
    Boss(0, 320.0f, 240.0f, 500).active = 0;
    Blob(100, 60.0f, 50.0f);
    Blob(101, 60.0f, 430.0f);
    Blob(102, 580.0f, 50.0f, 2);
    gameFrames = 4;
    // The check for a missing boss runs in frames whose number divides by 5, so frame 4 changes
    // nothing and frame 5 kills the three blobs together, whatever their mass.
    ApplyMeshDamage();
    EXPECT_EQ(enemies[100].dying + enemies[101].dying + enemies[102].dying, 0);
    gameFrames = 5;
    ApplyMeshDamage();
    EXPECT_EQ(enemies[100].dying + enemies[101].dying + enemies[102].dying, 3);
    int orbs = 0;
    for (const LifeOrb& orb : lifeOrbs) orbs += orb.active;
    EXPECT_EQ(orbs, 3);
}

TEST_F(GiantBossTest, TwoBossRowsLayOutEightBlobsThatAllMayMerge)
{
    std::filesystem::create_directories("stage");
    // The row index is the slot, and the second number the delay: the bosses land in slots 0 and 2
    // with delays 0 and 20, with a waiting row between them.
    WriteFile("stage/stage_sta11.vsx", "3,\n15,0,320,240,\n0,5000,10,10,\n15,20,200,200,\n");
    for (Enemy& e : enemies) e.mass = 9;
    wave = 11;
    waveLoadRequest = 1;
    SeedGameRand(4);
    ASSERT_TRUE(LoadWave());
    EXPECT_EQ(GameRandDraws(), 0u);
    // A boss reserves 50 slots though it fills four, so the blocks start at 100 and 150 and the
    // cursor ends at 200.
    EXPECT_EQ(childCursor, 200);
    EXPECT_EQ(enemies[0].hp, 30000.0f);
    EXPECT_EQ(enemies[0].size, 192.0f);
    for (int block = 0; block < 2; ++block) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(block * 10 + i);
            const Enemy& b = enemies[100 + 50 * block + i];
            EXPECT_EQ(b.kind, EnemyKind::MergeBlob);
            EXPECT_EQ(b.pending, 1);
            EXPECT_EQ(b.mass, 1);
            EXPECT_EQ(b.leader, block == 0 ? 0 : 2);
            EXPECT_EQ(b.appearDelay, block == 0 ? 0 : 20);
        }
        EXPECT_EQ(enemies[104 + 50 * block].pending, 0);
    }
    EXPECT_EQ(enemies[1].mass, 9);  // not a blob: kept

    // Blobs of both bosses merge with each other, and mass 5 hurts neither boss.
    for (int frame = 0; frame < 20; ++frame) UpdateEnemies();
    ASSERT_EQ(enemies[150].active, 1);
    // Masses 4 and 1 stand 5 pixels apart and about 10 from the first boss, well inside 92, so
    // distance cannot be the reason that the boss keeps its hit points.
    Blob(100, 320.0f, 250.0f, 4).leader = 0;
    Blob(150, 325.0f, 250.0f).leader = 2;
    UpdateMergeBlob(100);
    EXPECT_EQ(enemies[100].mass, 5);
    EXPECT_EQ(enemies[150].active, 0);
    const float hp = enemies[0].hp;
    ApplyMeshDamage();
    // The blob has passed 4 and does no damage at 5, so the condition is mass 4 itself, not 4 or
    // more.
    EXPECT_EQ(enemies[0].hp, hp);
}

// The hold of the spawn point is formed in double, both ways, on velocities
// where a float sum would round otherwise.
TEST_F(GiantBossTest, TheHoldIsFormedInDoubleBothWays)
{
    const float v = -1.68f;
    ASSERT_NE(static_cast<float>(static_cast<double>(v) + 0.3), v + 0.3f);
    ASSERT_NE(static_cast<float>(static_cast<double>(v) - 0.3), v - 0.3f);
    Enemy& e = Boss(0, 320.0f, 240.0f, 101);
    e.x = 310.0f;  // left of its spot
    e.y = 250.0f;  // below it
    e.vx = v;
    e.vy = v;
    UpdateGiantBoss(0);
    EXPECT_EQ(e.vx, static_cast<float>(static_cast<double>(v) + 0.3));
    EXPECT_EQ(e.vy, static_cast<float>(static_cast<double>(v) - 0.3));
}

// The spiral's direction: the age times 11 in float, then degrees to radians
// with 3.14 in double; every even age of two cycles, compared exactly.
TEST_F(GiantBossTest, TheSpiralsDirectionIsTheAgeTimes11DegreesFormedInDouble)
{
    int differsInFloat = 0;
    for (int age = 102; age <= 900; age += 2) {
        SCOPED_TRACE(age);
        ClearAllShots();
        Enemy& e = Boss(0, 300.5f, 200.25f, age);
        e.hp = 20000.0f;
        UpdateGiantBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_GE(shots.size(), 1u);
        volatile float turned = static_cast<float>(age) * 11.0f;
        const float theta = static_cast<float>(static_cast<double>(turned) * 3.14 / 180.0);
        differsInFloat += theta != static_cast<float>(age) * 11.0f * 3.14f / 180.0f;
        EXPECT_EQ(shots[0].heading, theta);
        EXPECT_EQ(shots[0].x, 300.5f + cosf(theta) * 16.0f);
        EXPECT_EQ(shots[0].y, 200.25f + sinf(theta) * 16.0f);
        EXPECT_EQ(shots[0].vy, sinf(theta) * 3.0f);
    }
    EXPECT_GT(differsInFloat, 0);  // the ages include ones where float would differ
}

// Nine tenths is maxHp times 9, then divided by 10, in float: a boss of 3 hit
// points at most sprays below 2.7000000477 (not below 3 x 0.9f = 2.6999998).
TEST_F(GiantBossTest, NineTenthsIsTimesNineThenDividedByTen)
{
    const float hp = 3.0f * 0.9f;
    ASSERT_LT(hp, (3.0f * 9.0f) / 10.0f);
    Enemy& e = Boss(0, 320.0f, 240.0f, 102);
    e.maxHp = 3.0f;
    e.hp = hp;
    UpdateGiantBoss(0);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(GiantBossTest, BlobsFindEachOtherUpTo14400SquaredPixelsStrictly)
{
    struct {
        float gap;
        bool creeps;
    } const cases[] = {{119.997f, true}, {119.999f, true}, {120.0f, false}, {120.001f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        Enemy& a = Blob(120, 200.0f, 300.0f);
        Blob(140, 200.0f + c.gap, 300.0f);
        const float dx = (200.0f + c.gap) - 200.0f;
        if (c.creeps) {
            ASSERT_GE(dx * dx, 14399.0f);
        }
        UpdateMergeBlob(120);
        EXPECT_EQ(a.x, c.creeps ? 200.5f : 200.0f);
    }
}

// The creep's 0.05 of velocity is formed in double, on velocities where a float
// sum would round otherwise; both directions, both axes.
TEST_F(GiantBossTest, TheCreepsVelocityIsFormedInDouble)
{
    struct {
        float bombX, bombY;
        float v;
        double dx, dy;  // the signs of the change
    } const cases[] = {{250.0f, 150.0f, -0.04f, -1.0, -1.0}, {350.0f, 250.0f, 0.04f, 1.0, 1.0},
                       {250.0f, 250.0f, 0.04f, -1.0, 1.0},   {350.0f, 150.0f, -0.04f, 1.0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bombX);
        for (Bomb& b : bombs) b.active = 0;
        Enemy& blob = Blob(100, 300.0f, 200.0f);
        blob.vx = blob.vy = c.v;
        BombAt(2, BombKind::Lure, c.bombX, c.bombY);
        const float vx = static_cast<float>(static_cast<double>(c.v) + c.dx * 0.05);
        const float vy = static_cast<float>(static_cast<double>(c.v) + c.dy * 0.05);
        ASSERT_NE(vx, c.v + static_cast<float>(c.dx) * 0.05f);
        UpdateMergeBlob(100);
        EXPECT_EQ(blob.vx, vx);
        EXPECT_EQ(blob.vy, vy);
    }
}

}  // namespace
