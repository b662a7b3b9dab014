// Particles: the free-slot cursor against a plain first-free scan, the burst's
// random draws, each kind's life (bounces and fading, rings, orb fragments) and
// the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "game/effects/Particles.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "tests/game/support/PlayScenario.h"

namespace {

using namespace PlayScenario;

// Each test starts and ends on a reset game state, because the particle table, its cursor, the
// camera and the head position are globals that would carry over from one test to the next.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    // The draw log is switched off and emptied here as well. A test that turned it on can stop
    // early at a failed ASSERT, and its records would otherwise reach the next test.
    void TearDown() override
    {
        LunaTest::SetDrawLog(false);
        LunaTest::ClearDrawLog();
        ResetGameState();
    }
};

// The table as a plain scan sees it.
struct PlainTable {
    // One flag per slot and no cursor, so what counts as free depends on nothing but the flags.
    std::vector<bool> busy = std::vector<bool>(kParticleSlots, false);

    // Returns the lowest free slot and marks it busy, or returns -1 and changes nothing when the
    // table is full. Searching from slot 0 on each call is slow but leaves no remembered position
    // that could go stale.
    int Take()
    {
        for (int slot = 0; slot < kParticleSlots; ++slot) {
            if (!busy[slot]) {
                busy[slot] = true;
                return slot;
            }
        }
        return -1;
    }
};

// Compares the whole table, so a slot wrongly freed or wrongly kept shows up even if no later take
// would reach it. A failed ASSERT_EQ leaves only this helper; the calling loop goes on with its
// next round.
void ExpectSameSlots(const PlainTable& plain)
{
    for (int slot = 0; slot < kParticleSlots; ++slot) {
        ASSERT_EQ(particles[slot].active == 1, plain.busy[slot]) << "slot " << slot;
    }
}

// Runs random takes, bursts, frees and clears on the real table and on the plain one in step,
// comparing the two after each of 400 rounds. A cursor that skipped a freed slot would return a
// higher number than the plain scan, or report a full table too early.
TEST_F(ParticlesTest, TheCursorTakesTheSlotsAPlainFirstFreeScanTakes)
{
    // Fixed seed: mt19937 gives the same numbers on each platform, and taking them with a plain
    // remainder instead of a distribution keeps a failing round repeatable.
    std::mt19937 rng(99);
    PlainTable plain;
    SeedGameRand(5);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        switch (rng() % 5) {
        case 0: {  // single slots, as the rings and orb fragments take them
            const int n = static_cast<int>(rng() % 300);
            for (int i = 0; i < n; ++i) {
                // The test sets only kind and age afterwards, so the take itself has to mark the
                // slot active for the comparison at the end of the round to hold. On a full table
                // both sides must give -1.
                const int slot = TakeParticleSlot();
                ASSERT_EQ(slot, plain.Take());
                if (slot >= 0) {
                    particles[slot].kind = ParticleKind::Ring;
                    particles[slot].age = 0;
                }
            }
            break;
        }
        case 1:
        case 2: {  // bursts, sometimes into a full table
            const int n = static_cast<int>(rng() % 700);
            SpawnBurst(n, ParticleKind::Spark, 320.0f, 240.0f, 100, 0.0f, 0.0f);
            // Once the plain table is full, the surplus calls return -1 without effect, just as
            // the burst drops the particles it has no slot for.
            for (int i = 0; i < n; ++i) plain.Take();
            break;
        }
        case 3: {  // an update that frees a random choice of slots of every kind
            // The choice is noted before the update runs, since afterwards a slot freed just now
            // looks like one that was empty all along.
            std::vector<bool> frees(kParticleSlots, false);
            for (int slot = 0; slot < kParticleSlots; ++slot) {
                Particle& p = particles[slot];
                if (p.active != 1) continue;
                const bool expire = rng() % 3 == 0;
                frees[slot] = expire;
                switch (rng() % 3) {
                case 0:
                    p.kind = ParticleKind::Flake;
                    // An age of 64 is the end of a flake's life, so the next update frees it; age
                    // 0 keeps it well clear of that.
                    p.age = expire ? 64 : 0;
                    break;
                case 1:
                    p.kind = ParticleKind::Ring;
                    // A ring goes in the update it enters with age 16.
                    p.age = expire ? 16 : 0;
                    break;
                default:
                    p.kind = ParticleKind::OrbPickup;
                    // A fragment loses 4 of its size per update and is freed below 0: 3 becomes -1
                    // and goes, 100 becomes 96 and stays.
                    p.size = expire ? 3.0f : 100.0f;
                    break;
                }
            }
            UpdateParticles();
            for (int slot = 0; slot < kParticleSlots; ++slot) {
                if (frees[slot]) plain.busy[slot] = false;
            }
            break;
        }
        default:
            // Clears in about one round of fifty, so the table has time to fill in between. The
            // cursor must go back to the start with the clear, or the next take would not give
            // slot 0. The other rounds here change nothing.
            if (rng() % 10 == 0) {
                ClearParticles();
                plain.busy.assign(kParticleSlots, false);
            }
            break;
        }
        ExpectSameSlots(plain);
    }
}

