// The game-mesh step against values worked out here by hand, one effect at a time,
// on meshes laid out on exact grids (where the springs pull no node): the body's
// drag, an enemy's pressure and impulse at the edge of its range, the boss pulses,
// the respawn blast's ring and the orbs. Then the filed step against the literal
// one, bit for bit, over random scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/mesh/GameMesh.h"
#include "game/mesh/Mesh.h"
#include "game/state/GameState.h"

namespace {

// Every node of gameMesh at (spacing x c, spacing x r), at rest. Four neighbours
// on such a grid cancel exactly, so a node moves only by what acts on it.
void LayGrid(float spacing)
{
    for (int c = 0; c < kMeshColumns; ++c) {
        for (int r = 0; r < kMeshRows; ++r) {
            NodeAt(gameMesh, c, r) = MeshNode{spacing * c, spacing * r, 0.0f, 0.0f};
        }
    }
}

// A node that was given velocity (vx, vy) in this step, with no spring force:
// it moves by that velocity and keeps 0.95 of it, rounded from double.
MeshNode Moved(const MeshNode& rest, float vx, float vy)
{
    return MeshNode{rest.x + vx, rest.y + vy, static_cast<float>(static_cast<double>(vx) * 0.95),
                    static_cast<float>(static_cast<double>(vy) * 0.95)};
}

void ExpectNode(const MeshNode& want, int c, int r)
{
    const MeshNode& got = NodeAt(gameMesh, c, r);
    EXPECT_EQ(got.x, want.x) << c << "," << r;
    EXPECT_EQ(got.y, want.y) << c << "," << r;
    EXPECT_EQ(got.vx, want.vx) << c << "," << r;
    EXPECT_EQ(got.vy, want.vy) << c << "," << r;
}

float Speed(int c, int r)
{
    const MeshNode& n = NodeAt(gameMesh, c, r);
    return std::sqrt(n.vx * n.vx + n.vy * n.vy);
}

class GameMeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        // The body far off the mesh unless a test places it.
        for (BodySegment& s : playerBody) s = BodySegment{-9000.0f, -9000.0f, 0.0f, 0.0f, 0.0f};
    }
    void TearDown() override { ResetGameState(); }
};

