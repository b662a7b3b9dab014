// The enemy frame through the play update, from a wave file: when a loaded enemy
// appears, how it fades in, when its behaviour begins, the walls, and the death
// burst that follows a mark by the mesh damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/Particles.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/MeshDamage.h"
#include "game/play/Play.h"
#include "game/state/GameRandom.h"
#include "luna/Luna.h"
#include "tests/game/support/WaveFixture.h"

namespace {

// Some tests here go through Request() and whole play frames. Others fill an enemy slot by hand
// and call UpdateEnemies() directly, which isolates a single step.
class EnemyFrameTest : public WaveFixture {
protected:
    void SetUp() override
    {
        WaveFixture::SetUp();
        // The sounds are function statics, so they are created once for the whole run, while the
        // global handles are assigned again before each test. The log is cleared last so that a
        // test counts only what its own frames play.
        static LSOUND puu21 = LunaSound::CreateFromPack("sound/sound_p.vsx", "puu21");
        static LSOUND power36 = LunaSound::CreateFromPack("sound/sound_p.vsx", "power36");
        sndPuu21 = puu21;
        sndPower36 = power36;
        LunaTest::ClearSoundLog();
    }

    // Wave 5 requested with the given file; frames are then run by Frame().
    void Request(const std::string& file)
    {
        WriteWave(5, file);
        wave = 5;
        // This only raises the request. The next UpdatePlay() acts on it, so the first Frame() is
        // both the load's frame and the enemies' first frame.
        waveLoadRequest = 1;
    }

    static void Frame()
    {
        UpdatePlay();
    }

    static int Plays(const char* name)
    {
        // Counts exact name matches since the last ClearSoundLog(); each comparison adds 0 or 1.
        int n = 0;
        for (int i = 0; i < LunaTest::SoundLogCount(); ++i) n += std::string(LunaTest::SoundLogEntry(i)) == name;
        return n;
    }