// A burst checked against the bursts a plain scan would give: the same slots
// busy, and the same count of random draws (two for each particle made).
TEST_F(ParticlesTest, ABurstIntoANearlyFullTableFillsTheFreeSlotsAndDrawsOnlyForThem)
{
    // Fills the table by hand. The fields run active, kind, age, ring width, ring height, x, y,
    // vx, vy, angle, alpha, size.
    for (Particle& p : particles) p = Particle{1, ParticleKind::Spark, 0, 0, 0, 0, 0, 0, 0, 0, 128.0f, 0};
    // Writing the slots directly bypasses TakeParticleSlot, so the cursor has to be set to
    // "nothing free" to match the full table.
    particleCursor = kParticleSlots;
    // Frees through the update: three sparks at the end of their life.
    for (int slot : {12, 2000, 3999}) particles[slot].age = 64;
    // The other sparks enter with age 0 and survive. The update must also bring the cursor back to
    // slot 12, or the burst would find no room.
    UpdateParticles();
    SeedGameRand(3);
    SpawnBurst(10, ParticleKind::Debris, 50.0f, 60.0f, 50, 0.0f, 0.0f);
    // Ten were asked for, but three free slots at two draws each make 6. A draw for a particle
    // that was not made would shift the random numbers of whatever draws next.
    EXPECT_EQ(GameRandDraws(), 6u);
    for (int slot : {12, 2000, 3999}) {
        EXPECT_EQ(particles[slot].active, 1);
        EXPECT_EQ(particles[slot].kind, ParticleKind::Debris);
    }
    SpawnBurst(5, ParticleKind::Debris, 50.0f, 60.0f, 50, 0.0f, 0.0f);
    EXPECT_EQ(GameRandDraws(), 6u);  // nothing free: no draws
}