TEST_F(GameMeshTest, ASegmentDragsANodeAndTakesBackOnlyAboveADifferenceOf1)
{
    struct {
        const char* label;
        float svx, svy;
        bool takesBack;
    } const cases[] = {
        {"fast", 6.0f, -2.0f, true},
        {"difference after the drag exactly 1: nothing back", 1.25f, 0.0f, false},
        {"slow", 1.0f, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LayGrid(64.0f);
        // Within 30 pixels of node (5, 5) only.
        playerBody[2] = BodySegment{330.0f, 325.0f, c.svx, c.svy, 0.0f};
        UpdateGameMesh();
        const float nvx = (c.svx - 0.0f) / 5.0f + 0.0f;
        const float nvy = (c.svy - 0.0f) / 5.0f + 0.0f;
        ExpectNode(Moved(MeshNode{320.0f, 320.0f, 0.0f, 0.0f}, nvx, nvy), 5, 5);
        const float wantVx = c.takesBack ? c.svx + (nvx - c.svx) / 150.0f : c.svx;
        const float wantVy = c.takesBack ? c.svy + (nvy - c.svy) / 150.0f : c.svy;
        EXPECT_EQ(playerBody[2].vx, wantVx);
        EXPECT_EQ(playerBody[2].vy, wantVy);
        EXPECT_EQ(playerBody[2].x, 330.0f);  // the mesh never moves the body itself
    }
}

TEST_F(GameMeshTest, TheDeadBodyDragsNothing)
{
    LayGrid(64.0f);
    playerBody[0] = BodySegment{330.0f, 325.0f, 6.0f, -2.0f, 0.0f};
    playerDead = 1;
    UpdateGameMesh();
    ExpectNode(MeshNode{320.0f, 320.0f, 0.0f, 0.0f}, 5, 5);
    EXPECT_EQ(playerBody[0].vx, 6.0f);
}

TEST_F(GameMeshTest, AnEnemyGathersPressureAndImpulseOnlyStrictlyInsideItsRange)
{
    LayGrid(32.0f);
    // Size 16 reaches closer than 30 pixels: node (5, 5) lies exactly 30 away and
    // gathers nothing; node (6, 5), 2 pixels away, is the only one in range.
    Enemy& e = enemies[7];
    e.active = 1;
    e.kind = EnemyKind::Wanderer;
    e.size = 16.0f;
    e.x = 190.0f;
    e.y = 160.0f;
    e.vx = 3.0f;
    e.vy = -1.0f;
    e.meshPressure = 99.0f;  // last frame's totals are cleared first
    e.meshImpulseX = -4.0f;
    UpdateGameMesh();
    const float dvx = 3.0f - 0.0f;
    const float dvy = -1.0f - 0.0f;
    EXPECT_EQ(e.meshPressure, sqrtf(dvx * dvx + dvy * dvy) * 4.0f / sqrtf(16.0f) + 0.0f);
    EXPECT_EQ(e.meshImpulseX, (0.0f + 3.0f) - 0.0f);
    EXPECT_EQ(e.meshImpulseY, (0.0f + -1.0f) - 0.0f);
    const float nvx = 0.0f + (3.0f - 0.0f) / 20.0f;
    const float nvy = 0.0f + (-1.0f - 0.0f) / 20.0f;
    EXPECT_EQ(e.vx, 3.0f + (nvx - 3.0f) / 50.0f);
    EXPECT_EQ(e.vy, -1.0f + (nvy - -1.0f) / 50.0f);
    EXPECT_EQ(e.x, 190.0f);
    ExpectNode(MeshNode{160.0f, 160.0f, 0.0f, 0.0f}, 5, 5);
    ExpectNode(Moved(MeshNode{192.0f, 160.0f, 0.0f, 0.0f}, nvx, nvy), 6, 5);
}

TEST_F(GameMeshTest, SlotsNotInUseAreClearedButNeitherGatherNorMove)
{
    LayGrid(32.0f);
    for (int active : {0, 2}) {
        SCOPED_TRACE(active);
        enemies[3] = Enemy{};
        enemies[3].active = active;
        enemies[3].size = 16.0f;
        enemies[3].x = 190.0f;
        enemies[3].y = 160.0f;
        enemies[3].vx = 3.0f;
        enemies[3].meshPressure = 5.0f;
        enemies[3].meshImpulseY = 5.0f;
        UpdateGameMesh();
        EXPECT_EQ(enemies[3].meshPressure, 0.0f);
        EXPECT_EQ(enemies[3].meshImpulseY, 0.0f);
        EXPECT_EQ(enemies[3].vx, 3.0f);
        ExpectNode(MeshNode{192.0f, 160.0f, 0.0f, 0.0f}, 6, 5);
    }
}

TEST_F(GameMeshTest, AnEnemyMovingWithTheMeshGathersNoPressure)
{
    LayGrid(10.0f);
    for (MeshNode& n : gameMesh.node) n.vx = 1.5f;
    enemies[0].active = 1;
    enemies[0].size = 64.0f;  // about 24 nodes in range
    enemies[0].x = 300.0f;
    enemies[0].y = 200.0f;
    enemies[0].vx = 1.5f;
    UpdateGameMesh();
    EXPECT_EQ(enemies[0].meshPressure, 0.0f);
    EXPECT_EQ(enemies[0].meshImpulseX, 0.0f);
    EXPECT_EQ(enemies[0].vx, 1.5f);
}

TEST_F(GameMeshTest, TheSecondOfTwoOverlappingEnemiesSeesTheNodeTheFirstChanged)
{
    LayGrid(64.0f);
    for (int j : {4, 9}) {
        enemies[j].active = 1;
        enemies[j].size = 16.0f;
        enemies[j].x = 325.0f;
        enemies[j].y = 320.0f;  // 5 pixels from node (5, 5) only
    }
    enemies[4].vx = 2.0f;
    enemies[9].vx = -6.0f;
    UpdateGameMesh();
    const float afterFirst = 0.0f + (2.0f - 0.0f) / 20.0f;
    const float dv = -6.0f - afterFirst;
    EXPECT_EQ(enemies[9].meshPressure, sqrtf(dv * dv + 0.0f * 0.0f) * 4.0f / sqrtf(16.0f) + 0.0f);
    const float afterSecond = afterFirst + (-6.0f - afterFirst) / 20.0f;
    ExpectNode(Moved(MeshNode{320.0f, 320.0f, 0.0f, 0.0f}, afterSecond, 0.0f), 5, 5);
}

TEST_F(GameMeshTest, APulsingCircleBossBlowsAHoleOnItsSideFacingTheHead)
{
    for (int pulse : {0, 1}) {
        SCOPED_TRACE(pulse);
        LayGrid(64.0f);
        // It aims at the head also while the player is dead.
        playerDead = 1;
        playerBody[0].x = 1645.0f;
        playerBody[0].y = 647.0f;
        Enemy& e = enemies[0];
        e = Enemy{};
        e.active = 1;
        e.kind = EnemyKind::CircleBoss;
        e.pulse = pulse;
        e.size = 16.0f;
        e.x = 645.0f;
        e.y = 647.0f;
        UpdateGameMesh();
        // The hole's centre is (705, 647); node (11, 10) at (704, 640) lies in it,
        // node (10, 10) beside the boss and node (11, 11) do not.
        if (pulse == 1) {
            const float b = atan2f(640.0f - 647.0f, 704.0f - 645.0f);
            ExpectNode(Moved(MeshNode{704.0f, 640.0f, 0.0f, 0.0f}, cosf(b) * 20.0f, sinf(b) * 20.0f), 11, 10);
        } else {
            ExpectNode(MeshNode{704.0f, 640.0f, 0.0f, 0.0f}, 11, 10);
        }
        ExpectNode(MeshNode{640.0f, 640.0f, 0.0f, 0.0f}, 10, 10);
        EXPECT_LT(Speed(11, 11), 1.0f);  // only the spring of its kicked neighbour
    }
}

TEST_F(GameMeshTest, APulsingSprayBossShovesAFixedBandLeftWhereverItIs)
{
    LayGrid(20.0f);
    enemies[12].active = 1;
    enemies[12].kind = EnemyKind::SprayBoss;
    enemies[12].pulse = 1;
    enemies[12].size = 64.0f;
    enemies[12].x = 600.0f;
    enemies[12].y = 450.0f;
    UpdateGameMesh();
    // The first node of the band in sweep order, (6, 11) at (120, 220), has no
    // moved neighbour yet.
    const float vx = static_cast<float>(0.0 + 12.0 * std::cos(3.141));
    const float vy = static_cast<float>(0.0 + 12.0 * std::sin(3.141));
    EXPECT_EQ(vx, -11.9999981f);
    ExpectNode(Moved(MeshNode{120.0f, 220.0f, 0.0f, 0.0f}, vx, vy), 6, 11);
    // Strictly inside 100 < x < 500, 200 < y < 280: columns 6..24, rows 11..13.
    for (int c = 1; c < kMeshColumns - 1; ++c) {
        for (int r = 1; r < kMeshRows - 1; ++r) {
            const bool inBand = c >= 6 && c <= 24 && r >= 11 && r <= 13;
            const bool nearBoss = std::hypot(20.0f * c - 600.0f, 20.0f * r - 450.0f) < 62.0f;
            if (!nearBoss) {
                EXPECT_EQ(Speed(c, r) > 5.0f, inBand) << c << "," << r;
            }
        }
    }
}

TEST_F(GameMeshTest, ASpiralGuardPullsInTheSecondHalfOfEvery500Frames)
{
    struct {
        int age;
        bool pulls;
    } const cases[] = {{250, false}, {251, true}, {499, true}, {500, false}, {751, true}, {-251, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        LayGrid(64.0f);
        enemies[0] = Enemy{};
        enemies[0].active = 1;
        enemies[0].kind = EnemyKind::SpiralGuard;
        enemies[0].age = c.age;
        enemies[0].size = 16.0f;
        enemies[0].x = 330.0f;
        enemies[0].y = 330.0f;
        UpdateGameMesh();
        // Node (5, 5) is the first node within 60 pixels in sweep order.
        const float a = atan2f(320.0f - 330.0f, 320.0f - 330.0f);
        const MeshNode rest{320.0f, 320.0f, 0.0f, 0.0f};
        ExpectNode(c.pulls ? Moved(rest, 0.0f - cosf(a) / 5.0f, 0.0f - sinf(a) / 5.0f) : rest, 5, 5);
    }
}

TEST_F(GameMeshTest, TheRespawnBlastOpensARingBetween50And130PixelsAtDeathTimer99)
{
    struct {
        const char* label;
        int dead, timer, livesLeft;
        bool blast;
    } const cases[] = {
        {"dead at 99 with a life left", 1, 99, 1, true},
        {"at 98", 1, 98, 1, false},
        {"at 100", 1, 100, 5, false},
        {"no life left", 1, 99, 0, false},
        {"alive", 0, 99, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LayGrid(10.0f);
        playerDead = c.dead;
        deathTimer = c.timer;
        lives = c.livesLeft;
        for (BodySegment& s : playerBody) s = BodySegment{300.0f, 200.0f, 0.0f, 0.0f, 0.0f};
        UpdateGameMesh();
        // Node (c, r) lies at 10 x (c - 30, r - 20) from the head.
        for (int col = 1; col < kMeshColumns - 1; ++col) {
            for (int row = 1; row < kMeshRows - 1; ++row) {
                const int k = (col - 30) * (col - 30) + (row - 20) * (row - 20);
                const bool inRing = c.blast && 25 < k && k < 169;
                EXPECT_EQ(Speed(col, row) > 1.0f, inRing) << col << "," << row;
            }
        }
        if (c.blast) {
            // The first ring node in sweep order, (26, 8), has no moved neighbour;
            // (25, 8) lies exactly 130 pixels away and (35, 20) exactly 50.
            const float a = atan2f(80.0f - 200.0f, 260.0f - 300.0f);
            ExpectNode(Moved(MeshNode{260.0f, 80.0f, 0.0f, 0.0f}, cosf(a) * 3.0f, sinf(a) * 3.0f), 26, 8);
            ExpectNode(MeshNode{250.0f, 80.0f, 0.0f, 0.0f}, 25, 8);
        }
    }
}

TEST_F(GameMeshTest, AnOrbWithin15PixelsCouplesWithItsNodeBothWays)
{
    LayGrid(64.0f);
    lifeOrbs[5] = LifeOrb{2, 1, 330.0f, 320.0f, 4.0f, 1.0f, 16.0f};  // active 2 counts too
    lifeOrbs[6] = LifeOrb{1, 1, 400.0f, 320.0f, 4.0f, 1.0f, 16.0f};  // 16 pixels from (6, 5)
    UpdateGameMesh();
    const float nvx = 0.0f + (4.0f - 0.0f) / 15.0f;
    const float nvy = 0.0f + (1.0f - 0.0f) / 15.0f;
    ExpectNode(Moved(MeshNode{320.0f, 320.0f, 0.0f, 0.0f}, nvx, nvy), 5, 5);
    EXPECT_EQ(lifeOrbs[5].vx, 4.0f + (nvx - 4.0f) / 50.0f);
    EXPECT_EQ(lifeOrbs[5].vy, 1.0f + (nvy - 1.0f) / 50.0f);
    EXPECT_EQ(lifeOrbs[6].vx, 4.0f);
}

// Every reach of the step on both sides of its edge: the body's 30 pixels, an
// enemy's 7.5 x sqrt(size), an orb's 15, all strict.
TEST_F(GameMeshTest, EachReachTakesANodeJustInsideItsEdgeOnly)
{
    struct {
        const char* label;
        int what;  // 0 a body segment, 1 an enemy of size 16, 2 an orb
        float dx;  // from node (5, 5) of a 64-pixel grid
        bool couples;
    } const cases[] = {
        {"segment at 30", 0, 30.0f, false}, {"segment at 29.5", 0, 29.5f, true},
        {"enemy at 30", 1, 30.0f, false},   {"enemy at 29.95", 1, 29.95f, true},
        {"orb at 15", 2, 15.0f, false},     {"orb at 14.5", 2, 14.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        for (BodySegment& s : playerBody) s = BodySegment{-9000.0f, -9000.0f, 0.0f, 0.0f, 0.0f};
        LayGrid(64.0f);
        const float x = 320.0f + c.dx;
        if (c.what == 0) {
            playerBody[1] = BodySegment{x, 320.0f, 5.0f, 0.0f, 0.0f};
        } else if (c.what == 1) {
            enemies[4].active = 1;
            enemies[4].kind = EnemyKind::Wanderer;
            enemies[4].size = 16.0f;
            enemies[4].x = x;
            enemies[4].y = 320.0f;
            enemies[4].vx = 5.0f;
        } else {
            lifeOrbs[4] = LifeOrb{1, 1, x, 320.0f, 5.0f, 0.0f, 16.0f};
        }
        UpdateGameMesh();
        EXPECT_EQ(NodeAt(gameMesh, 5, 5).vx != 0.0f, c.couples);
    }
}

// An enemy's pressure is the sum over every node in its range, each node seen with
// the enemy's velocity as the nodes before it left it.
TEST_F(GameMeshTest, PressureAddsUpOverTheNodesInRange)
{
    LayGrid(32.0f);
    Enemy& e = enemies[7];
    e.active = 1;
    e.kind = EnemyKind::Wanderer;
    e.size = 16.0f;
    e.x = 176.0f;  // 16 pixels from nodes (5, 5) and (6, 5), the only ones in range
    e.y = 160.0f;
    e.vx = 3.0f;
    e.vy = -1.0f;
    UpdateGameMesh();
    float vx = 3.0f, vy = -1.0f, pressure = 0.0f;
    for (int node = 0; node < 2; ++node) {
        pressure = sqrtf(vx * vx + vy * vy) * 4.0f / 4.0f + pressure;
        const float nvx = vx / 20.0f;
        const float nvy = vy / 20.0f;
        vx += (nvx - vx) / 50.0f;
        vy += (nvy - vy) / 50.0f;
    }
    EXPECT_EQ(e.meshPressure, pressure);
    EXPECT_EQ(e.vx, vx);
}

// The hole of a pulsing CircleBoss: centred 60 pixels from it towards the head,
// radius 50. Node (12, 10) lies 49.5 pixels beyond the centre: kicked.
TEST_F(GameMeshTest, TheCircleBossHoleReachesJustInsideFiftyPixelsOfItsCentre)
{
    struct {
        float bossX;
        bool kicked;
    } const cases[] = {{658.5f, true}, {657.5f, false}};  // node 49.5 or 50.5 from the centre
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bossX);
        ResetGameState();
        for (BodySegment& s : playerBody) s = BodySegment{-9000.0f, -9000.0f, 0.0f, 0.0f, 0.0f};
        playerBody[0].x = c.bossX + 1000.0f;
        playerBody[0].y = 640.0f;
        LayGrid(64.0f);
        Enemy& e = enemies[0];
        e.active = 1;
        e.kind = EnemyKind::CircleBoss;
        e.pulse = 1;
        e.size = 16.0f;
        e.x = c.bossX;
        e.y = 640.0f;
        UpdateGameMesh();
        // Kicked by 20 along +x; otherwise only the spring of its kicked neighbour.
        EXPECT_EQ(Speed(12, 10) > 15.0f, c.kicked);
    }
}

// The SprayBoss's shove is added in double: with these velocities a float sum
// rounds otherwise.
TEST_F(GameMeshTest, TheSprayBossShoveIsAddedInDouble)
{
    LayGrid(20.0f);
    NodeAt(gameMesh, 6, 11).vx = -0.1f;
    NodeAt(gameMesh, 6, 11).vy = 0.02f;
    enemies[12].active = 1;
    enemies[12].kind = EnemyKind::SprayBoss;
    enemies[12].pulse = 1;
    enemies[12].size = 64.0f;
    enemies[12].x = 600.0f;
    enemies[12].y = 450.0f;
    UpdateGameMesh();
    const double pushX = 12.0 * std::cos(3.141);
    const double pushY = 12.0 * std::sin(3.141);
    const float vx = static_cast<float>(static_cast<double>(-0.1f) + pushX);
    const float vy = static_cast<float>(static_cast<double>(0.02f) + pushY);
    ASSERT_NE(vx, -0.1f + static_cast<float>(pushX));
    ASSERT_NE(vy, 0.02f + static_cast<float>(pushY));
    ExpectNode(Moved(MeshNode{120.0f, 220.0f, 0.0f, 0.0f}, vx, vy), 6, 11);
}

// ---------------------------------------------------------------------------
// The filed step against the literal one.

struct Tables {
    Mesh game, title;
    Enemy enemy[kEnemySlots];
    LifeOrb orb[kLifeOrbSlots];
    Bomb bomb[kBombSlots];
    MeshRipple ripple[kTitleRippleSlots];
    BodySegment body[kBodySegments];
};

void Save(Tables& t)
{
    t.game = gameMesh;
    t.title = titleMesh;
    std::memcpy(t.enemy, enemies, sizeof enemies);
    std::memcpy(t.orb, lifeOrbs, sizeof lifeOrbs);
    std::memcpy(t.bomb, bombs, sizeof bombs);
    std::memcpy(t.ripple, titleRipples, sizeof titleRipples);
    std::memcpy(t.body, playerBody, sizeof playerBody);
}

void Restore(const Tables& t)
{
    gameMesh = t.game;
    titleMesh = t.title;
    std::memcpy(enemies, t.enemy, sizeof enemies);
    std::memcpy(lifeOrbs, t.orb, sizeof lifeOrbs);
    std::memcpy(bombs, t.bomb, sizeof bombs);
    std::memcpy(titleRipples, t.ripple, sizeof titleRipples);
    std::memcpy(playerBody, t.body, sizeof playerBody);
}

void ExpectSameBits(const Tables& a, const Tables& b)
{
    EXPECT_EQ(std::memcmp(&a.game, &b.game, sizeof a.game), 0) << "game mesh";
    EXPECT_EQ(std::memcmp(&a.title, &b.title, sizeof a.title), 0) << "title mesh";
    EXPECT_EQ(std::memcmp(a.enemy, b.enemy, sizeof a.enemy), 0) << "enemies";
    EXPECT_EQ(std::memcmp(a.orb, b.orb, sizeof a.orb), 0) << "orbs";
    EXPECT_EQ(std::memcmp(a.bomb, b.bomb, sizeof a.bomb), 0) << "bombs";
    EXPECT_EQ(std::memcmp(a.ripple, b.ripple, sizeof a.ripple), 0) << "ripples";
    EXPECT_EQ(std::memcmp(a.body, b.body, sizeof a.body), 0) << "body";
}

// A crowded scene: every enemy slot, orb and bomb in use in some way, bosses
// pulsing, odd sizes and positions, and a few nodes flung off the grid.
void MakeScene(std::mt19937& rng, bool oddValues)
{
    ResetGameState();
    ResetMesh();
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int kinds[] = {EnemyKind::Wanderer, EnemyKind::CircleBoss, EnemyKind::SprayBoss, EnemyKind::SpiralGuard,
                         EnemyKind::Flocker, EnemyKind::GiantBoss};
    const float sizes[] = {16.0f, 16.0f, 16.0f, 32.0f, 64.0f, 128.0f, 192.0f, 0.0f, -4.0f, 23.7f};
    for (Enemy& e : enemies) {
        e.active = pick(10) < 8 ? 1 : pick(3);
        e.kind = kinds[pick(6)];
        e.pulse = pick(2);
        e.age = pick(1200) - 100;
        e.size = sizes[pick(10)];
        e.x = uniform(-150.0f, 790.0f);
        e.y = uniform(-150.0f, 630.0f);
        e.vx = uniform(-8.0f, 8.0f);
        e.vy = uniform(-8.0f, 8.0f);
        e.meshPressure = uniform(0.0f, 50.0f);
    }
    for (LifeOrb& o : lifeOrbs) {
        o = LifeOrb{pick(4) != 0 ? 1 : 0, 1, uniform(0.0f, 640.0f), uniform(0.0f, 480.0f), uniform(-3.0f, 3.0f),
                    uniform(-3.0f, 3.0f), 16.0f};
    }
    for (Bomb& b : bombs) {
        b = Bomb{pick(3) != 0 ? 1 : 0, pick(2), pick(200), pick(2), uniform(16.0f, 624.0f), uniform(16.0f, 464.0f),
                 uniform(-20.0f, 20.0f), uniform(-20.0f, 20.0f)};
    }
    // A ripple left from the title counts its visits down through the first steps.
    if (pick(2) != 0) titleRipples[0] = MeshRipple{1, BombKind::Blast, 2500, 1, 300.0f, 200.0f, 0.0f, 0.0f};
    for (BodySegment& s : playerBody) {
        s = BodySegment{uniform(16.0f, 624.0f), uniform(16.0f, 464.0f), uniform(-10.0f, 10.0f), uniform(-10.0f, 10.0f),
                        0.0f};
    }
    playerDead = pick(2);
    deathTimer = pick(2) != 0 ? 99 : 50;
    lives = pick(3);
    for (MeshNode& n : gameMesh.node) {
        n.vx = uniform(-4.0f, 4.0f);
        n.vy = uniform(-4.0f, 4.0f);
    }
    // Nodes far beyond the filing grid, and one just inside its edge.
    NodeAt(gameMesh, 3, 3).x = -2000.0f;
    NodeAt(gameMesh, 50, 40).y = 9000.0f;
    NodeAt(gameMesh, 20, 20).x = 703.999f;
    NodeAt(gameMesh, 21, 20).y = -64.0f;
    // An enemy and an orb out there with the flung node.
    enemies[9].active = 1;
    enemies[9].size = 16.0f;
    enemies[9].x = -1990.0f;
    enemies[9].y = NodeAt(gameMesh, 3, 3).y;
    lifeOrbs[9] = LifeOrb{1, 1, -1995.0f, NodeAt(gameMesh, 3, 3).y, 2.0f, 2.0f, 16.0f};
    if (oddValues) {
        enemies[5].x = std::numeric_limits<float>::quiet_NaN();
        enemies[6].size = std::numeric_limits<float>::infinity();
        enemies[6].active = 1;
        enemies[7].y = -std::numeric_limits<float>::infinity();
        enemies[8] = enemies[6];
        enemies[8].x = 5000.0f;  // infinitely large, far away: still reaches every node
        lifeOrbs[3].x = std::numeric_limits<float>::infinity();
        NodeAt(gameMesh, 30, 30).x = std::numeric_limits<float>::quiet_NaN();
    }
}

TEST_F(GameMeshTest, TheFiledStepMatchesTheLiteralStepBitForBit)
{
    std::mt19937 rng(20240611);
    for (int scene = 0; scene < 12; ++scene) {
        SCOPED_TRACE(scene);
        MakeScene(rng, scene % 3 == 2);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            Tables start, literal, filed;
            Save(start);
            UpdateGameMeshLiteral();
            Save(literal);
            Restore(start);
            UpdateGameMesh();
            Save(filed);
            ExpectSameBits(literal, filed);
        }
    }
}

TEST_F(GameMeshTest, ATableTooLargeToFileFallsBackOnTheLiteralStep)
{
    std::mt19937 rng(7);
    MakeScene(rng, false);
    for (Enemy& e : enemies) {
        e.active = 1;
        e.size = 1.0e9f;  // every enemy covers the whole grid
    }
    Tables start, literal, filed;
    Save(start);
    UpdateGameMeshLiteral();
    Save(literal);
    Restore(start);
    UpdateGameMesh();
    Save(filed);
    ExpectSameBits(literal, filed);
}

}  // namespace
