// Mesh damage on hand-set pressures: the threshold, the debris count, hit points
// down to 0 and below, boss children, the GiantBoss's blob rule, orphaned
// children every fifth frame, and the life orb of every death.
#include <gtest/gtest.h>

#include <string>

#include "game/mesh/MeshDamage.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

// Puts enemies into the global table with pressures set by hand, runs ApplyMeshDamage once per
// simulated frame, and reads the outcome back from the enemy, particle and orb tables and the
// sound log. No mesh is stepped, so each number in the case tables follows from the damage rules
// alone. The tables are global, so looped cases reset them before placing enemies; otherwise
// debris, orbs or dying marks would carry over into the next count.
class MeshDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        // The static local loads the sound on the first SetUp and later tests reuse the handle. It
        // is assigned after the reset, so the reset cannot undo it.
        static LSOUND pi29 = LunaSound::CreateFromPack("sound/sound_p.vsx", "pi29");
        sndPi29 = pi29;
        LunaTest::ClearSoundLog();
        SeedGameRand(1);
    }
    void TearDown() override { ResetGameState(); }

    // Writes only these fields and leaves the rest of the slot as it was, so it relies on an
    // earlier reset. The reference points into the global table, which lets callers override a
    // field in the same statement.
    static Enemy& InPlay(int slot, int kind, float hp)
    {
        Enemy& e = enemies[slot];
        e.active = 1;
        e.kind = kind;
        e.hp = hp;
        e.x = 200.0f;
        e.y = 150.0f;
        e.vx = 1.5f;
        e.vy = -0.5f;
        return e;
    }

    static int Debris()
    {
        int n = 0;
        for (const Particle& p : particles) n += p.active == 1 && p.kind == ParticleKind::Debris;
        return n;
    }
    static int Orbs()
    {
        int n = 0;
        // Sums the flags themselves, so this is a count only while active is 0 or 1.
        for (const LifeOrb& o : lifeOrbs) n += o.active;
        return n;
    }
};