// Seeds the generator, makes a burst, then seeds it alike and repeats the draws by hand. Swapping
// the two draws would still give a plausible burst, but with other speeds and directions.
TEST_F(ParticlesTest, ABurstDrawsTheSpeedBeforeTheDirection)
{
    struct {
        // The divisor limits the speed draw; ix and iy are a velocity of which a twentieth is
        // taken off. For 12.5 and -40, vx loses 0.625 and vy gains 2.
        int divisor;
        float ix, iy;
    } const cases[] = {{100, 0.0f, 0.0f}, {50, 12.5f, -40.0f}, {100, -3.0f, 7.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divisor);
        ResetGameState();
        SeedGameRand(11);
        SpawnBurst(3, ParticleKind::Spark, 100.5f, 200.25f, c.divisor, c.ix, c.iy);
        EXPECT_EQ(GameRandDraws(), 6u);
        SeedGameRand(11);
        for (int i = 0; i < 3; ++i) {
            const int speedDraw = GameRand();
            const int directionDraw = GameRand();
            const float speed = static_cast<float>(static_cast<float>(speedDraw % c.divisor) / 10.0 + 3.0);
            // The constant has to be 3.1415 as written: a more exact pi would round to other
            // floats, and the comparisons below are exact.
            const float direction =
                static_cast<float>(static_cast<double>(static_cast<float>(directionDraw % 360)) * 3.1415 / 180.0);
            const Particle& p = particles[i];
            EXPECT_EQ(p.active, 1);
            EXPECT_EQ(p.kind, ParticleKind::Spark);
            EXPECT_EQ(p.age, 0);
            EXPECT_EQ(p.alpha, 128.0f);
            EXPECT_EQ(p.x, 100.5f);
            EXPECT_EQ(p.y, 200.25f);
            EXPECT_EQ(p.angle, direction);
            EXPECT_EQ(p.vx, static_cast<float>(cosf(direction) * speed - c.ix / 20.0));
            EXPECT_EQ(p.vy, static_cast<float>(sinf(direction) * speed - c.iy / 20.0));
            EXPECT_GE(speed, 3.0f);
            // The largest remainders are 99 and 49, giving 9.9 + 3 = 12.9 and 4.9 + 3 = 7.9.
            EXPECT_LE(speed, c.divisor == 100 ? 12.9f : 7.9f);
        }
    }
}

// Goes through whole game frames instead of calling UpdateParticles directly, so it also shows
// that a play frame updates the particles exactly once.
TEST_F(ParticlesTest, BouncingKindsFadeOutAndAreFreedInTheir65thPlayUpdate)
{
    for (int kind : {ParticleKind::Spark, ParticleKind::Flake, ParticleKind::Debris, ParticleKind::Glint,
                     ParticleKind::OrbShard}) {
        SCOPED_TRACE(kind);
        StartGame();
        Frame();
        // Made after the first frame, so that the next Frame() is the particles' first update. The
        // 20 land in slots 0 to 19, and slot 19 stands for the burst inside the loop.
        SpawnBurst(20, kind, 320.0f, 240.0f, 100, 0.0f, 0.0f);
        for (int update = 1; update <= 64; ++update) {
            Frame();
            ASSERT_EQ(particles[19].active, 1) << update;
            // 128 less 2 per update reaches 0 at update 64, yet the slot stays taken for that
            // frame; age frees it, not alpha.
            EXPECT_EQ(particles[19].alpha, update >= 64 ? 0.0f : 128.0f - 2.0f * update);
        }
        // The 65th update enters with age 64 and frees the particle.
        Frame();
        for (int i = 0; i < 20; ++i) EXPECT_EQ(particles[i].active, 0);
    }
}

