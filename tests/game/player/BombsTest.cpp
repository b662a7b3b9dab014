// Bombs: which presses throw, into which slots and which way; the Blast's fuse and
// explosion, the Lure's ticks, flight and bounces, the rings, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/effects/Particles.h"
#include "game/player/Bombs.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "tests/game/support/PlayScenario.h"

namespace {

using namespace PlayScenario;

// Tests the bombs on two levels: whole frames run from a started game, and single calls of
// ThrowBomb, UpdateBombs or DrawBombs on slots filled by hand. A press puts a bomb into a free
// slot, each update then slows, moves and reflects it, and a Blast or a Lure also counts its timer
// up to its end at 200. Bombs, particles, input and the sound and draw logs are global, so a test
// resets or clears what it is about to measure. Whole frames also run the particle and mesh steps,
// which is why the same explosion shows other ring values there than after a lone UpdateBombs.
constexpr int A = InputSignal::ActionA;
constexpr int B = InputSignal::ActionB;

// Copies the logged names into strings of its own, so a result can be compared with a list.
std::vector<std::string> Sounds()
{
    std::vector<std::string> names;
    for (int i = 0; i < LunaTest::SoundLogCount(); ++i) names.emplace_back(LunaTest::SoundLogEntry(i));
    return names;
}

int ActiveBombs()
{
    int n = 0;
    for (const Bomb& b : bombs) n += b.active == 1;
    return n;
}

class BombsTest : public ::testing::Test {
protected:
    // Sounds logged before the test must not count in it.
    void SetUp() override { LunaTest::ClearSoundLog(); }
    void TearDown() override
    {
        LunaTest::ClearSoundLog();
        // Recording is switched on by single tests only; left on, it would run on into the tests
        // that follow.
        LunaTest::SetDrawLog(false);
        LunaTest::ClearDrawLog();
        ResetGameState();
    }

    // A game started and run until gameFrames is 6, when throws are allowed.
    static void StartAndWaitSixFrames()
    {
        StartGame();
        Frames(6);
        ASSERT_EQ(gameFrames, 6);
        // Cleared last, so the sounds a test reads begin with its own frames.
        LunaTest::ClearSoundLog();
    }
};

TEST_F(BombsTest, APressThrowsOnlyFromGameFrame6AndAnEarlierOneIsLost)
{
    for (int pressFrame = 1; pressFrame <= 8; ++pressFrame) {
        SCOPED_TRACE(pressFrame);
        StartGame();
        Frames(pressFrame - 1);
        // Read before the press frame runs, since this is the count the throw is judged by. With
        // pressFrame 7 six frames have passed, and the press is the first to throw.
        const int framesBefore = gameFrames;
        Frame({A});
        EXPECT_EQ(ActiveBombs(), framesBefore >= 6 ? 1 : 0) << "gameFrames " << framesBefore;
        // Held on into the frames that allow throws, it is no new press.
        Frame({A});
        // Two held frames are needed for the case of pressFrame 5: the press comes at count 4, and
        // only the second held frame reaches 6. A rule that looked at the held key alone would
        // throw there.
        Frame({A});
        EXPECT_EQ(ActiveBombs(), framesBefore >= 6 ? 1 : 0);
    }
}

TEST_F(BombsTest, AAndBInOneFrameFillTheTwoLowestFreeSlotsWithTwoThrowSounds)
{
    StartAndWaitSixFrames();
    bombs[0].active = 1;  // a bomb already in slot 0
    bombs[0].kind = 7;    // of a kind that only flies
    // A is served before B, so the Blast gets slot 1 and the Lure slot 2, while slot 0 stays with
    // its owner.
    Frame({A, B});
    EXPECT_EQ(bombs[1].active, 1);
    EXPECT_EQ(bombs[1].kind, BombKind::Blast);
    EXPECT_EQ(bombs[2].active, 1);
    EXPECT_EQ(bombs[2].kind, BombKind::Lure);
    EXPECT_EQ(bombs[3].active, 0);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"push13", "push13"}));
}

