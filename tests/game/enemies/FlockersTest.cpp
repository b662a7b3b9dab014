// The flock step: the pull to the head, cohesion, the 576 boundary between
// separation and attraction, a flock with no near member, kinds that do not mix,
// the wobble's phase by slot, and the ShyFlocker's flight from bombs.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayFixture.h"
#include "game/enemies/Flockers.h"

namespace {

class FlockersTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // The head far to the right, so its pull is +0.25 on x.
        playerBody[0].x = 10000.0f;
        playerBody[0].y = 200.0f;
    }
    Enemy& Flocker(int slot, int kind, float x, float y)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = kind;
        e.age = 200;
        e.x = x;
        e.y = y;
        return e;
    }
};

TEST_F(FlockersTest, AloneAFlockerFliesAtTheHead)
{
    Enemy& e = Flocker(4, EnemyKind::Flocker, 100.0f, 200.0f);
    Flocker(5, EnemyKind::ShyFlocker, 101.0f, 200.0f);   // other kinds are no members
    Flocker(6, EnemyKind::WobbleFlocker, 99.0f, 200.0f);
    enemies[7] = enemies[4];
    enemies[7].active = 0;
    enemies[7].pending = 1;  // nor is a pending one of its kind
    UpdateFlocker(4);
    EXPECT_EQ(e.vx, 0.25f);
    EXPECT_EQ(e.vy, 0.0f);
    EXPECT_EQ(e.heading, 1.57f);
}

TEST_F(FlockersTest, TheNearestMemberRepelsInside24PixelsAndAttractsBeyond)
{
    struct {
        float dx;
        float vx;  // pull + cohesion + separation (-0.5) or attraction (+0.125)
    } const cases[] = {
        {23.9f, 0.25f + 0.125f - 0.5f},  // d2 571.2
        {24.0f, 0.25f + 0.125f + 0.125f},  // d2 576: no longer separation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Enemy& e = Flocker(0, EnemyKind::Flocker, 100.0f, 200.0f);
        Flocker(1, EnemyKind::Flocker, 100.0f + c.dx, 200.0f);
        UpdateFlocker(0);
        EXPECT_FLOAT_EQ(e.vx, c.vx);
    }
}

TEST_F(FlockersTest, MembersFarAwayGiveCohesionOnly)
{
    // 400 pixels apart: no member is near enough to be the nearest.
    Enemy& e = Flocker(0, EnemyKind::Flocker, 100.0f, 200.0f);
    Flocker(1, EnemyKind::Flocker, 500.0f, 200.0f);
    UpdateFlocker(0);
    EXPECT_FLOAT_EQ(e.vx, 0.25f + 0.125f);
}

TEST_F(FlockersTest, OnTopOfItsMemberAFlockerIsPushedTowardsMinusX)
{
    Enemy& e = Flocker(0, EnemyKind::Flocker, 100.0f, 200.0f);
    Flocker(1, EnemyKind::Flocker, 100.0f, 200.0f);
    UpdateFlocker(0);
    EXPECT_FLOAT_EQ(e.vx, 0.25f + 0.125f - 0.5f);
}

TEST_F(FlockersTest, NeighbouringSlotsWobbleATenthOfARadianApart)
{
    for (int slot : {5, 6}) {
        Enemy& e = Flocker(slot, EnemyKind::WobbleFlocker, 100.0f, 200.0f + 400.0f * (slot - 5));
        e.age = 195;
    }
    enemies[6].active = 0;  // measure each alone
    UpdateWobbleFlocker(5);
    enemies[5].active = 0;
    enemies[6].active = 1;
    enemies[6].y = 200.0f;
    UpdateWobbleFlocker(6);
    EXPECT_FLOAT_EQ(enemies[5].vy, sinf(20.0f) * 0.5f);
    EXPECT_FLOAT_EQ(enemies[6].vy, sinf(static_cast<float>(201) / 10.0f) * 0.5f);
}