TEST_F(ParticlesTest, ABouncingParticleMovesSlowsFacesItsMotionAndBouncesOffTheField)
{
    struct {
        const char* label;
        float x, y, vx, vy;
        float wantX, wantY;
        bool flipX, flipY;
    } const cases[] = {
        {"open", 300.0f, 200.0f, 3.0f, -4.0f, 303.0f, 196.0f, false, false},
        // Speeds whose slow-down rounds otherwise in float.
        {"open, a double product", 300.0f, 200.0f, 2.75f, -5.5f, 302.75f, 194.5f, false, false},
        {"right, on the way to the line", 630.0f, 200.0f, 1.5f, 0.0f, 631.5f, 200.0f, false, false},
        {"bottom, on the way to the line", 300.0f, 470.0f, 0.0f, 1.5f, 300.0f, 471.5f, false, false},
        {"left", 9.0f, 200.0f, -5.0f, 1.0f, 8.0f, 201.0f, true, false},
        {"right", 630.0f, 200.0f, 5.0f, 0.0f, 632.0f, 200.0f, true, false},
        {"top and left", 10.0f, 10.0f, -5.0f, -5.0f, 8.0f, 8.0f, true, true},
        {"far below, brought onto the edge line", 300.0f, 900.0f, 1.0f, 2.0f, 301.0f, 472.0f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        particles[0] = Particle{1, ParticleKind::Spark, 0, 0, 0, c.x, c.y, c.vx, c.vy, 0.0f, 1.0f, 0.0f};
        UpdateParticles();
        const float vx = static_cast<float>(0.98 * static_cast<double>(c.vx));
        const float vy = static_cast<float>(0.98 * static_cast<double>(c.vy));
        const Particle& p = particles[0];
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
        // The reversed speed is the slowed one, not the one it arrived with.
        EXPECT_EQ(p.vx, c.flipX ? 0.0f - vx : vx);
        EXPECT_EQ(p.vy, c.flipY ? 0.0f - vy : vy);
        // Picks out the row meant for double arithmetic and makes sure its speeds really tell the
        // two apart; otherwise the row would pass with a float product too.
        if (c.vx == 2.75f) {
            ASSERT_NE(vx, 0.98f * c.vx);
            ASSERT_NE(vy, 0.98f * c.vy);
        }
        EXPECT_EQ(p.angle, atan2f(vy, vx));  // the new velocity before any bounce
        EXPECT_EQ(p.alpha, 0.0f);            // 1 - 2, not below 0
        EXPECT_EQ(p.age, 1);
    }
}

// The ring is invisible from update 8 on, when 128 - 8 * 16 reaches 0, but keeps growing and
// holding its slot until age 16 frees it. Its speed of 3 is there to show that rings ignore
// velocity.
TEST_F(ParticlesTest, ARingGrows16ASideAndFades16AFrameAndIsFreedInIts17thUpdate)
{
    particles[0] = Particle{1, ParticleKind::Ring, 0, 0, 0, 100.0f, 50.0f, 3.0f, 3.0f, 0.0f, 128.0f, 0.0f};
    for (int update = 1; update <= 16; ++update) {
        UpdateParticles();
        const Particle& p = particles[0];
        ASSERT_EQ(p.active, 1);
        EXPECT_EQ(p.ringWidth, 16 * update);
        EXPECT_EQ(p.ringHeight, 16 * update);
        EXPECT_EQ(p.alpha, update >= 8 ? 0.0f : 128.0f - 16.0f * update);
        EXPECT_EQ(p.x, 100.0f);  // rings do not move
    }
    UpdateParticles();
    EXPECT_EQ(particles[0].active, 0);
}

TEST_F(ParticlesTest, AnOrbFragmentHomesOnTheHeadAndShrinksAway)
{
    // The head is level with the fragment and to its right, so only x is pulled. The move comes
    // first, with the old speed: 100 + 1 = 101. Then vx becomes (1 + 0.3) * 0.98, about 1.274.
    playerBody[0].x = 200.0f;
    playerBody[0].y = 100.0f;
    particles[0] = Particle{1, ParticleKind::OrbPickup, 0, 0, 0, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 255.0f, 16.0f};
    UpdateParticles();
    const Particle& p = particles[0];
    EXPECT_EQ(p.x, 101.0f);
    EXPECT_EQ(p.y, 100.0f);
    EXPECT_EQ(p.vx, static_cast<float>(static_cast<double>(static_cast<float>(1.0 + 0.3)) * 0.98));
    EXPECT_EQ(p.vy, 0.0f);  // level with the head: no change
    EXPECT_EQ(p.size, 12.0f);
    EXPECT_EQ(p.alpha, 255.0f);
    EXPECT_EQ(p.age, 1);
    // The size goes 16, 12, 8, 4, 0. At exactly 0 the fragment is still active, because only a
    // size below 0 frees it.
    for (int update = 2; update <= 4; ++update) {
        UpdateParticles();
        ASSERT_EQ(p.active, 1) << update;
    }
    EXPECT_EQ(p.size, 0.0f);
    UpdateParticles();  // the 5th update takes it below 0
    EXPECT_EQ(p.active, 0);
}

// The fragment's pull and slow-down are formed in double: from -0.375 a float sum
// and product would round to other floats.
TEST_F(ParticlesTest, AnOrbFragmentsPullAndSlowDownAreFormedInDouble)
{
    struct {
        const char* label;
        float headX, headY;
    } const cases[] = {{"head right and below", 200.0f, 200.0f}, {"head left and above", 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        playerBody[0].x = c.headX;
        playerBody[0].y = c.headY;
        // The speed points away from the head, so the pull cancels most of it: -0.375 + 0.3 =
        // -0.075. In so small a result the rounding error of a float 0.3 becomes visible.
        const float v = c.headX > 100.0f ? -0.375f : 0.375f;
        particles[0] = Particle{1, ParticleKind::OrbPickup, 0, 0, 0, 100.0f, 100.0f, v, v, 0.0f, 255.0f, 16.0f};
        UpdateParticles();
        const double step = c.headX > 100.0f ? 0.3 : -0.3;
        const float pulled = static_cast<float>(static_cast<double>(v) + step);
        const float slowed = static_cast<float>(static_cast<double>(pulled) * 0.98);
        // These two guards keep the test meaningful: if float arithmetic gave the same values, the
        // checks below could not tell which was used.
        ASSERT_NE(pulled, v + static_cast<float>(step));
        ASSERT_NE(slowed, pulled * 0.98f);
        EXPECT_EQ(particles[0].vx, slowed);
        EXPECT_EQ(particles[0].vy, slowed);
    }
}

// A burst's velocity is formed in double. The seed is the first whose draws give
// a velocity that float arithmetic would round otherwise. (For the speed itself,
// draw / 10 + 3, float and double agree on every draw below 100.)
TEST_F(ParticlesTest, ABurstsVelocityIsFormedInDouble)
{
    const float ix = 7.0f, iy = -3.0f;
    unsigned seed = 0;
    // Stops at the first seed that fits, with 0 meaning none found yet. The two draws sit in
    // separate statements to keep the order of speed, then direction.
    for (unsigned s = 1; s < 500 && seed == 0; ++s) {
        SeedGameRand(s);
        const float drawnSpeed = static_cast<float>(GameRand() % 100);
        const float direction =
            static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.1415 / 180.0);
        const float speed = static_cast<float>(drawnSpeed / 10.0 + 3.0);
        // Both sides share the float product; they differ only in whether ix / 20 and the
        // subtraction are done in double. Only x is searched, so it is the vx check below that is
        // sure to tell them apart.
        if (static_cast<float>(cosf(direction) * speed - ix / 20.0) != cosf(direction) * speed - ix / 20.0f) seed = s;
    }
    ASSERT_NE(seed, 0u);
    SeedGameRand(seed);
    SpawnBurst(1, ParticleKind::Spark, 320.0f, 240.0f, 100, ix, iy);
    // The burst has used up its two draws, so the generator is seeded again to repeat them.
    SeedGameRand(seed);
    const float speed = static_cast<float>(static_cast<float>(GameRand() % 100) / 10.0 + 3.0);
    const float direction =
        static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.1415 / 180.0);
    EXPECT_EQ(particles[0].vx, static_cast<float>(cosf(direction) * speed - ix / 20.0));
    EXPECT_EQ(particles[0].vy, static_cast<float>(sinf(direction) * speed - iy / 20.0));
}

