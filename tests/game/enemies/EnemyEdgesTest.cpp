// The enemies' exact rules where a slip would hide: the products and sums formed
// in double, tried on inputs where float arithmetic rounds otherwise; every limit
// on both sides of its edge; and the roles a worm takes as the enemy pass runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "PlayFixture.h"
#include "game/enemies/Enemies.h"
#include "game/enemies/Flockers.h"
#include "game/enemies/Shooters.h"
#include "game/enemies/Wanderers.h"
#include "game/effects/Particles.h"
#include "game/enemies/Worms.h"
#include "game/shots/EnemyShots.h"
#include "game/state/GameRandom.h"

namespace {

// The first seed from 1 whose fresh draws satisfy the predicate; the sequence is
// then seeded with it again.
unsigned SeedWhere(const std::function<bool()>& drawsMatch)
{
    for (unsigned seed = 1; seed < 100000; ++seed) {
        SeedGameRand(seed);
        if (drawsMatch()) {
            SeedGameRand(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws wanted";
    return 0;
}

float Slowed(float v)
{
    return static_cast<float>(static_cast<double>(v) * 0.98);
}

class EnemyEdgesTest : public PlayTest {
protected:
    static Enemy& At(int slot, int kind, float x, float y, int age = 200)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.targetX = x;
        e.targetY = y;
        e.age = age;
        e.size = 16.0f;
        return e;
    }
};

// The enemy frame's slow-down in double, then the walls, each only beyond its line.
TEST_F(EnemyEdgesTest, TheEnemyFrameSlowsInDoubleAndHoldsOnlyBeyondEachWall)
{
    struct {
        const char* label;
        float x, y, vx, vy;
        float endX, endY;
    } const cases[] = {
        {"open field", 300.0f, 200.0f, 2.75f, -5.5f, 300.0f + Slowed(2.75f), 200.0f + Slowed(-5.5f)},
        {"right, inside", 623.5f, 200.0f, 0.0f, 0.0f, 623.5f, 200.0f},
        {"right, beyond", 624.5f, 200.0f, 0.0f, 0.0f, 624.0f, 200.0f},
        {"left, inside", 16.5f, 200.0f, 0.0f, 0.0f, 16.5f, 200.0f},
        {"left, beyond", 15.5f, 200.0f, 0.0f, 0.0f, 16.0f, 200.0f},
        {"bottom, inside", 300.0f, 463.5f, 0.0f, 0.0f, 300.0f, 463.5f},
        {"bottom, beyond", 300.0f, 464.5f, 0.0f, 0.0f, 300.0f, 464.0f},
        {"top, inside", 300.0f, 16.5f, 0.0f, 0.0f, 300.0f, 16.5f},
        {"top, beyond", 300.0f, 15.5f, 0.0f, 0.0f, 300.0f, 16.0f},
    };
    ASSERT_NE(Slowed(2.75f), 2.75f * 0.98f);
    ASSERT_NE(Slowed(-5.5f), -5.5f * 0.98f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        Enemy& e = At(4, EnemyKind::Wanderer, c.x, c.y, 5);  // too young to act
        e.vx = c.vx;
        e.vy = c.vy;
        UpdateEnemies();
        EXPECT_EQ(e.x, c.endX);
        EXPECT_EQ(e.y, c.endY);
        EXPECT_EQ(e.vx, Slowed(c.vx));
        EXPECT_EQ(e.vy, Slowed(c.vy));
    }
}

// A destroyed enemy bursts into 100 sparks with speeds drawn below 100.
TEST_F(EnemyEdgesTest, ADestroyedEnemysSparksDrawTheirSpeedsBelow100)
{
    Enemy& e = At(4, EnemyKind::Wanderer, 300.0f, 200.0f, 5);
    e.dying = 1;
    const unsigned seed = SeedWhere([] {
        const int r = GameRand();
        return r % 100 != r % 99;
    });
    UpdateEnemies();
    std::srand(seed);
    const float speed = static_cast<float>(static_cast<float>(std::rand() % 100) / 10.0 + 3.0);
    const float direction = static_cast<float>(static_cast<double>(static_cast<float>(std::rand() % 360)) * 3.1415 / 180.0);
    EXPECT_EQ(particles[0].vx, static_cast<float>(cosf(direction) * speed - 0.0 / 20.0));
    EXPECT_EQ(GameRandDraws(), 200u);
}

// Shots: the Drag shot's slow-down in double; a shot leaves only beyond the field.
TEST_F(EnemyEdgesTest, ADragShotSlowsInDoubleAndAShotLeavesOnlyBeyondTheField)
{
    FireShot(ShotKind::Drag, 300.0f, 200.0f, 0.0f, 2.75f);
    UpdateEnemyShots();
    ASSERT_NE(Slowed(2.75f), 2.75f * 0.98f);
    EXPECT_EQ(enemyShots[0].vx, Slowed(2.75f));

    struct {
        const char* label;
        float x, y, vx, vy;
        bool leaves;
    } const cases[] = {
        {"onto the bottom line", 300.0f, 469.0f, 0.0f, 3.0f, false},
        {"past the bottom line", 300.0f, 469.5f, 0.0f, 3.0f, true},
        {"onto the right line", 629.0f, 200.0f, 3.0f, 0.0f, false},
        {"past the right line", 629.5f, 200.0f, 3.0f, 0.0f, true},
        {"onto the top line", 300.0f, 11.0f, 0.0f, -3.0f, false},
        {"onto the left line", 11.0f, 200.0f, -3.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearParticles();
        EnemyShot& s = enemyShots[0];
        s = EnemyShot{1, ShotKind::Plain, 5, 255, c.x, c.y, c.vx, c.vy, 0.0f};
        UpdateEnemyShots();
        EXPECT_EQ(s.active, c.leaves ? 0 : 1);
    }
}

// Of a ring of Spiral shots only the slots divisible by 4 speak.
TEST_F(EnemyEdgesTest, OnlySpiralShotsInSlotsDivisibleBy4Speak)
{
    static LSOUND don20 = LunaSound::CreateFromPack(".\\sound\\sound_p.vsx", "don20");
    sndDon20 = don20;
    options.soundOff = 0;
    enemyShots[0] = EnemyShot{1, -1, 5, 255, 300.0f, 300.0f, 0.0f, 0.0f, 0.0f};  // an idle kind
    for (int i = 1; i <= 5; ++i) FireShot(ShotKind::Spiral, 300.0f, 300.0f, 1.0f, 1.0f);  // slots 1 to 5
    LunaTest::WaitForSoundThread();
    LunaTest::ClearSoundLog();
    UpdateEnemyShots();
    LunaTest::WaitForSoundThread();
    EXPECT_EQ(LunaTest::SoundLogCount(), 1);  // slot 4 alone
}

// A waiting missile's picture grows by one pixel a frame to 60 and no further.
TEST_F(EnemyEdgesTest, AMissilesPictureStopsGrowingAt60)
{
    for (int age : {59, 60, 61, 200}) {
        SCOPED_TRACE(age);
        enemyShots[0] = EnemyShot{1, ShotKind::Missile, age, 255, 300.0f, 200.0f, 0.0f, 0.0f, 0.0f};
        TakeDrawLog();
        LunaTest::SetDrawLog(true);
        DrawEnemyShots();
        const std::vector<LunaTest::DrawRecord> log = TakeDrawLog();
        ASSERT_EQ(log.size(), 1u);
        const int h = age < 60 ? age : 60;
        EXPECT_EQ(log[0].dst.left, 300 - h);
        EXPECT_EQ(log[0].dst.right, 300 + h);
    }
}

// The Wanderer's turn and the Spinner's are added to the heading in double.
TEST_F(EnemyEdgesTest, TheWandererAndSpinnerTurnInDouble)
{
    // A heading where the float sum rounds otherwise and the cosine shows it.
    float heading = 0.0f;
    for (int k = 1; k < 4000 && heading == 0.0f; ++k) {
        const float h = 0.001f * static_cast<float>(k);
        const float turned = static_cast<float>(static_cast<double>(h) - 0.19625);
        if (cosf(turned) / 6.0f != cosf(h - 0.19625f) / 6.0f) heading = h;
    }
    ASSERT_NE(heading, 0.0f);
    SeedWhere([] { return GameRand() % 50 != 0; });
    Enemy& w = At(3, EnemyKind::Wanderer, 300.0f, 200.0f);
    w.heading = heading;
    w.turnDir = 0;
    UpdateWanderer(3);
    EXPECT_EQ(w.vx, 0.0f + cosf(static_cast<float>(static_cast<double>(heading) - 0.19625)) / 6.0f);

    // The Spinner at ages where the turn 3.14 / (400 sin(age / 1000)) rounds otherwise.
    int age = 0;
    for (int a = 101; a < 3000 && age == 0; ++a) {
        const float scale = sinf(static_cast<float>(a) / 1000.0f) * 400.0f;
        const float turned = static_cast<float>(static_cast<double>(0.5f) + 3.14 / static_cast<double>(scale));
        if (cosf(turned) != cosf(0.5f + 3.14f / scale)) age = a;
    }
    ASSERT_NE(age, 0);
    Enemy& s = At(4, EnemyKind::Spinner, 300.0f, 200.0f, age);
    s.heading = 0.5f;
    UpdateSpinner(4);
    const float scale = sinf(static_cast<float>(age) / 1000.0f) * 400.0f;
    const float turned = static_cast<float>(static_cast<double>(0.5f) + 3.14 / static_cast<double>(scale));
    EXPECT_EQ(s.heading, turned);
    EXPECT_EQ(s.vx, 0.0f + cosf(turned) * 0.5f);
}

// The shooters: the pull to the post in double; the Sniper's three shots only in
// the frames after the 180th of every 200, aimed in double.
TEST_F(EnemyEdgesTest, TheSnipersPullAndSweep)
{
    Enemy& e = At(2, EnemyKind::Sniper, 300.0f, 200.0f, 150);
    e.targetX = 250.0f;
    e.targetY = 250.0f;
    e.vx = 0.25f;
    e.vy = -0.25f;
    UpdateSniper(2);
    const float vx = static_cast<float>(static_cast<double>(0.25f) - 0.2);
    const float vy = static_cast<float>(static_cast<double>(-0.25f) + 0.2);
    ASSERT_NE(vx, 0.25f - 0.2f);
    ASSERT_NE(vy, -0.25f + 0.2f);
    EXPECT_EQ(e.vx, vx);
    EXPECT_EQ(e.vy, vy);
    EXPECT_EQ(Shots().size(), 0u);

    struct {
        int age;  // age % 6 == 0
        bool fires;
    } const cases[] = {{780, false}, {1386, true}, {1398, true}, {1200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        for (EnemyShot& s : enemyShots) s.active = 0;
        At(2, EnemyKind::Sniper, 300.0f, 200.0f, c.age);
        UpdateSniper(2);
        EXPECT_EQ(Shots().size(), c.fires ? 1u : 0u);
    }

    // The sweep less 0.1, in double, from a head placed where float rounds otherwise.
    float headY = 0.0f;
    for (int k = 1; k < 2000 && headY == 0.0f; ++k) {
        const float y = 200.0f + 0.37f * static_cast<float>(k);
        const float sweep = atan2f(y - 200.0f, 400.0f - 300.0f) + static_cast<float>(186 - 180) / 50.0f;
        if (static_cast<float>(static_cast<double>(sweep) - 0.1) != sweep - 0.1f) headY = y;
    }
    ASSERT_NE(headY, 0.0f);
    playerBody[0].x = 400.0f;
    playerBody[0].y = headY;
    for (EnemyShot& s : enemyShots) s.active = 0;
    At(2, EnemyKind::Sniper, 300.0f, 200.0f, 1386);
    UpdateSniper(2);
    const float sweep = atan2f(headY - 200.0f, 400.0f - 300.0f) + static_cast<float>(186 - 180) / 50.0f;
    EXPECT_EQ(enemyShots[0].heading, static_cast<float>(static_cast<double>(sweep) - 0.1));
}

// Flocking: the farthest member that still counts as nearest, a tie for nearest
// (the lower slot wins), and a shy flocker's two flights at their edges.
TEST_F(EnemyEdgesTest, TheFlocksNearestMemberAndBombsAtTheirEdges)
{
    playerBody[0].x = 10000.0f;  // the head's pull: +0.25 on x
    playerBody[0].y = 200.0f;
    struct {
        const char* label;
        float memberDx;
        float vx;  // head 0.25, cohesion 0.125, the nearest 0.125 towards it
    } const far[] = {
        {"a member at 316 (squared 99856) is the nearest", 316.0f, 0.5f},
        {"a member at 317 (squared 100489) is none", 317.0f, 0.375f},
    };
    for (const auto& c : far) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        playerBody[0].x = 10000.0f;
        playerBody[0].y = 200.0f;
        At(5, EnemyKind::Flocker, 100.0f, 200.0f);
        At(6, EnemyKind::Flocker, 100.0f + c.memberDx, 200.0f);
        UpdateFlocker(5);
        EXPECT_EQ(enemies[5].vx, c.vx);
    }

    // Two members 30 pixels either side: the lower slot, on the left, is the nearest.
    ResetGameState();
    playerBody[0].x = 10000.0f;
    playerBody[0].y = 200.0f;
    At(5, EnemyKind::Flocker, 200.0f, 200.0f);
    At(6, EnemyKind::Flocker, 170.0f, 200.0f);
    At(7, EnemyKind::Flocker, 230.0f, 200.0f);
    UpdateFlocker(5);
    EXPECT_EQ(enemies[5].vx, 0.25f + 0.125f + cosf(3.14159274f) * 0.125f);

    // A shy flocker and one bomb: the mean is fled once the bomb is within 32
    // pixels (strictly), the nearest bomb within 64 (strictly).
    struct {
        const char* label;
        float bombDx;
        int flights;
    } const shy[] = {
        {"at 32: the nearest only", 32.0f, 1},
        {"at 31.5: the mean and the nearest", 31.5f, 2},
        {"at 63.995: the nearest", 63.995f, 1},
        {"at 64: none", 64.0f, 0},
    };
    for (const auto& c : shy) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        playerBody[0].x = 10000.0f;
        playerBody[0].y = 200.0f;
        At(5, EnemyKind::ShyFlocker, 200.0f, 200.0f);
        bombs[0] = Bomb{1, BombKind::Blast, 0, 0, 200.0f - c.bombDx, 200.0f, 0.0f, 0.0f};
        UpdateShyFlocker(5);
        EXPECT_EQ(enemies[5].vx, 0.25f + 0.25f * static_cast<float>(c.flights));
    }
}

// Worms: a member killed in the last frame leaves the pass before the one behind
// it steps, which then leads; a ShootingWorm head turns by its word (any value
// but 0 turns like 1) and a reversal makes any word but 1 into 1.
TEST_F(EnemyEdgesTest, WormRolesAndTurns)
{
    At(10, EnemyKind::ChasingWorm, 100.0f, 100.0f);
    At(11, EnemyKind::ChasingWorm, 130.0f, 100.0f);
    enemies[10].dying = 1;
    enemies[10].hp = -5.0f;
    playerBody[0].x = 430.0f;
    playerBody[0].y = 100.0f;  // straight right of the second member, away from the first
    UpdateEnemies();
    EXPECT_EQ(enemies[10].active, 0);
    // Led: pulled 0.25 towards the head and facing its velocity, not its leader.
    EXPECT_EQ(enemies[11].heading, 0.0f);
    EXPECT_EQ(enemies[11].vx, Slowed(0.25f));

    struct {
        const char* label;
        int word;
        bool reversal;
        int wordAfter;
        float turn;
    } const cases[] = {
        {"0 turns down", 0, false, 0, -0.19625f},
        {"1 turns up", 1, false, 1, 0.19625f},
        {"2 turns up", 2, false, 2, 0.19625f},
        {"a reversal makes 0 into 1", 0, true, 1, 0.19625f},
        {"a reversal makes 1 into 0", 1, true, 0, -0.19625f},
        {"a reversal makes 2 into 1", 2, true, 1, 0.19625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        SeedWhere([&] { return (GameRand() % 100 == 0) == c.reversal; });
        Enemy& e = At(20, EnemyKind::ShootingWorm, 300.0f, 200.0f);
        e.turnDir = c.word;
        e.heading = 1.0f;
        UpdateShootingWorm(20);
        EXPECT_EQ(e.turnDir, c.wordAfter);
        EXPECT_NEAR(e.heading, 1.0f + c.turn, 0.0001f);
    }

    // The CirclingWorm's turn, 3.14 over a drawn divisor, is added in double.
    float heading = 0.0f;
    int divisor = 0;
    SeedWhere([&] {
        const int d = GameRand() % 200 + 200;
        for (int k = 1; k < 300; ++k) {
            const float h = 0.01f * static_cast<float>(k);
            const float turned = static_cast<float>(static_cast<double>(h) + 3.14 / static_cast<double>(d));
            if (cosf(turned) != cosf(h + 3.14f / static_cast<float>(d))) {
                heading = h;
                divisor = d;
                return true;
            }
        }
        return false;
    });
    Enemy& c = At(30, EnemyKind::CirclingWorm, 300.0f, 200.0f, 201);
    c.heading = heading;
    UpdateCirclingWorm(30);
    const float turned = static_cast<float>(static_cast<double>(heading) + 3.14 / static_cast<double>(divisor));
    EXPECT_EQ(c.vx, 0.0f + cosf(turned) * 0.5f);
}

}  // namespace