    static int ActiveParticles(int kind)
    {
        int n = 0;
        for (const Particle& p : particles) n += p.active == 1 && p.kind == kind;
        return n;
    }
};

// Delays 0 and 1 both appear in the load's own frame; n in the n-th frame.
TEST_F(EnemyFrameTest, AnEnemyAppearsInTheFrameItsDelayRunsOut)
{
    for (int delay : {0, 1, 2, 30}) {
        SCOPED_TRACE(delay);
        ResetGameState();
        scene = Scene::Play;
        sndPuu21 = LunaSound::CreateFromPack("sound/sound_p.vsx", "puu21");
        LunaTest::ClearSoundLog();
        // The first line gives the number of enemies. Each line after it holds kind, delay, x and
        // y.
        Request("1,\n0," + std::to_string(delay) + ",100,100,\n");
        // Delay 0 counts as 1, so the four delays appear in frames 1, 1, 2 and 30.
        const int expected = delay < 1 ? 1 : delay;
        for (int frame = 1; frame <= expected; ++frame) {
            Frame();
            if (frame < expected) {
                // With delay 30, frames 1 to 29 must leave the slot pending, inactive and silent.
                ASSERT_EQ(enemies[0].pending, 1) << frame;
                ASSERT_EQ(enemies[0].active, 0) << frame;
                ASSERT_EQ(Plays("puu21"), 0) << frame;
            }
        }
        EXPECT_EQ(enemies[0].pending, 0);
        EXPECT_EQ(enemies[0].active, 1);
        EXPECT_EQ(Plays("puu21"), 1);
        // It moved through the common tail in that same frame.
        EXPECT_EQ(enemies[0].alpha, 2);
        EXPECT_EQ(enemies[0].age, 1);
        Frame();
        // The sound belongs to the change from pending to active, so one more frame must not
        // repeat it.
        EXPECT_EQ(Plays("puu21"), 1);
    }
}

TEST_F(EnemyFrameTest, WithSoundOffNothingPlays)
{
    // SetUp has already given the sound a handle, so an empty log comes from this option alone.
    // The enemy must still appear.
    options.soundOff = 1;
    Request("1,\n0,0,100,100,\n");
    Frame();
    EXPECT_EQ(enemies[0].active, 1);
    EXPECT_EQ(LunaTest::SoundLogCount(), 0);
}

TEST_F(EnemyFrameTest, AnEnemyFadesInByTwoUpToItsHundredAndTwentyEighthFrame)
{
    Request("1,\n0,0,100,100,\n");
    // Alpha is twice the frame number, held at 255: frame 127 gives 254, and frame 128 would give
    // 256. Age has no such limit and goes on to 300.
    struct {
        int frame, alpha, age;
    } const checkpoints[] = {{1, 2, 1}, {2, 4, 2}, {64, 128, 64}, {127, 254, 127}, {128, 255, 128}, {300, 255, 300}};
    int frame = 0;
    for (const auto& c : checkpoints) {
        // The frame count carries over from one checkpoint to the next, so the rows must stay in
        // rising order; the last one runs only 172 more frames.
        while (frame < c.frame) {
            Frame();
            ++frame;
        }
        EXPECT_EQ(enemies[0].alpha, c.alpha) << "frame " << frame;
        EXPECT_EQ(enemies[0].age, c.age) << "frame " << frame;
    }
}

TEST_F(EnemyFrameTest, AWaveKindFirstActsInItsHundredAndSecondFrame)
{
    struct {
        int kind;
        bool draws;  // its first steps draw random numbers
    } const cases[] = {{EnemyKind::Wanderer, true}, {EnemyKind::Spinner, false}, {EnemyKind::Hopper, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetGameState();
        scene = Scene::Play;
        Request("1,\n" + std::to_string(c.kind) + ",0,300,300,\n");
        // Seeding also sets the draw count back to 0, so the counts below cover the load and every
        // frame after it.
        SeedGameRand(11);
        // With delay 0 the age equals the frame number. These frames end at age 101 with no push,
        // no movement and no draw.
        for (int frame = 1; frame <= 101; ++frame) Frame();
        EXPECT_EQ(enemies[0].vx, 0.0f);
        EXPECT_EQ(enemies[0].vy, 0.0f);
        EXPECT_EQ(enemies[0].x, 300.0f);
        EXPECT_EQ(GameRandDraws(), 0u);
        Frame();
        EXPECT_NE(enemies[0].vx, 0.0f) << "frame 102";
        EXPECT_EQ(GameRandDraws(), c.draws ? 1u : 0u);
    }
}

TEST_F(EnemyFrameTest, DragThenMotionThenTheWalls)
{
    // Drag comes first: 10 becomes 9.8, 620 becomes 629.8, and the wall puts it back to 624 and
    // stops vx. The walls are 16 and 624 on x, 16 and 464 on y. Only the axis that hits loses its
    // speed, as the fifth row shows. The products are taken in double and then narrowed, so that
    // exact comparison holds.
    struct {
        float x, y, vx, vy;
        float endX, endY, endVx, endVy;
    } const cases[] = {
        {100.0f, 100.0f, 1.1f, -2.5f, 100.0f + static_cast<float>(1.1f * 0.98), 100.0f + static_cast<float>(-2.5f * 0.98),
         static_cast<float>(1.1f * 0.98), static_cast<float>(-2.5f * 0.98)},
        {620.0f, 240.0f, 10.0f, 0.0f, 624.0f, 240.0f, 0.0f, 0.0f},    // pushed past x 624
        {20.0f, 240.0f, -10.0f, 0.0f, 16.0f, 240.0f, 0.0f, 0.0f},     // past x 16
        {300.0f, 470.0f, 0.0f, 0.0f, 300.0f, 464.0f, 0.0f, 0.0f},     // placed below the field
        {300.0f, 10.0f, 3.0f, 1.0f, 300.0f + static_cast<float>(3.0f * 0.98), 16.0f, static_cast<float>(3.0f * 0.98), 0.0f},
        {624.0f, 16.0f, 0.0f, 0.0f, 624.0f, 16.0f, 0.0f, 0.0f},       // exactly on the walls: untouched
    };
    for (const auto& c : cases) {
        ResetGameState();
        Enemy& e = enemies[4];
        e.active = 1;
        e.kind = EnemyKind::Wanderer;
        e.age = 5;  // no behaviour yet
        e.x = c.x;
        e.y = c.y;
        e.vx = c.vx;
        e.vy = c.vy;
        UpdateEnemies();
        EXPECT_EQ(e.x, c.endX) << c.x << ", " << c.y;
        EXPECT_EQ(e.y, c.endY) << c.x << ", " << c.y;
        EXPECT_EQ(e.vx, c.endVx) << c.x << ", " << c.y;
        EXPECT_EQ(e.vy, c.endVy) << c.x << ", " << c.y;
    }
}

TEST_F(EnemyFrameTest, AnEnemyMarkedByTheMeshActsOnceMoreThenBursts)
{
    Request("2,\n0,0,610,200,\n0,0,100,100,\n");
    SeedGameRand(3);
    // Both enemies must be past age 101, so that each draws one random number per step in the
    // count below.
    for (int frame = 1; frame <= 150; ++frame) Frame();
    Enemy& e = enemies[0];
    e.hp = 50.0f;
    e.meshPressure = 200.0f;
    e.meshImpulseX = 40.0f;
    e.meshImpulseY = -20.0f;
    e.x = 610.0f;
    e.vx = 30.0f;  // flies past the wall in its last frame
    ApplyMeshDamage();
    // The mesh damage only marks the enemy and throws the debris. The slot stays active until the
    // next UpdateEnemies() gives it a last step and frees it.
    EXPECT_EQ(e.dying, 1);
    EXPECT_EQ(e.active, 1);
    const int debris = ActiveParticles(ParticleKind::Debris);
    EXPECT_EQ(debris, 6);

    // The log, the draw count and the age are taken after the damage, so the checks below measure
    // the one UpdateEnemies() call alone.
    LunaTest::ClearSoundLog();
    const uint64_t drawsBefore = GameRandDraws();
    const int ageBefore = e.age;
    UpdateEnemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.dying, 0);
    EXPECT_EQ(e.age, ageBefore + 1);
    // About 29 pixels of travel from 610 would end near 639. The wall acts before the burst, so
    // the sparks below start at 624.
    EXPECT_EQ(e.x, 624.0f);
    EXPECT_EQ(Plays("power36"), 1);
    EXPECT_EQ(ActiveParticles(ParticleKind::Spark), 100);
    // Both Wanderers stepped (one draw each), then 100 sparks of two draws each.
    EXPECT_EQ(GameRandDraws() - drawsBefore, 2u + 200u);
    for (const Particle& p : particles) {
        if (p.active != 1 || p.kind != ParticleKind::Spark) continue;
        ASSERT_EQ(p.x, 624.0f);
        ASSERT_EQ(p.y, e.y);
        ASSERT_EQ(p.alpha, 128.0f);
    }
    // The slot stays free for the rest of the wave.
    UpdateEnemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Plays("puu21"), 0);
}