TEST_F(BombsTest, WithTenInFlightAPressDoesNothingAndIsSilent)
{
    StartAndWaitSixFrames();
    // Ten rounds of two frames make 20 updates at most for the first bomb, far from its end at
    // 200, so all ten are still in flight afterwards.
    for (int i = 0; i < 10; ++i) {
        Frame({i % 2 == 0 ? A : B});
        Frame();
    }
    EXPECT_EQ(ActiveBombs(), 10);
    LunaTest::ClearSoundLog();
    Frame({A, B});
    EXPECT_EQ(ActiveBombs(), 10);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BombsTest, NoSoundWhenSoundEffectsAreOff)
{
    StartAndWaitSixFrames();
    options.soundOff = 1;
    Frame({A});
    // The option silences the throw but does not prevent it.
    EXPECT_EQ(ActiveBombs(), 1);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BombsTest, ABombLeavesTheHeadAlongItsHeadingAt30)
{
    struct {
        float angle;
    } const cases[] = {{0.0f}, {1.0f}, {-2.5f}, {3.14f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        ResetGameState();
        // Set by hand to pass the rule on early presses without running any frames.
        gameFrames = 6;
        // The head has a velocity of its own, (3, -4), to show that it is not added to the bomb's:
        // only the heading counts. An angle of 1 gives about (16.2, 25.2).
        playerBody[0] = BodySegment{123.5f, 77.25f, 3.0f, -4.0f, c.angle};
        bombs[0].timer = 55;  // stale words of an earlier bomb
        bombs[0].state = 1;
        Hold({A});
        // Called alone, with no update after it, so the bomb is still exactly at the head and its
        // timer at 0.
        ThrowBomb();
        const Bomb& b = bombs[0];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.kind, BombKind::Blast);
        // Both words must be written anew: a timer left at 55 would cut the fuse short.
        EXPECT_EQ(b.timer, 0);
        EXPECT_EQ(b.state, 0);
        EXPECT_EQ(b.x, 123.5f);
        EXPECT_EQ(b.y, 77.25f);
        EXPECT_EQ(b.vx, cosf(c.angle) * 30.0f);
        EXPECT_EQ(b.vy, sinf(c.angle) * 30.0f);
    }
}

TEST_F(BombsTest, ABlastExplodesInIts200thUpdateAndIsGoneAfterIts201st)
{
    StartAndWaitSixFrames();
    Frame({A});  // the throw frame is the bomb's first update
    ASSERT_EQ(bombs[0].timer, 1);
    // Brings the timer to 199, one update before the explosion.
    for (int update = 2; update <= 199; ++update) Frame();
    EXPECT_EQ(bombs[0].state, 0);
    EXPECT_EQ(bombs[0].timer, 199);
    LunaTest::ClearSoundLog();

    Frame();
    EXPECT_EQ(bombs[0].active, 1);
    EXPECT_EQ(bombs[0].state, 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"bosu33"}));
    int rings = 0;
    for (const Particle& p : particles) {
        if (p.active != 1 || p.kind != ParticleKind::Ring) continue;
        ++rings;
        // Made at the bomb, then grown and faded once by this frame's particle step.
        EXPECT_EQ(p.x, bombs[0].x);
        EXPECT_EQ(p.y, bombs[0].y);
        // Rings are made with size 0 and alpha 128, as the test of the nearly full table shows;
        // one particle step adds 16 to the size and takes 16 from the alpha.
        EXPECT_EQ(p.ringWidth, 16);
        EXPECT_EQ(p.ringHeight, 16);
        EXPECT_EQ(p.alpha, 112.0f);
    }
    EXPECT_EQ(rings, 100);
    // Still drawn in the frame of its explosion.
    LunaTest::SetDrawLog(true);
    LunaTest::ClearDrawLog();
    DrawBombs();
    EXPECT_EQ(LunaTest::DrawLogCount(), 1);

    // The speed after 200 slow-downs is still about 4, so one more move shows clearly in x.
    const float x = bombs[0].x;
    Frame();
    EXPECT_EQ(bombs[0].active, 0);
    EXPECT_NE(bombs[0].x, x);  // it moved once more before it was freed
    // The update that frees the bomb still counts, from 200 to 201.
    EXPECT_EQ(bombs[0].timer, 201);
    LunaTest::ClearDrawLog();
    DrawBombs();
    EXPECT_EQ(LunaTest::DrawLogCount(), 0);
}