TEST_F(MeshDamageTest, PressureAbove100CostsAllOfItWithADebrisParticlePer30)
{
    // The hit costs the whole pressure, not the excess over 100, and the debris count is pressure
    // / 30 rounded down: 119.9 gives 3, 120 gives 4. However many particles appear, there is one
    // beep.
    struct {
        float pressure;
        float hpAfter;
        int debris;
        int beeps;
    } const cases[] = {
        {0.0f, 3000.0f, 0, 0},
        {100.0f, 3000.0f, 0, 0},  // exactly 100 does nothing
        {100.5f, 2899.5f, 3, 1},
        {119.9f, 3000.0f - 119.9f, 3, 1},
        {120.0f, 2880.0f, 4, 1},
        {2999.0f, 1.0f, 99, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        ResetGameState();
        sndPi29 = LunaSound::CreateFromPack("sound/sound_p.vsx", "pi29");
        LunaTest::ClearSoundLog();
        Enemy& e = InPlay(0, EnemyKind::Wanderer, 3000.0f);
        e.meshPressure = c.pressure;
        e.meshImpulseX = 60.0f;
        e.meshImpulseY = -20.0f;
        ApplyMeshDamage();
        EXPECT_EQ(e.hp, c.hpAfter);
        EXPECT_EQ(Debris(), c.debris);
        EXPECT_EQ(LunaTest::SoundLogCount(), c.beeps);
        EXPECT_EQ(e.dying, 0);
        EXPECT_EQ(Orbs(), 0);
        for (const Particle& p : particles) {
            if (p.active != 1) continue;
            ASSERT_EQ(p.x, 200.0f);
            ASSERT_EQ(p.y, 150.0f);
            ASSERT_EQ(p.alpha, 128.0f);
            // Speeds 3.0 to 7.9, thrown back against the push by a twentieth of it.
            const float sx = p.vx + 3.0f, sy = p.vy - 1.0f;
            // The impulse of 60, -20 adds -3, +1 to each velocity; sx and sy take that out again,
            // leaving the throw speed. The 0.05 on either side leaves room for rounding.
            ASSERT_LT(sx * sx + sy * sy, 7.95f * 7.95f);
            ASSERT_GT(sx * sx + sy * sy, 2.95f * 2.95f);
        }
    }
}

TEST_F(MeshDamageTest, AnEnemyDiesBelowZeroAndDropsOneOrbWhereItWas)
{
    // Death is tested even when no damage was dealt: -1 dies at pressure 0. 100.5 - 100.5 is
    // exactly 0 and survives, while 100 - 100.5 = -0.5 dies.
    struct {
        float hp, pressure;
        bool dies;
    } const cases[] = {
        {100.5f, 100.5f, false},  // exactly 0 lives on
        {100.0f, 100.5f, true},
        {-1.0f, 0.0f, true},      // already below 0 from an earlier hit
        {0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        ResetGameState();
        Enemy& e = InPlay(3, EnemyKind::Spinner, c.hp);
        e.meshPressure = c.pressure;
        ApplyMeshDamage();
        EXPECT_EQ(e.dying, c.dies ? 1 : 0);
        EXPECT_EQ(e.active, 1);  // the enemy frame frees it next frame
        EXPECT_EQ(Orbs(), c.dies ? 1 : 0);
        if (c.dies) {
            const LifeOrb& orb = lifeOrbs[0];
            EXPECT_EQ(orb.value, 1);
            EXPECT_EQ(orb.size, 16.0f);
            EXPECT_EQ(orb.x, 200.0f);
            EXPECT_EQ(orb.y, 150.0f);
            EXPECT_EQ(orb.vx, 1.5f);
            EXPECT_EQ(orb.vy, -0.5f);
        }
    }
}

TEST_F(MeshDamageTest, SeveralDeathsFillTheLowestFreeOrbSlotsInEnemyOrder)
{
    // Slots 0 and 2 are taken, leaving 1, 3 and 4 as the lowest free ones.
    lifeOrbs[0].active = 1;
    lifeOrbs[2].active = 1;
    // Enemies are placed in the order 10, 4, 20 to show that slot order decides, not placing
    // order. Each x equals the slot number, so an orb's x tells which enemy dropped it.
    InPlay(10, EnemyKind::Wanderer, -1.0f).x = 10.0f;
    InPlay(4, EnemyKind::Wanderer, -1.0f).x = 4.0f;
    InPlay(20, EnemyKind::Wanderer, -1.0f).x = 20.0f;
    ApplyMeshDamage();
    EXPECT_EQ(lifeOrbs[1].x, 4.0f);
    EXPECT_EQ(lifeOrbs[3].x, 10.0f);
    EXPECT_EQ(lifeOrbs[4].x, 20.0f);

    // With every orb slot busy the death still counts, without an orb.
    for (LifeOrb& o : lifeOrbs) o.active = 1;
    // A fresh slot, because the enemies in 4, 10 and 20 are already dying from the first call.
    Enemy& e = InPlay(30, EnemyKind::Wanderer, -1.0f);
    ApplyMeshDamage();
    EXPECT_EQ(e.dying, 1);
}

TEST_F(MeshDamageTest, AFullParticleTableDropsTheDebrisButNotTheDamage)
{
    for (Particle& p : particles) p.active = 1;
    particleCursor = kParticleSlots;
    Enemy& e = InPlay(0, EnemyKind::Hopper, 3000.0f);
    // 600 would be worth 20 particles. With no slot free, the hit points and the beep must still
    // change as usual, and no random number may be drawn.
    e.meshPressure = 600.0f;
    ApplyMeshDamage();
    EXPECT_EQ(e.hp, 2400.0f);
    EXPECT_EQ(LunaTest::SoundLogCount(), 1);
    EXPECT_EQ(GameRandDraws(), 0u);
}

TEST_F(MeshDamageTest, BossChildrenTakeNoDamageAndDieWhenTheChainAheadIsGone)
{
    // The orphan check runs when gameFrames is a multiple of 5, 0 included. A ring's head also
    // needs its boss, while a later link looks only at its leader. A leader slot outside the table
    // counts as gone, so it must be range-checked before it is used as an index.
    struct {
        const char* label;
        int frames;          // gameFrames
        int leader;          // slot of the leader
        bool leaderInPlay;
        int ringHead;
        bool parentInPlay;
        bool dies;
    } const cases[] = {
        {"leader in play", 10, 5, true, 0, true, false},
        {"leader gone, a fifth frame", 10, 5, false, 0, true, true},
        {"leader gone, between fifth frames", 11, 5, false, 0, true, false},
        {"leader gone at frame 0", 0, 5, false, 0, true, true},
        {"a ring's head whose boss is gone", 15, 5, true, 1, false, true},
        {"a ring's later link whose boss is gone", 15, 5, true, 0, false, false},
        {"a leader slot outside the table", 20, 300, true, 0, true, true},
        {"a negative leader slot", 20, -1, true, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        LunaTest::ClearSoundLog();
        sndPi29 = LunaSound::CreateFromPack("sound/sound_p.vsx", "pi29");
        gameFrames = c.frames;
        InPlay(0, EnemyKind::RingBoss, 30000.0f).active = c.parentInPlay ? 1 : 0;
        InPlay(5, EnemyKind::RingLink, 0.0f).active = c.leaderInPlay ? 1 : 0;
        // Slot 5 is itself a child of slot 0, making the chain 100 to 5 to 0.
        enemies[5].isChild = 1;
        enemies[5].leader = 0;
        enemies[5].parent = 0;
        Enemy& child = InPlay(100, EnemyKind::RingLink, 0.0f);
        child.isChild = 1;
        child.leader = c.leader;
        child.parent = 0;
        child.isRingHead = c.ringHead;
        // Far above the threshold, so any damage would show in hp. With hp at 0, which is not
        // below 0, a death can come only from the orphan check.
        child.meshPressure = 5000.0f;
        ApplyMeshDamage();
        EXPECT_EQ(child.hp, 0.0f);
        EXPECT_EQ(LunaTest::SoundLogCount(), 0);
        EXPECT_EQ(child.dying, c.dies ? 1 : 0);
    }
}

TEST_F(MeshDamageTest, OnlyAFullyMergedBlobNearItHurtsTheGiantBoss)
{
    // Contact costs a flat 100 whatever the pressure, and the usual threshold of 100 does not
    // apply: 45 still hurts. Pressure only sets the debris, 1000 / 30 giving 33. The distance must
    // be below 92 and the mass 3 is too little.
    struct {
        const char* label;
        int mass;
        float distance;  // of the blob from the boss, along x
        float pressure;
        float hpAfter;
        int debris;
        int beeps;
    } const cases[] = {
        {"mesh pressure alone does nothing", 4, 500.0f, 1000.0f, 30000.0f, 0, 0},
        {"a merged blob close by", 4, 91.0f, 1000.0f, 29900.0f, 33, 1},
        {"exactly 92 pixels away", 4, 92.0f, 1000.0f, 30000.0f, 0, 0},
        {"pressure 45: one debris", 4, 10.0f, 45.0f, 29900.0f, 1, 1},
        {"pressure below 30: no debris, still the beep", 4, 10.0f, 29.0f, 29900.0f, 0, 1},
        {"three blobs merged are not enough", 3, 10.0f, 45.0f, 30000.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        LunaTest::ClearSoundLog();
        sndPi29 = LunaSound::CreateFromPack("sound/sound_p.vsx", "pi29");
        Enemy& boss = InPlay(0, EnemyKind::GiantBoss, 30000.0f);
        boss.meshPressure = c.pressure;
        Enemy& blob = InPlay(103, EnemyKind::MergeBlob, 0.0f);
        blob.isChild = 1;
        blob.leader = 0;
        blob.parent = 0;
        blob.mass = c.mass;
        blob.x = boss.x + c.distance;
        // Not a multiple of 5, so the orphan check stays out of these cases.
        gameFrames = 1;
        ApplyMeshDamage();
        EXPECT_EQ(boss.hp, c.hpAfter);
        EXPECT_EQ(Debris(), c.debris);
        EXPECT_EQ(LunaTest::SoundLogCount(), c.beeps);
    }

    // 300 frames of contact leave it at exactly 0; the 301st kills it.
    ResetGameState();
    Enemy& boss = InPlay(0, EnemyKind::GiantBoss, 30000.0f);
    // InPlay puts both at the same point, so the distance is 0 throughout.
    Enemy& blob = InPlay(150, EnemyKind::MergeBlob, 0.0f);
    blob.isChild = 1;
    blob.mass = 4;
    // No reset between calls, so the losses add up: 300 x 100 = 30000. Whole numbers of this size
    // are exact in a float, so hp can be compared with 0 directly.
    for (int frame = 0; frame < 300; ++frame) ApplyMeshDamage();
    EXPECT_EQ(boss.hp, 0.0f);
    EXPECT_EQ(boss.dying, 0);
    ApplyMeshDamage();
    EXPECT_EQ(boss.dying, 1);
}

}  // namespace