TEST_F(EnemyFrameTest, TheDeathBurstTakesOnlyTheFreeParticleSlots)
{
    // Of 4000 slots only 50 stay free, fewer than the 100 sparks of a burst.
    for (int slot = 0; slot < 3950; ++slot) particles[slot].active = 1;
    particleCursor = 3950;
    Enemy& e = enemies[0];
    e.active = 1;
    e.kind = EnemyKind::Spinner;
    e.dying = 1;
    e.x = e.y = 200.0f;
    UpdateEnemies();
    int active = 0;
    for (const Particle& p : particles) active += p.active;
    EXPECT_EQ(active, 4000);
    // A burst cut short must not keep the enemy alive.
    EXPECT_EQ(e.active, 0);
}

// An enemy of a kind without a step, so only the common tail acts on it.
Enemy& Drifter(int slot, float x, float y, float vx, float vy)
{
    Enemy& e = enemies[slot];
    e = Enemy{};
    e.active = 1;
    e.kind = 99;
    e.age = 300;
    e.alpha = 255;
    e.x = x;
    e.y = y;
    e.vx = vx;
    e.vy = vy;
    return e;
}

// The drag's products formed in double, on velocities where a float product
// would round otherwise.
TEST_F(EnemyFrameTest, TheDragIsAProductInDouble)
{
    const float vx = 0.03f, vy = -0.06f;
    ASSERT_NE(static_cast<float>(static_cast<double>(vx) * 0.98), vx * 0.98f);
    ASSERT_NE(static_cast<float>(static_cast<double>(vy) * 0.98), vy * 0.98f);
    Enemy& e = Drifter(7, 300.0f, 200.0f, vx, vy);
    UpdateEnemies();
    EXPECT_EQ(e.vx, static_cast<float>(static_cast<double>(vx) * 0.98));
    EXPECT_EQ(e.vy, static_cast<float>(static_cast<double>(vy) * 0.98));
    EXPECT_EQ(e.x, 300.0f + e.vx);
    EXPECT_EQ(e.y, 200.0f + e.vy);
}

