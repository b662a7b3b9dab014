// The creature: steering by the priority table, the heading taken before any drag,
// the speeds it settles at, the followers unfolding in a game's first frame, walls
// and the speed cap, and its five pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/play/Play.h"
#include "game/player/Player.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "tests/game/support/PlayScenario.h"

namespace {

using namespace PlayScenario;
// Runs the creature for a frame or more and compares playerBody, and the log of drawn pictures,
// with values worked out again in the test. The steering, wall and cap cases reset the globals,
// place the segments by hand and call UpdatePlayer alone. The cases that need the mesh, a game's
// set-up or the drawing order go through StartGame and whole frames instead. Most results are
// compared for exact equality, so the expected values are formed with the same mix of float and
// double steps, in the same order, as the results they check.
constexpr int L = InputSignal::Left;
constexpr int U = InputSignal::Up;
constexpr int R = InputSignal::Right;
constexpr int D = InputSignal::Down;

// The velocity after one frame of drag, such as 0.4 to 0.392. The product is formed in double and
// rounded to float once. Multiplying by a float 0.98 could differ in the last bit and fail the
// exact comparisons.
float Dragged(float v)
{
    return static_cast<float>(static_cast<double>(v) * 0.98);
}

// The body, the input and the counters are globals that outlive a test, so each test hands them
// back reset.
class PlayerTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

// Each row starts a new game, so the head sets out from rest at 320, 240 and one frame shows
// exactly what one table row adds.
TEST_F(PlayerTest, OneRowOfTheSteeringTableAFrameTheFirstThatIsHeld)
{
    struct {
        const char* label;
        std::vector<int> held;
        // What one frame adds to the velocity, with y growing downwards. A diagonal adds 0.28 an
        // axis, about 0.396 along its heading, close to the 0.4 of a single direction. The
        // diagonals are tried first: up, down and left held together match down-left before up is
        // looked at. Left and right match no diagonal, and right comes before left.
        double dvx, dvy;
    } const cases[] = {
        {"nothing", {}, 0.0, 0.0},
        {"up-right", {U, R}, 0.28, -0.28},
        {"right-down", {R, D}, 0.28, 0.28},
        {"down-left", {D, L}, -0.28, 0.28},
        {"left-up", {L, U}, -0.28, -0.28},
        {"up", {U}, 0.0, -0.4},
        {"right", {R}, 0.4, 0.0},
        {"down", {D}, 0.0, 0.4},
        {"left", {L}, -0.4, 0.0},
        {"left and right steer right", {L, R}, 0.4, 0.0},
        {"up and down steer up", {U, D}, 0.0, -0.4},
        {"up, down and left steer down-left", {U, D, L}, -0.28, 0.28},
        {"all four steer up-right", {L, U, R, D}, 0.28, -0.28},
        {"left, right and down steer right-down", {L, R, D}, 0.28, 0.28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StartGame();
        Hold({});
        for (int s : c.held) input.pair[s].now = 1;
        UpdatePlay();  // wave 0's set-up, then the first frame of play
        // 0.28 and 0.4 have no exact float value, so the sum is formed in double and rounded once
        // when it is stored.
        const float vx = static_cast<float>(0.0 + c.dvx);
        const float vy = static_cast<float>(0.0 + c.dvy);
        const BodySegment& head = playerBody[0];
        // The heading comes from the velocity before drag. With nothing held this is atan2f(0, 0),
        // which is 0.
        EXPECT_EQ(head.angle, atan2f(vy, vx));
        EXPECT_EQ(head.vx, Dragged(vx));
        EXPECT_EQ(head.vy, Dragged(vy));
        // The head moves by the velocity after drag: holding right takes x from 320 to about
        // 320.392 in this frame.
        EXPECT_EQ(head.x, 320.0f + Dragged(vx));
        EXPECT_EQ(head.y, 240.0f + Dragged(vy));
    }
}

TEST_F(PlayerTest, TheSumsAreFormedInDoubleFromTheFloatVelocity)
{
    ResetGameState();
    // Velocities where a float sum would round the other way.
    playerBody[0] = BodySegment{300.0f, 200.0f, -0.25f, 0.25f, 0.0f};
    Hold({U, R});
    UpdatePlayer();
    const float vx = static_cast<float>(static_cast<double>(-0.25f) + 0.28);
    const float vy = static_cast<float>(static_cast<double>(0.25f) - 0.28);
    ASSERT_NE(vx, -0.25f + 0.28f);
    ASSERT_NE(vy, 0.25f - 0.28f);
    EXPECT_EQ(playerBody[0].angle, atan2f(vy, vx));
    EXPECT_EQ(playerBody[0].vx, Dragged(vx));
    EXPECT_EQ(playerBody[0].vy, Dragged(vy));
}

// Steering alone: the head is put back in the middle every frame so that no wall
// stops it, and no mesh is stepped.
TEST_F(PlayerTest, HeldSteeringSettlesAt19point6AndDiagonallyAt13point72AnAxis)
{
    // The limits follow from v = (v + 0.4) * 0.98, which holds still at 0.392 / 0.02 = 19.6. On a
    // diagonal 0.28 * 0.98 / 0.02 gives 13.72 an axis, a speed of about 19.4. Both stay below the
    // cap of 20.
    struct {
        const char* label;
        std::vector<int> held;
        float vx, vy;
    } const cases[] = {
        {"right", {R}, 19.6f, 0.0f},
        {"up", {U}, 0.0f, -19.6f},
        {"down-left", {D, L}, -13.72f, 13.72f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        float fastest = 0.0f;
        // Each frame leaves 98 percent of the remaining gap to the limit, so after 3000 frames
        // only float rounding separates the speed from it.
        for (int frame = 0; frame < 3000; ++frame) {
            Hold({});
            for (int s : c.held) input.pair[s].now = 1;
            playerBody[0].x = 320.0f;
            playerBody[0].y = 240.0f;
            UpdatePlayer();
            const BodySegment& h = playerBody[0];
            // The greatest speed over the whole run is kept, because a check of the last frame
            // alone would miss an overshoot on the way.
            fastest = std::max(fastest, sqrtf(h.vx * h.vx + h.vy * h.vy));
        }
        // Rounding to float in every frame can hold the value a few hundred-thousandths away from
        // the exact limit, hence a tolerance instead of equality.
        EXPECT_NEAR(playerBody[0].vx, c.vx, 1e-4);
        EXPECT_NEAR(playerBody[0].vy, c.vy, 1e-4);
        EXPECT_LT(fastest, 20.0f);  // steering alone never reaches the cap
    }
}

TEST_F(PlayerTest, WithNothingHeldTheHeadingFollowsTheDecayingVelocity)
{
    ResetGameState();
    // The velocity is -2, 1, a heading of about 2.68 radians. Drag scales both parts alike, so the
    // creature slows down without turning.
    playerBody[0] = BodySegment{320.0f, 240.0f, -2.0f, 1.0f, 0.0f};
    Hold({});
    UpdatePlayer();
    EXPECT_EQ(playerBody[0].angle, atan2f(1.0f, -2.0f));
    EXPECT_EQ(playerBody[0].vx, Dragged(-2.0f));
    // At a full stop atan2f(0, 0) gives 0: the head turns to face right and does not keep its last
    // heading.
    playerBody[0].vx = playerBody[0].vy = 0.0f;
    UpdatePlayer();
    EXPECT_EQ(playerBody[0].angle, 0.0f);
}

// The mesh changes the head's velocity later in the frame; the stored heading is
// that of the steered velocity, and a bomb thrown in this frame flies along it.
TEST_F(PlayerTest, TheHeadingIsTakenBeforeTheDragOfTheMesh)
{
    StartGame();
    Frames(8);
    // A copy, because the next frame changes the head in place and the expected values start from
    // its old position and velocity.
    const BodySegment before = playerBody[0];
    // Every node of the mesh falls fast: the nodes under the head drag it down.
    for (MeshNode& n : gameMesh.node) n.vy = 10.0f;
    Frame({R});
    const float vx = static_cast<float>(static_cast<double>(before.vx) + 0.4);
    const float vy = before.vy;
    const BodySegment& head = playerBody[0];
    EXPECT_EQ(head.angle, atan2f(vy, vx));
    // The position already moved by the steered velocity when the mesh pulls, so the pull shows in
    // the velocity now and in the position only from the next frame.
    EXPECT_EQ(head.x, before.x + Dragged(vx));
    EXPECT_GT(head.vy, Dragged(vy) + 0.1f);  // the mesh has pulled the head down
    // A heading taken from the velocity at the end of the frame would include the pull, so this
    // tells the two orders apart.
    EXPECT_NE(head.angle, atan2f(head.vy, head.vx));
}

// All five segments start at 320, 240, so each distance to a target is 0 or comes from a move made
// earlier in this same frame.
TEST_F(PlayerTest, InAGamesFirstFrameTheBodyUnfoldsFromOnePoint)
{
    StartGame();
    Frame();
    const BodySegment* b = playerBody;
    EXPECT_EQ(b[0].x, 320.0f);
    EXPECT_EQ(b[0].y, 240.0f);
    // Segment 1 lies on its target: angle 0, put 30 pixels back along it.
    const float e = 0.0f - 30.0f;
    // The overshoot e is the distance less 30, here -30, so cx is -30 and sy is zero: the segment
    // is pushed back, away from the direction it faces.
    const float cx = cosf(0.0f) * e;
    const float sy = e * sinf(0.0f);
    // A hundredth of the correction goes into the velocity before drag: (0.2 - 0.3) * 0.98 =
    // -0.098 across and -2 * 0.98 = -1.96 down.
    const float vx = static_cast<float>(static_cast<double>(0.2f + cx / 100.0f) * 0.98);
    const float vy = static_cast<float>(static_cast<double>(-2.0f + sy / 100.0f) * 0.98);
    EXPECT_EQ(b[1].angle, 0.0f);
    // The velocity is added first and the correction second, giving about 289.902. Float addition
    // depends on that order, so exact equality does too.
    EXPECT_EQ(b[1].x, (320.0f + vx) + cx);
    EXPECT_EQ(b[1].y, (240.0f + vy) + sy);
    // The limbs swing off 0.785 either side, about 21 pixels left and 21 below or
    // above, carried up a little by their start velocity.
    EXPECT_EQ(b[3].angle, static_cast<float>(0.0 - 0.785));
    // With e at -30 a limb moves against its angle: 30 * cos(0.785) is about 21.2 to the left, and
    // the sign of the angle decides above or below. For this limb the vertical velocity is (-2 -
    // 0.212) * 0.98, about -2.17.
    EXPECT_EQ(b[4].angle, static_cast<float>(0.0 + 0.785));
    EXPECT_NEAR(b[3].x - 320.0f, -21.2f, 0.5f);
    EXPECT_NEAR(b[3].y - 240.0f, 21.2f - 1.75f, 0.5f);
    EXPECT_NEAR(b[4].x - 320.0f, -21.2f, 0.5f);
    EXPECT_NEAR(b[4].y - 240.0f, -21.2f - 2.17f, 0.5f);
    // The tail end, already 30 pixels from segment 1, stays near the head's point.
    EXPECT_NEAR(b[2].x, 320.0f, 1.0f);
    // Segment 1 now lies about 30.16 pixels away, so the correction is only 0.16 and the height
    // comes almost wholly from the start velocity: 240 - 1.96 is about 238.
    EXPECT_NEAR(b[2].y, 238.0f, 1.0f);
}

TEST_F(PlayerTest, TheTailEndFollowsTheTailAsItHasJustMoved)
{
    // The gap of 100 between head and segment 1 makes that segment jump about 70.7 pixels, to x
    // near 370.7. Segment 2 would aim at about -0.88 radians for the old place but at about -0.46
    // for the new one, so the order of the updates shows clearly.
    ResetGameState();
    playerBody[0] = BodySegment{400.0f, 240.0f, 0.0f, 0.0f, 0.0f};
    playerBody[1] = BodySegment{300.0f, 240.0f, 0.0f, 0.0f, 0.0f};
    playerBody[2] = BodySegment{250.0f, 300.0f, 0.0f, 0.0f, 0.0f};
    Hold({});
    UpdatePlayer();
    // Segment 1 has moved towards the head; segment 2 aims at where it is now.
    const BodySegment& t = playerBody[1];
    EXPECT_GT(t.x, 300.0f);
    const float dx = t.x - 250.0f;
    const float dy = t.y - 300.0f;
    const float angle = atan2f(dy, dx);
    // Only the distance beyond 30 pixels is corrected: about 134.8 - 30 = 104.8 here.
    const float e = sqrtf(dx * dx + dy * dy) - 30.0f;
    const float cx = cosf(angle) * e;
    const float sy = e * sinf(angle);
    const float vx = static_cast<float>(static_cast<double>(0.0f + cx / 100.0f) * 0.98);
    const float vy = static_cast<float>(static_cast<double>(0.0f + sy / 100.0f) * 0.98);
    EXPECT_EQ(playerBody[2].angle, angle);
    EXPECT_EQ(playerBody[2].x, (250.0f + vx) + cx);
    EXPECT_EQ(playerBody[2].y, (300.0f + vy) + sy);
}

TEST_F(PlayerTest, WallsThenTheCapAlongTheStoredAngle)
{
    struct {
        const char* label;
        // Position, velocity, then the stored angle, which the frame overwrites. With nothing
        // held, the heading follows from this velocity alone.
        BodySegment head;
        // The centre is kept 16 pixels inside a field of 640 by 480. The left case moves from 10
        // to 7.06 and is put back to 16; the bottom case reaches 473.92 and is put back to 464.
        float x, y;       // after the frame
        bool capped;
    } const cases[] = {
        {"left wall", {10.0f, 240.0f, -3.0f, 0.0f, 0.0f}, 16.0f, 240.0f, false},
        {"bottom wall", {320.0f, 470.0f, 0.0f, 4.0f, 0.0f}, 320.0f, 464.0f, false},
        // The wall stops x, the cap then sets a new x velocity into the wall again.
        {"right wall then cap", {620.0f, 240.0f, 30.0f, 25.0f, 0.0f}, 624.0f, 240.0f + Dragged(25.0f), true},
        {"cap in the open", {320.0f, 240.0f, 25.0f, -5.0f, 0.0f}, 320.0f + Dragged(25.0f), 240.0f + Dragged(-5.0f),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        // The followers are given a place in the field and no speed, so each case differs in its
        // head only.
        for (BodySegment& s : playerBody) s = BodySegment{320.0f, 240.0f, 0.0f, 0.0f, 0.0f};
        playerBody[0] = c.head;
        Hold({});
        UpdatePlayer();
        const BodySegment& h = playerBody[0];
        // The cap changes the velocity after the move: in the open case the head still travels the
        // full 24.5 pixels, and the limit of 20 is felt from the next frame.
        EXPECT_EQ(h.x, c.x);
        EXPECT_EQ(h.y, c.y);
        EXPECT_EQ(h.angle, atan2f(c.head.vy, c.head.vx));
        if (c.capped) {
            // The capped velocity is built anew from the stored angle. For 30, 25 this gives about
            // 15.4, 12.8, although the wall had just stopped the movement in x.
            EXPECT_EQ(h.vx, cosf(h.angle) * 20.0f);
            EXPECT_EQ(h.vy, sinf(h.angle) * 20.0f);
        } else {
            // 400 is the cap squared, which avoids a square root.
            EXPECT_LE(h.vx * h.vx + h.vy * h.vy, 400.0f);
        }
    }
}

// Each wall holds a segment only beyond its line: just inside, the head keeps its
// place and speed; just beyond, it is put on the line and stopped on that axis.
TEST_F(PlayerTest, EachWallHoldsOnlyBeyondItsLine)
{
    struct {
        const char* label;
        float x, y;
        bool held;
        float lineX, lineY;
    } const cases[] = {
        {"left, inside", 16.0f, 240.0f, false, 0, 0},     {"left, beyond", 15.75f, 240.0f, true, 16.0f, 240.0f},
        {"right, inside", 624.0f, 240.0f, false, 0, 0},   {"right, beyond", 624.25f, 240.0f, true, 624.0f, 240.0f},
        {"top, inside", 320.0f, 16.0f, false, 0, 0},      {"top, beyond", 320.0f, 15.75f, true, 320.0f, 16.0f},
        {"bottom, inside", 320.0f, 464.0f, false, 0, 0},  {"bottom, beyond", 320.0f, 464.25f, true, 320.0f, 464.0f},
        {"bottom, a little inside", 320.0f, 463.5f, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        for (BodySegment& s : playerBody) s = BodySegment{320.0f, 240.0f, 0.0f, 0.0f, 0.0f};
        playerBody[0] = BodySegment{c.x, c.y, 0.0f, 0.0f, 0.0f};
        Hold({});
        UpdatePlayer();
        EXPECT_EQ(playerBody[0].x, c.held ? c.lineX : c.x);
        EXPECT_EQ(playerBody[0].y, c.held ? c.lineY : c.y);
    }
}

// The cap takes only a speed above 20. Straight down at exactly 20 after the drag
// the velocity is left as it is; set again along the stored angle it would gain
// a small x part (the cosine of a float quarter turn is not 0).
TEST_F(PlayerTest, ASpeedOfExactly20IsNotCapped)
{
    struct {
        const char* label;
        float vy;
        bool capped;
    } const cases[] = {
        {"exactly 20 after the drag", 20.408163070678711f, false},
        {"just above 20 after the drag", 20.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        for (BodySegment& t : playerBody) t = BodySegment{320.0f, 240.0f, 0.0f, 0.0f, 0.0f};
        playerBody[0] = BodySegment{320.0f, 100.0f, 0.0f, c.vy, 0.0f};
        Hold({});
        UpdatePlayer();
        const BodySegment& h = playerBody[0];
        ASSERT_NE(cosf(h.angle) * 20.0f, 0.0f);
        if (c.capped) {
            EXPECT_EQ(h.vx, cosf(h.angle) * 20.0f);
            EXPECT_EQ(h.vy, sinf(h.angle) * 20.0f);
        } else {
            ASSERT_EQ(Dragged(c.vy), 20.0f);
            EXPECT_EQ(h.vx, 0.0f);
            EXPECT_EQ(h.vy, 20.0f);
        }
    }
}

TEST_F(PlayerTest, FollowersAreCappedAlongTheirOwnAngle)
{
    ResetGameState();
    playerBody[0] = BodySegment{320.0f, 240.0f, 0.0f, 0.0f, 0.0f};
    // A velocity of -40, 30 is a speed of 50, leading away from the head. The cap replaces it with
    // 20 along the angle to the target, so segment 1 leaves the frame with about 17.9, -8.9: its
    // direction is reversed, not merely shortened.
    for (int i = 1; i < kBodySegments; ++i) playerBody[i] = BodySegment{200.0f, 300.0f, -40.0f, 30.0f, 0.0f};
    Hold({});
    UpdatePlayer();
    for (int i = 1; i < kBodySegments; ++i) {
        SCOPED_TRACE(i);
        const BodySegment& s = playerBody[i];
        EXPECT_EQ(s.vx, cosf(s.angle) * 20.0f);
        EXPECT_EQ(s.vy, sinf(s.angle) * 20.0f);
    }
}

TEST_F(PlayerTest, WhileDeadTheBodyStandsStillAndIsNotDrawn)
{
    StartGame();
    Frames(3);
    playerDead = 1;
    // The count of protected frames must also stand still while the creature is dead.
    const int spawned = spawnFrames;
    BodySegment before[kBodySegments];
    std::memcpy(before, playerBody, sizeof before);
    // Right is held so that a body still being steered would show a changed position or heading.
    Frame({R});
    EXPECT_EQ(spawnFrames, spawned);
    EXPECT_EQ(playerBody[0].x, before[0].x);
    EXPECT_EQ(playerBody[0].angle, before[0].angle);

    LunaTest::SetDrawLog(true);
    LunaTest::ClearDrawLog();
    DrawGame();
    // nuvelta is the picture entry that the five body segments are drawn from, so its absence from
    // the log means that no segment was drawn.
    for (int i = 0; i < LunaTest::DrawLogCount(); ++i) EXPECT_STRNE(LunaTest::DrawLog()[i].entry, "nuvelta");
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
}

TEST_F(PlayerTest, FiveSegmentPicturesHalfTransparentBelow160SpawnFrames)
{
    // Cells of 32 by 32 pixels, indexed by segment: three in the upper row, two in the lower.
    const LunaRect cells[kBodySegments] = {
        {0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32}, {0, 32, 32, 64}, {32, 32, 64, 64},
    };
    struct {
        // 159 and 160 lie on either side of the limit: the alpha byte is 0x80 up to 159 and 0xFF
        // from 160 on.
        int spawn;
        uint32_t argb;
    } const cases[] = {{0, 0x80FFFFFFu}, {159, 0x80FFFFFFu}, {160, 0xFFFFFFFFu}, {5000, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawn);
        ResetGameState();
        NameAssets();
        spawnFrames = c.spawn;
        // Camera and body positions carry fractions, so the place where the sum is cut to whole
        // pixels matters. For segment 0 the left edge is 100.7 - 16 - 2.5 = 82.2, drawn at 82.
        cameraX = 2.5f;
        cameraY = -1.25f;
        for (int i = 0; i < kBodySegments; ++i) {
            playerBody[i] = BodySegment{100.7f + 40.0f * i, 50.3f, 0.0f, 0.0f, -1.0f + 0.6f * i};
        }
        LunaTest::SetDrawLog(true);
        LunaTest::ClearDrawLog();
        DrawPlayer();
        // An assertion that stops the test, since the loop below reads one record for each
        // segment.
        ASSERT_EQ(LunaTest::DrawLogCount(), kBodySegments);
        for (int i = 0; i < kBodySegments; ++i) {
            const LunaTest::DrawRecord& d = LunaTest::DrawLog()[i];
            const BodySegment& s = playerBody[i];
            EXPECT_STREQ(d.entry, "nuvelta");
            EXPECT_EQ(d.src.left, cells[i].left);
            EXPECT_EQ(d.src.top, cells[i].top);
            EXPECT_EQ(d.src.right, cells[i].right);
            EXPECT_EQ(d.src.bottom, cells[i].bottom);
            EXPECT_EQ(d.dst.left, static_cast<int>(s.x - 16.0f - 2.5f));
            EXPECT_EQ(d.dst.top, static_cast<int>(s.y - 16.0f + 1.25f));
            EXPECT_EQ(d.dst.right, static_cast<int>(s.x + 16.0f - 2.5f));
            EXPECT_EQ(d.dst.bottom, static_cast<int>(s.y + 16.0f + 1.25f));
            // The conversion divides by 3.14, not by a finer pi, and the cast cuts towards zero:
            // an angle of -1 becomes -57.3 and then -57.
            const int degrees = static_cast<int>(static_cast<double>(s.angle * 180.0f) / 3.14);
            EXPECT_EQ(d.angle, LunaMath::DegToAngle(degrees));
            EXPECT_EQ(d.argb, c.argb);
            EXPECT_EQ(d.blend, BlendType::Add);
            EXPECT_EQ(d.z, 0.0f);
        }
        LunaTest::SetDrawLog(false);
        LunaTest::ClearDrawLog();
    }
}

// Back to front: the mesh, the body, the bombs, the particles, the overlay.
TEST_F(PlayerTest, TheBodyIsDrawnOverTheMeshAndUnderBombsParticlesAndOverlay)
{
    StartGame();
    Frame();
    // Bomb and particle are written straight into their tables after the frame, so no update moves
    // or ends them before they are drawn.
    bombs[0] = Bomb{1, BombKind::Lure, 10, 0, 100.0f, 100.0f, 0.0f, 0.0f};
    particles[0] = Particle{1, ParticleKind::Spark, 1, 0, 0, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f};
    LunaTest::SetDrawLog(true);
    LunaTest::ClearDrawLog();
    DrawGame();
    std::vector<std::string> entries;
    // Eight records are enough: five segments, one bomb, one particle and the overlay. The names
    // are copied into strings so that the lists compare by content.
    for (int i = 0; i < LunaTest::DrawLogCount() && i < 8; ++i) entries.emplace_back(LunaTest::DrawLog()[i].entry);
    // The HUD and the plates follow the overlay.
    EXPECT_EQ(entries, (std::vector<std::string>{"nuvelta", "nuvelta", "nuvelta", "nuvelta", "nuvelta",
                                                 "systemgraphic", "effect", "waku"}));
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
}

}  // namespace