TEST_F(ParticlesTest, AParticleOfAnUnknownKindStaysAsItIs)
{
    // Age 70 is past the end of life of the bouncing kinds and the rings, so a particle handled as
    // one of those by default would be freed here.
    particles[4] = Particle{1, 9, 70, 0, 0, 10.0f, 20.0f, 1.0f, 1.0f, 0.0f, 50.0f, 3.0f};
    const Particle before = particles[4];
    UpdateParticles();
    EXPECT_EQ(std::memcmp(&particles[4], &before, sizeof before), 0);
    // Slot 4 was written without moving the cursor, and the update must not move it either: the
    // first free slot is still 0.
    EXPECT_EQ(TakeParticleSlot(), 0);
}

// Draws one particle of each kind and checks its picture, place, turn, colour and blending against
// the single record in the draw log.
TEST_F(ParticlesTest, EachKindIsDrawnFromItsCellAddedOverTheWorld)
{
    NameAssets();
    cameraX = 10.0f;
    cameraY = -5.0f;
    struct {
        int kind;
        const char* entry;
        LunaRect src;
        // Flakes are cut from a 32-pixel cell but drawn 16 wide, so the drawn size cannot be
        // worked out from the source rectangle.
        int half;  // 0: the ring's or the orb piece's own half-extents
        bool turned;
        uint32_t argb;
    } const cases[] = {
        {ParticleKind::Spark, "effect", {0, 0, 16, 16}, 8, true, 0x64FFFFFFu},
        {ParticleKind::Ring, "systemgraphic", {320, 32, 448, 160}, 0, false, 0x64FFFFFFu},
        {ParticleKind::Flake, "nuvelta", {96, 32, 128, 64}, 8, true, 0x64FFFFFFu},
        {ParticleKind::Debris, "effect", {16, 0, 32, 16}, 8, true, 0x64FFFFFFu},
        {ParticleKind::Glint, "effect", {0, 16, 16, 32}, 8, true, 0x64FFFFFFu},
        {ParticleKind::OrbPickup, "nuvelta", {96, 0, 128, 32}, 0, false, 0xFFFFFFFFu},
        {ParticleKind::OrbShard, "nuvelta", {96, 0, 128, 32}, 0, false, 0x64FFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearParticles();
        // Alpha 100.9 is drawn as 100 (0x64).
        particles[2] = Particle{1, c.kind, 3, 40, 24, 300.5f, 200.25f, 0.0f, 0.0f, 0.9f, 100.9f, 12.5f};
        LunaTest::SetDrawLog(true);
        LunaTest::ClearDrawLog();
        DrawParticles();
        ASSERT_EQ(LunaTest::DrawLogCount(), 1);
        const LunaTest::DrawRecord& d = LunaTest::DrawLog()[0];
        EXPECT_STREQ(d.entry, c.entry);
        EXPECT_EQ(d.src.left, c.src.left);
        EXPECT_EQ(d.src.top, c.src.top);
        EXPECT_EQ(d.src.right, c.src.right);
        EXPECT_EQ(d.src.bottom, c.src.bottom);
        // The ring's width and height and the fragment's size count from the centre, so a size of
        // 12.5 covers about 25 pixels.
        const float hx = c.half != 0 ? c.half : c.kind == ParticleKind::Ring ? 40.0f : 12.5f;
        const float hy = c.half != 0 ? c.half : c.kind == ParticleKind::Ring ? 24.0f : 12.5f;
        // The camera is subtracted and the result cut to a whole pixel. For a spark, left is 300.5
        // - 8 - 10 = 282.5, drawn at 282, and top is 200.25 - 8 + 5 = 197.25, drawn at 197.
        EXPECT_EQ(d.dst.left, static_cast<int>(300.5f - hx - 10.0f));
        EXPECT_EQ(d.dst.top, static_cast<int>(200.25f - hy + 5.0f));
        EXPECT_EQ(d.dst.right, static_cast<int>(300.5f + hx - 10.0f));
        EXPECT_EQ(d.dst.bottom, static_cast<int>(200.25f + hy + 5.0f));
        // The angle in radians is turned into whole degrees with 3.14 and cut, not rounded: 162 /
        // 3.14 is about 51.6 and gives 51.
        const int degrees = static_cast<int>(static_cast<double>(0.9f * 180.0f) / 3.14);
        EXPECT_EQ(d.angle, c.turned ? LunaMath::DegToAngle(degrees) : 0);
        EXPECT_EQ(d.argb, c.argb);
        EXPECT_EQ(d.blend, BlendType::Add);
    }
}

}  // namespace
