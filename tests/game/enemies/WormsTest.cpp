// Worms: who is a head and who a segment, the segment's place 24 pixels behind,
// the heads' steering and shots, and a worm split by a killed member.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayFixture.h"
#include "game/enemies/Enemies.h"
#include "game/enemies/Worms.h"
#include "game/state/GameRandom.h"

namespace {

class WormsTest : public PlayTest {
protected:
    Enemy& Member(int slot, int kind, float x, float y)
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
    int Shots()
    {
        int n = 0;
        for (const EnemyShot& s : enemyShots) n += s.active;
        return n;
    }
};

TEST_F(WormsTest, ASegmentIsPut24PixelsBehindTheMemberBeforeIt)
{
    struct {
        float dx;       // the segment's offset from the member before it, on x
        float xAfter;   // where the step puts it
    } const cases[] = {
        {-40.0f, 76.0f},  // 40 behind: moved 16 towards it
        {-10.0f, 76.0f},  // 10 behind: moved 14 away from it
        {0.0f, 76.0f},    // on top: a = 0, put 24 towards minus x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Member(7, EnemyKind::ChasingWorm, 100.0f, 200.0f);
        Enemy& s = Member(8, EnemyKind::ChasingWorm, 100.0f + c.dx, 200.0f);
        UpdateChasingWorm(8);
        EXPECT_FLOAT_EQ(s.x, c.xAfter);
        EXPECT_FLOAT_EQ(s.y, 200.0f);
    }
}

TEST_F(WormsTest, WhoLeads)
{
    playerBody[0].x = 100.0f;
    playerBody[0].y = 500.0f;  // straight below: a chasing head pulls down
    struct {
        const char* label;
        int slot;
        int beforeKind;
        int beforeActive;
    } const cases[] = {
        {"slot 0 has no member before it", 0, -1, 0},
        {"a ShootingWorm before a ChasingWorm", 5, EnemyKind::ShootingWorm, 1},
        {"a member before it still waiting", 5, EnemyKind::ChasingWorm, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.slot > 0) {
            Member(c.slot - 1, c.beforeKind, 100.0f, 100.0f);
            enemies[c.slot - 1].active = c.beforeActive;
        }
        Enemy& e = Member(c.slot, EnemyKind::ChasingWorm, 100.0f, 124.0f);
        UpdateChasingWorm(c.slot);
        // A head chases (+0.25 down) and keeps its place; a segment would have moved.
        EXPECT_FLOAT_EQ(e.vy, 0.25f);
        EXPECT_EQ(e.y, 124.0f);
        EXPECT_FLOAT_EQ(e.heading, 1.5707964f);
    }
}

TEST_F(WormsTest, HeadsFireAtAge150AndEvery300Frames)
{
    struct {
        int kind;
        int age;
        int shots;
        int shotKind;
    } const cases[] = {
        {EnemyKind::ShootingWorm, 149, 0, 0}, {EnemyKind::ShootingWorm, 150, 1, ShotKind::Plain},
        {EnemyKind::ShootingWorm, 450, 1, ShotKind::Plain}, {EnemyKind::CirclingWorm, 750, 1, ShotKind::Drag},
        {EnemyKind::ChasingWorm, 150, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        for (EnemyShot& s : enemyShots) s.active = 0;
        Enemy& e = Member(0, c.kind, 300.0f, 200.0f);
        e.age = c.age;
        if (c.kind == EnemyKind::ShootingWorm) UpdateShootingWorm(0);
        else if (c.kind == EnemyKind::ChasingWorm) UpdateChasingWorm(0);
        else UpdateCirclingWorm(0);
        ASSERT_EQ(Shots(), c.shots);
        if (c.shots == 0) continue;
        EXPECT_EQ(enemyShots[0].kind, c.shotKind);
        // Along the head's new heading, the direction of its velocity.
        EXPECT_EQ(enemyShots[0].heading, e.heading);
        EXPECT_EQ(e.heading, atan2f(e.vy, e.vx));
    }
}

TEST_F(WormsTest, TheCirclingHeadTurnsOneWayByADrawnAmount)
{
    SeedGameRand(3);
    Enemy& e = Member(0, EnemyKind::CirclingWorm, 300.0f, 200.0f);
    e.heading = 1.0f;
    e.vx = 0.0f;
    e.vy = 0.0f;
    SeedGameRand(3);
    const int r = GameRand() % 200 + 200;
    SeedGameRand(3);
    UpdateCirclingWorm(0);
    const float turned = static_cast<float>(1.0 + 3.14 / r);
    EXPECT_FLOAT_EQ(e.vx, cosf(turned) * 0.5f);
    EXPECT_EQ(GameRandDraws(), 1u);
}

TEST_F(WormsTest, KillingTheMiddleMemberSplitsTheWorm)
{
    for (int i = 0; i < 5; ++i) Member(10 + i, EnemyKind::ShootingWorm, 300.0f - 24.0f * i, 200.0f);
    enemies[12].active = 0;  // killed
    SeedGameRand(1);
    const float x13 = enemies[13].x;
    for (int slot : {10, 11, 13, 14}) UpdateShootingWorm(slot);
    // 11 follows 10; 13 leads (kept its place, one draw); 14 follows 13.
    EXPECT_EQ(enemies[13].x, x13);
    const Enemy& lead = enemies[13];
    EXPECT_FLOAT_EQ(enemies[14].vx, (0.0f - lead.vx / 100.0f) + cosf(0.0f + 0.0f - lead.heading) / 3.0f);
    // Only the two heads drew.
    EXPECT_EQ(GameRandDraws(), 2u);
}

// Roles within one enemy pass: a member freed in its own turn leaves the one
// behind it a head in that same pass, and a predecessor that appears in its turn
// makes the one behind it a segment in that same pass.
TEST_F(WormsTest, RolesChangeWithinTheEnemyPass)
{
    playerBody[0].x = 600.0f;
    playerBody[0].y = 240.0f;
    {
        SCOPED_TRACE("a member dying in the pass");
        for (int i = 0; i < 5; ++i) Member(10 + i, EnemyKind::ShootingWorm, 300.0f - 24.0f * i, 200.0f);
        enemies[12].dying = 1;
        enemies[12].hp = -5.0f;  // crushed by the mesh
        UpdateEnemies();
        EXPECT_EQ(enemies[12].active, 0);
        // 13 leads from this very pass: as a head it only moved by its own
        // velocity, where a segment would have been put behind 12.
        EXPECT_EQ(enemies[13].x, (300.0f - 24.0f * 3) + enemies[13].vx);
        EXPECT_NE(enemies[13].vx, 0.0f);
    }
    {
        SCOPED_TRACE("a predecessor appearing in the pass");
        for (Enemy& e : enemies) e = Enemy{};
        Enemy& before = Member(20, EnemyKind::ChasingWorm, 300.0f, 200.0f);
        before.active = 0;
        before.pending = 1;
        before.appearDelay = 5;
        before.appearTimer = 4;
        before.age = 0;
        Member(21, EnemyKind::ChasingWorm, 300.0f, 240.0f);  // 40 below it
        UpdateEnemies();
        EXPECT_EQ(enemies[20].active, 1);
        // A segment: turned towards the one before it (straight up), not along a
        // chase of the head to its right.
        EXPECT_EQ(enemies[21].heading, atan2f(-40.0f, 0.0f));
    }
}

// The ShootingWorm's head: a toggle makes any value but 1 into 1, and any value
// but 0 turns like 1.
TEST_F(WormsTest, TheShootingHeadsTurnWordAndItsToggle)
{
    struct {
        int before;
        bool toggles;
        int after;
    } const cases[] = {{2, true, 1}, {1, true, 0}, {0, true, 1}, {2, false, 2}, {-1, false, -1}, {0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.toggles);
        Enemy& e = Member(0, EnemyKind::ShootingWorm, 300.0f, 200.0f);
        e.turnDir = c.before;
        e.heading = 1.0f;
        for (unsigned seed = 1;; ++seed) {
            SeedGameRand(seed);
            if ((GameRand() % 100 == 0) == c.toggles) {
                SeedGameRand(seed);
                break;
            }
        }
        UpdateShootingWorm(0);
        EXPECT_EQ(e.turnDir, c.after);
        const float turned = static_cast<float>(1.0 + (c.after == 0 ? -0.19625 : 0.19625));
        EXPECT_EQ(e.vx, cosf(turned) / 6.0f);
    }
}

// The CirclingWorm's turn formed in double from the drawn divisor, on a heading
// where a float sum would round otherwise.
TEST_F(WormsTest, TheCirclingHeadsTurnIsFormedInDouble)
{
    const float start = -0.01f;
    unsigned seed = 1;
    int divisor = 0;
    for (;; ++seed) {
        SeedGameRand(seed);
        divisor = GameRand() % 200 + 200;
        if (static_cast<float>(static_cast<double>(start) + 3.14 / divisor) != start + 3.14f / divisor) break;
    }
    Enemy& e = Member(0, EnemyKind::CirclingWorm, 300.0f, 200.0f);
    e.heading = start;
    SeedGameRand(seed);
    UpdateCirclingWorm(0);
    const float turned = static_cast<float>(static_cast<double>(start) + 3.14 / divisor);
    EXPECT_EQ(e.vx, cosf(turned) * 0.5f);
    EXPECT_EQ(e.vy, sinf(turned) * 0.5f);
}

TEST_F(WormsTest, TheChasingHeadPullsAQuarterTowardsTheHead)
{
    playerBody[0].x = 400.0f;
    playerBody[0].y = 300.0f;
    Enemy& e = Member(0, EnemyKind::ChasingWorm, 300.0f, 200.0f);
    e.vx = 0.5f;
    UpdateChasingWorm(0);
    volatile float d = 100.0f;
    const float a = atan2f(d, d);
    EXPECT_EQ(e.vx, 0.5f + cosf(a) * 0.25f);
    EXPECT_EQ(e.vy, sinf(a) * 0.25f);
}

// A segment off its predecessor on both axes: its heading, its nudge of a third
// along the mirrored heading and a hundredth of the predecessor's velocity shed,
// and its place 24 pixels off, each exactly.
TEST_F(WormsTest, ASegmentsTurnNudgeAndPlaceOnBothAxes)
{
    struct {
        float dx, dy;
        float pvx, pvy, pheading;
    } const cases[] = {{-30.0f, 18.0f, 1.5f, -0.75f, 0.4f}, {12.0f, -40.0f, -2.0f, 3.0f, -2.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Enemy& p = Member(7, EnemyKind::ShootingWorm, 200.0f, 220.0f);
        p.vx = c.pvx;
        p.vy = c.pvy;
        p.heading = c.pheading;
        Enemy& s = Member(8, EnemyKind::ShootingWorm, 200.0f + c.dx, 220.0f + c.dy);
        s.vx = 0.25f;
        s.vy = -0.5f;
        UpdateShootingWorm(8);
        volatile float vdx = -c.dx;
        const float dx = vdx, dy = -c.dy;
        const float d = sqrtf(dx * dx + dy * dy);
        const float a = atan2f(dy, dx);
        const float b = a + a - c.pheading;
        EXPECT_EQ(s.heading, a);
        EXPECT_EQ(s.vx, (0.25f - c.pvx / 100.0f) + cosf(b) / 3.0f);
        EXPECT_EQ(s.vy, (-0.5f - c.pvy / 100.0f) + sinf(b) / 3.0f);
        EXPECT_EQ(s.x, (200.0f + c.dx) + cosf(a) * (d - 24.0f));
        EXPECT_EQ(s.y, (220.0f + c.dy) + sinf(a) * (d - 24.0f));
    }
}

}  // namespace