// Each wall on both sides of its edge: on the edge an enemy stays and keeps its
// velocity, past it it is put on the edge and stopped on that axis.
TEST_F(EnemyFrameTest, EachWallHoldsOnBothSidesOfItsEdge)
{
    struct {
        const char* label;
        float x, y;        // before the frame, at rest
        float xAfter, yAfter;
    } const cases[] = {
        {"left edge", 16.0f, 200.0f, 16.0f, 200.0f},     {"past the left edge", 15.5f, 200.0f, 16.0f, 200.0f},
        {"right edge", 624.0f, 200.0f, 624.0f, 200.0f},  {"past the right edge", 624.5f, 200.0f, 624.0f, 200.0f},
        {"top edge", 300.0f, 16.0f, 300.0f, 16.0f},      {"past the top edge", 300.0f, 15.5f, 300.0f, 16.0f},
        {"bottom edge", 300.0f, 464.0f, 300.0f, 464.0f}, {"past the bottom edge", 300.0f, 464.5f, 300.0f, 464.0f},
        {"inside the right edge", 623.5f, 463.5f, 623.5f, 463.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& e = Drifter(3, c.x, c.y, 0.0f, 0.0f);
        UpdateEnemies();
        EXPECT_EQ(e.x, c.xAfter);
        EXPECT_EQ(e.y, c.yAfter);
    }
    // Moving out: stopped on the axis it crossed only.
    Enemy& e = Drifter(3, 620.0f, 460.0f, 10.0f, 2.0f);
    UpdateEnemies();
    EXPECT_EQ(e.x, 624.0f);
    EXPECT_EQ(e.vx, 0.0f);
    EXPECT_EQ(e.y, 460.0f + e.vy);
    EXPECT_NE(e.vy, 0.0f);
    Enemy& f = Drifter(3, 20.0f, 20.0f, -1.0f, -10.0f);
    UpdateEnemies();
    EXPECT_EQ(f.x, 20.0f + f.vx);
    EXPECT_EQ(f.y, 16.0f);
    EXPECT_EQ(f.vy, 0.0f);
}

// The death burst is the particles' own burst of 100 sparks at speed divisor
// 100, with the enemy's impulse: spark for spark the same as made directly.
TEST_F(EnemyFrameTest, TheDeathBurstIsAHundredSparksWithTheEnemysImpulse)
{
    Enemy& e = Drifter(9, 250.0f, 180.0f, 0.0f, 0.0f);
    e.dying = 1;
    e.meshImpulseX = 1.5f;
    e.meshImpulseY = -2.25f;
    SeedGameRand(12);
    UpdateEnemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.dying, 0);
    EXPECT_EQ(e.age, 301);
    std::vector<Particle> made(particles, particles + kParticleSlots);
    for (Particle& p : particles) p = Particle{};
    particleCursor = 0;
    SeedGameRand(12);
    SpawnBurst(100, ParticleKind::Spark, 250.0f, 180.0f, 100, 1.5f, -2.25f);
    for (int i = 0; i < kParticleSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].active, particles[i].active);
        EXPECT_EQ(made[i].kind, particles[i].kind);
        EXPECT_EQ(made[i].x, particles[i].x);
        EXPECT_EQ(made[i].vx, particles[i].vx);
        EXPECT_EQ(made[i].vy, particles[i].vy);
    }
}

}  // namespace