TEST_F(BombsTest, ALureTicksSixTimesAndIsGoneAfterIts201stUpdate)
{
    StartAndWaitSixFrames();
    Frame({B});
    std::vector<int> ticks;
    for (int update = 1; update <= 201; ++update) {
        // The throw frame was already update 1, so the first pass only looks at its sounds.
        if (update > 1) Frame();
        for (const std::string& s : Sounds()) {
            if (s == "power35") ticks.push_back(bombs[0].timer);
        }
        // Cleared after each update, so a tick is noted once, with the timer of its own update.
        LunaTest::ClearSoundLog();
        if (update <= 200) {
            EXPECT_EQ(bombs[0].active, 1) << update;
            // State 1 marks the last update in flight; the next one frees the slot.
            EXPECT_EQ(bombs[0].state, update == 200 ? 1 : 0) << update;
        }
    }
    // A tick falls on each multiple of 30; the next would be 210, after the Lure has gone.
    EXPECT_EQ(ticks, (std::vector<int>{30, 60, 90, 120, 150, 180}));
    EXPECT_EQ(bombs[0].active, 0);
    EXPECT_EQ(particles[0].active, 0);  // a Lure leaves no rings
}

TEST_F(BombsTest, FlightSlowsBy099AndTheWallsReflect)
{
    // The slow-down comes before the move, so a speed of 10 moves the bomb by 9.9. From 620 that
    // gives 629.9, beyond 624, and the bomb is put back on 624 with vx turned. The corner case
    // does this on both axes in one update.
    struct {
        const char* label;
        float x, y, vx, vy;
        float wantX, wantY;
        bool flipX, flipY;
    } const cases[] = {
        {"open field", 300.0f, 200.0f, 10.0f, -5.0f, 300.0f + 9.9f, 200.0f - 4.95f, false, false},
        {"left", 20.0f, 200.0f, -10.0f, 0.0f, 16.0f, 200.0f, true, false},
        {"right", 620.0f, 200.0f, 10.0f, 0.0f, 624.0f, 200.0f, true, false},
        {"top", 300.0f, 18.0f, 0.0f, -10.0f, 300.0f, 16.0f, false, true},
        {"bottom corner", 620.0f, 460.0f, 10.0f, 10.0f, 624.0f, 464.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        // A Lure at timer 10 neither ticks nor ends in this update, which leaves the flight alone
        // to be tested.
        bombs[0] = Bomb{1, BombKind::Lure, 10, 0, c.x, c.y, c.vx, c.vy};
        UpdateBombs();
        const float vx = static_cast<float>(static_cast<double>(c.vx) * 0.99);
        const float vy = static_cast<float>(static_cast<double>(c.vy) * 0.99);
        // Compared with a small tolerance, because the wanted positions are formed from rounded
        // decimals; the speeds below must match exactly.
        EXPECT_FLOAT_EQ(bombs[0].x, c.wantX);
        EXPECT_FLOAT_EQ(bombs[0].y, c.wantY);
        EXPECT_EQ(bombs[0].vx, c.flipX ? 0.0f - vx : vx);
        EXPECT_EQ(bombs[0].vy, c.flipY ? 0.0f - vy : vy);
        EXPECT_EQ(bombs[0].timer, 11);
    }
}

// The slow-down is formed in double: at these speeds a float product rounds to
// another float, so a flight in float leaves the bomb elsewhere.
TEST_F(BombsTest, TheSlowDownIsFormedInDouble)
{
    struct {
        float vx, vy;
    } const cases[] = {{7.0f, -14.0f}, {-33.0f, 1.75f}, {24.5f, 12.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        ResetGameState();
        bombs[0] = Bomb{1, BombKind::Lure, 10, 0, 320.0f, 240.0f, c.vx, c.vy};
        const float vx = static_cast<float>(static_cast<double>(c.vx) * 0.99);
        const float vy = static_cast<float>(static_cast<double>(c.vy) * 0.99);
        // These two guard the test itself: with a speed where both ways round alike, the checks
        // below would prove nothing.
        ASSERT_NE(vx, c.vx * 0.99f);
        ASSERT_NE(vy, c.vy * 0.99f);
        UpdateBombs();
        EXPECT_EQ(bombs[0].vx, vx);
        EXPECT_EQ(bombs[0].vy, vy);
        EXPECT_EQ(bombs[0].x, 320.0f + vx);
        EXPECT_EQ(bombs[0].y, 240.0f + vy);
    }
}

// Each wall reflects a bomb only once it is beyond the line: one that lands on
// the line or a little inside flies on unturned.
TEST_F(BombsTest, EachWallReflectsOnlyBeyondItsLine)
{
    // Starts lie a quarter pixel to either side of the turning point. From 16.25 the step of 0.495
    // ends at 15.755, beyond 16; from 16.75 it ends at 16.255, still inside.
    struct {
        const char* label;
        float x, y, vx, vy;  // vx, vy 0.5 or 0: after the slow-down 0.495
        bool flipX, flipY;
    } const cases[] = {
        {"left, beyond", 16.25f, 240.0f, -0.5f, 0.0f, true, false},
        {"left, inside", 16.75f, 240.0f, -0.5f, 0.0f, false, false},
        {"right, beyond", 623.75f, 240.0f, 0.5f, 0.0f, true, false},
        {"right, inside", 623.25f, 240.0f, 0.5f, 0.0f, false, false},
        {"top, beyond", 320.0f, 16.25f, 0.0f, -0.5f, false, true},
        {"top, inside", 320.0f, 16.75f, 0.0f, -0.5f, false, false},
        {"bottom, beyond", 320.0f, 463.75f, 0.0f, 0.5f, false, true},
        {"bottom, inside", 320.0f, 463.25f, 0.0f, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        bombs[0] = Bomb{1, BombKind::Lure, 10, 0, c.x, c.y, c.vx, c.vy};
        UpdateBombs();
        const float vx = static_cast<float>(static_cast<double>(c.vx) * 0.99);
        const float vy = static_cast<float>(static_cast<double>(c.vy) * 0.99);
        EXPECT_EQ(bombs[0].vx, c.flipX ? 0.0f - vx : vx);
        EXPECT_EQ(bombs[0].vy, c.flipY ? 0.0f - vy : vy);
        // A reflected bomb lies on the line itself, and the sign of its old speed tells which of
        // the two walls it met.
        if (c.flipX) EXPECT_EQ(bombs[0].x, c.vx < 0 ? 16.0f : 624.0f);
        else EXPECT_EQ(bombs[0].x, c.x + vx);
        if (c.flipY) EXPECT_EQ(bombs[0].y, c.vy < 0 ? 16.0f : 464.0f);
        else EXPECT_EQ(bombs[0].y, c.y + vy);
    }
}

TEST_F(BombsTest, ABombOfAnotherKindOnlyFliesAndBounces)
{
    ResetGameState();
    // At timer 199 a Blast would explode in its next update. This kind does not even count its
    // timer, so it stays at 199 through all ten.
    bombs[3] = Bomb{1, 5, 199, 0, 100.0f, 100.0f, 1.0f, 1.0f};
    for (int i = 0; i < 10; ++i) UpdateBombs();
    EXPECT_EQ(bombs[3].active, 1);
    EXPECT_EQ(bombs[3].timer, 199);
    EXPECT_EQ(bombs[3].state, 0);
    // Ten slowed steps from a speed of 1 add up to about 9.5.
    EXPECT_GT(bombs[3].x, 105.0f);
}

TEST_F(BombsTest, ExplosionRingsIntoANearlyFullTableFillTheFreeSlotsOnly)
{
    ResetGameState();
    NameAssets();
    for (Particle& p : particles) p.active = 1;
    particleCursor = kParticleSlots;
    // Room for three of the 100 rings, near the start, in the middle and near the end of the
    // table.
    const int freed[] = {7, 1999, 3998};
    for (int slot : freed) {
        particles[slot] = Particle{};
        particles[slot].size = 5.5f;  // a word the rings leave alone
    }
    particleCursor = 7;
    bombs[2] = Bomb{1, BombKind::Blast, 199, 0, 300.0f, 200.0f, 0.0f, 0.0f};
    UpdateBombs();
    for (int slot : freed) {
        EXPECT_EQ(particles[slot].active, 1);
        EXPECT_EQ(particles[slot].kind, ParticleKind::Ring);
        // Values as the rings are made: UpdateBombs alone runs no particle step, so nothing has
        // grown or faded yet.
        EXPECT_EQ(particles[slot].alpha, 128.0f);
        EXPECT_EQ(particles[slot].ringWidth, 0);
        EXPECT_EQ(particles[slot].size, 5.5f);
    }
    // The explosion goes through even though most of its rings found no slot.
    EXPECT_EQ(bombs[2].state, 1);
}

TEST_F(BombsTest, BombsFlyOnWhileThePlayerIsDeadButNoneIsThrown)
{
    StartAndWaitSixFrames();
    Frame({A});
    playerDead = 1;
    Frame({B});
    // The throw frame counted 1 and the frame of the dead player 2, so the bomb was updated in
    // both.
    EXPECT_EQ(bombs[0].timer, 2);
    EXPECT_EQ(bombs[1].active, 0);
}

TEST_F(BombsTest, APictureGrowingTo32PixelsByTimer8)
{
    // Half the side is twice the timer, up to 16: timer 7 gives 14, and timer 200 stays at 16. The
    // Blast's cell starts at 0 and the Lure's at 32; kind 9 has no picture.
    struct {
        int kind, timer;
        int half;
        int cellLeft;  // -1: not drawn
    } const cases[] = {
        {BombKind::Blast, 1, 2, 0},  {BombKind::Blast, 4, 8, 0},    {BombKind::Blast, 8, 16, 0},
        {BombKind::Blast, 200, 16, 0}, {BombKind::Lure, 1, 2, 32},  {BombKind::Lure, 7, 14, 32},
        {BombKind::Lure, 150, 16, 32}, {9, 50, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.timer);
        ResetGameState();
        NameAssets();
        // Fractions in the camera and the position show where the rounding falls: only the
        // finished sum is cut to whole pixels. At half 2 the top is 100.75 - 2 - 4.25 = 94.5,
        // drawn at 94.
        cameraX = -3.5f;
        cameraY = 4.25f;
        bombs[4] = Bomb{1, c.kind, c.timer, 0, 200.5f, 100.75f, 0.0f, 0.0f};
        LunaTest::SetDrawLog(true);
        LunaTest::ClearDrawLog();
        DrawBombs();
        if (c.cellLeft < 0) {
            EXPECT_EQ(LunaTest::DrawLogCount(), 0);
            continue;
        }
        ASSERT_EQ(LunaTest::DrawLogCount(), 1);
        const LunaTest::DrawRecord& d = LunaTest::DrawLog()[0];
        EXPECT_STREQ(d.entry, "systemgraphic");
        EXPECT_EQ(d.src.left, c.cellLeft);
        EXPECT_EQ(d.src.top, 192);
        EXPECT_EQ(d.src.right, c.cellLeft + 32);
        EXPECT_EQ(d.src.bottom, 224);
        const float s = static_cast<float>(c.half);
        EXPECT_EQ(d.dst.left, static_cast<int>(200.5f - s + 3.5f));
        EXPECT_EQ(d.dst.top, static_cast<int>(100.75f - s - 4.25f));
        EXPECT_EQ(d.dst.right, static_cast<int>(200.5f + s + 3.5f));
        EXPECT_EQ(d.dst.bottom, static_cast<int>(100.75f + s - 4.25f));
        EXPECT_EQ(d.angle, 0);
        EXPECT_EQ(d.argb, 0xFFFFFFFFu);
        EXPECT_EQ(d.blend, BlendType::Add);
    }
}

// The bombs move before the mesh step of the same frame: the explosion kicks the
// nodes around the Blast in the frame of its 200th update, and a freed Blast no
// longer acts.
TEST_F(BombsTest, TheBlastKicksTheMeshInTheFrameOfItsExplosionOnly)
{
    StartAndWaitSixFrames();
    Frame({A});
    for (int update = 2; update <= 199; ++update) Frame();
    // Gives the highest speed among the nodes less than 60 pixels from a point, or 0 if none is so
    // near; 3600 is 60 squared, which spares a root for each distance.
    auto fastestNear = [](float x, float y) {
        float fastest = 0.0f;
        for (const MeshNode& n : gameMesh.node) {
            if ((n.x - x) * (n.x - x) + (n.y - y) * (n.y - y) < 3600.0f) {
                fastest = std::max(fastest, std::sqrt(n.vx * n.vx + n.vy * n.vy));
            }
        }
        return fastest;
    };
    // The place is kept from before the explosion, so all three measurements look at the same
    // circle although the bomb moves on.
    const float x = bombs[0].x;
    const float y = bombs[0].y;
    const float before = fastestNear(x, y);
    Frame();
    const float kicked = fastestNear(x, y);
    // The update that frees the Blast; with no new kick, the fastest node must already be slower
    // than before.
    Frame();
    const float after = fastestNear(x, y);
    EXPECT_LT(before, 3.0f);
    EXPECT_GT(kicked, 8.0f);
    EXPECT_LT(after, kicked);
}

}  // namespace