TEST_F(FlockersTest, AShyFlockerFleesTheNearestBombAndTheMeanOfMany)
{
    struct {
        const char* label;
        int bombsOut;
        float nearestDx;  // the first bomb, to the right
        float vx;
    } const cases[] = {
        // 50 pixels: 1024 does not exceed 2500, so only the nearest is fled.
        {"one bomb at 50", 1, 50.0f, 0.25f - 0.25f},
        // 20 pixels: both the mean and the nearest.
        {"one bomb at 20", 1, 20.0f, 0.25f - 0.5f},
        // A second bomb far to the right: 4096 exceeds 2500, the mean joins.
        {"two bombs", 2, 50.0f, 0.25f - 0.25f - 0.25f},
        // All ten out, all far: the mean alone.
        {"ten far bombs", 10, 400.0f, 0.25f - 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (Bomb& b : bombs) b.active = 0;
        Enemy& e = Flocker(0, EnemyKind::ShyFlocker, 100.0f, 200.0f);
        for (int i = 0; i < c.bombsOut; ++i) {
            bombs[i].active = 1;
            bombs[i].x = 100.0f + c.nearestDx + 100.0f * i;
            bombs[i].y = 200.0f;
        }
        UpdateShyFlocker(0);
        EXPECT_FLOAT_EQ(e.vx, c.vx);
    }
}

// A member is a nearest one only below a squared distance of 100000: with one
// member, the nearest's pull comes on top of the cohesion only then.
TEST_F(FlockersTest, AMemberCountsAsNearestOnlyBelow100000)
{
    struct {
        float dx, dy;
        bool nearest;
    } const cases[] = {{315.0f, 0.0f, true}, {300.0f, 100.0f, false}, {317.0f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Enemy& e = Flocker(0, EnemyKind::Flocker, 100.0f, 200.0f);
        Flocker(1, EnemyKind::Flocker, 100.0f + c.dx, 200.0f + c.dy);
        UpdateFlocker(0);
        volatile float mdy = c.dy;
        const float a = atan2f(mdy, c.dx);
        float vx = 0.0f + cosf(atan2f(0.0f, 10000.0f - 100.0f)) * 0.25f;
        vx += cosf(a) * 0.125f;
        if (c.nearest) vx += cosf(a) * 0.125f;
        EXPECT_EQ(e.vx, vx);
    }
}

// Of two members equally near, the lower slot is the nearest: the flocker keeps
// away from it.
TEST_F(FlockersTest, OfTwoEquallyNearMembersTheLowerSlotIsTheNearest)
{
    Flocker(1, EnemyKind::Flocker, 280.0f, 200.0f);  // 20 to the left
    Flocker(2, EnemyKind::Flocker, 300.0f, 180.0f);  // 20 above
    Enemy& e = Flocker(5, EnemyKind::Flocker, 300.0f, 200.0f);
    UpdateFlocker(5);
    // Pushed right, away from slot 1, not down, away from slot 2.
    EXPECT_GT(e.vx, 0.6f);
    EXPECT_LT(e.vy, 0.0f);
}

// The bombs' two terms on both sides of their edges: the mean is fled when
// count x count x 1024 exceeds the nearest's squared distance (strictly), the
// nearest when it is closer than 64 pixels (strictly).
TEST_F(FlockersTest, AShyFlockersBombEdgesAreStrict)
{
    struct {
        float dx;      // the one bomb's distance to the right
        float away;    // the push on x, in units of 0.25
    } const cases[] = {{31.9f, 2.0f}, {32.0f, 1.0f}, {63.995f, 1.0f}, {64.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        for (Bomb& b : bombs) b = Bomb{};
        bombs[3].active = 1;
        bombs[3].x = 300.0f + c.dx;
        bombs[3].y = 200.0f;
        Enemy& e = Flocker(0, EnemyKind::ShyFlocker, 300.0f, 200.0f);
        UpdateShyFlocker(0);
        float vx = 0.0f + cosf(atan2f(0.0f, 10000.0f - 300.0f)) * 0.25f;
        for (int i = 0; i < static_cast<int>(c.away); ++i) vx -= cosf(0.0f) * 0.25f;
        EXPECT_EQ(e.vx, vx);
    }
}

// Every bomb in use counts for a ShyFlocker, whatever its kind and state: a
// finished bomb close by is fled like a new one.
TEST_F(FlockersTest, AShyFlockerFleesAFinishedBombToo)
{
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        for (Bomb& b : bombs) b = Bomb{};
        bombs[0].active = 1;
        bombs[0].state = state;
        bombs[0].kind = BombKind::Lure;
        bombs[0].x = 320.0f;
        bombs[0].y = 200.0f;
        Enemy& e = Flocker(0, EnemyKind::ShyFlocker, 300.0f, 200.0f);
        UpdateShyFlocker(0);
        float vx = 0.0f + cosf(atan2f(0.0f, 10000.0f - 300.0f)) * 0.25f;
        vx -= cosf(0.0f) * 0.25f;
        vx -= cosf(0.0f) * 0.25f;
        EXPECT_EQ(e.vx, vx);
    }
}

}  // namespace
