// The SprayBoss family: the two chains of the layout, the boss holding its spot,
// its pulse and spray phases by hit points with the stream's draws, the anchors,
// the chain links' reach for the head and their split, the follow step at 30
// pixels, the tails' shots, the band the pulse shoves, the chains coming apart,
// and a loaded boss row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BossFamilyFixture.h"
#include "game/bosses/SprayBoss.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/Mesh.h"
#include "game/mesh/MeshDamage.h"
#include "game/state/GameRandom.h"

namespace {

class SprayBossTest : public BossFamilyTest {
protected:
    // A link in play whose leader stands 30 pixels to its right at rest, heading
    // 0: the follow step then adds exactly 0.2 to vx and neither moves nor turns it.
    static Enemy& Link(int slot, int mode, float x, float y, int age)
    {
        Enemy& e = InPlay(slot, EnemyKind::SprayLink, x, y, age);
        e.isChild = 1;
        e.mode = mode;
        e.leader = slot - 2;
        e.size = 16.0f;
        InPlay(slot - 2, EnemyKind::SprayLink, x + 30.0f, y).mode = 1;
        return e;
    }
};

TEST_F(SprayBossTest, TheLayoutHangsTwoChainsOf15FromAnchorsAboveAndBelowTheBoss)
{
    Enemy& boss = BossInPlay(4, EnemyKind::SprayBoss, 400.0f, 240.0f);
    boss.appearDelay = 30;
    enemies[150].parent = 66;
    enemies[150].hp = 5.0f;
    childCursor = 150;
    SeedGameRand(8);
    std::vector<int> draws;
    for (int i = 0; i < 60; ++i) draws.push_back(GameRand());
    SeedGameRand(8);
    LayOutSprayLinks(4);
    EXPECT_EQ(GameRandDraws(), 60u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[150 + i];
        EXPECT_EQ(link.kind, EnemyKind::SprayLink);
        EXPECT_EQ(link.pending, 1);
        EXPECT_EQ(link.isChild, 1);
        EXPECT_EQ(link.appearDelay, 30);
        EXPECT_EQ(link.mode, i < 2 ? 0 : i < 28 ? 1 : 2);
        EXPECT_EQ(link.leader, i < 2 ? 4 : 148 + i);
        EXPECT_EQ(link.x, 432.0f);
        EXPECT_EQ(link.targetX, 432.0f);
        EXPECT_EQ(link.y, i % 2 == 0 ? 140.0f : 340.0f);
        EXPECT_EQ(link.targetY, link.y);
        EXPECT_EQ(link.heading, 0.0f);
        EXPECT_EQ(link.vx, static_cast<float>(draws[2 * i] % 20 - 10));
        EXPECT_EQ(link.vy, static_cast<float>(draws[2 * i + 1] % 20 - 10));
    }
    // No hit points or parent written.
    EXPECT_EQ(enemies[150].parent, 66);
    EXPECT_EQ(enemies[150].hp, 5.0f);
    EXPECT_EQ(enemies[180].pending, 0);  // the block's last 20 slots stay empty
}

TEST_F(SprayBossTest, TheBossHoldsItsSpotByThreeTenthsOnEachAxis)
{
    struct {
        float x, targetX, vxAfter;
    } const cases[] = {
        {300.0f, 300.0f, 0.0f},
        {300.1f, 300.0f, static_cast<float>(0.0 - 0.3)},
        {299.9f, 300.0f, static_cast<float>(0.0 + 0.3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, c.x, c.x, 101);
        e.targetX = e.targetY = c.targetX;
        UpdateSprayBoss(0);
        EXPECT_EQ(e.vx, c.vxAfter);
        EXPECT_EQ(e.vy, c.vxAfter);
    }
    // Formed in double from the float velocity.
    Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, 200.0f, 200.0f, 101);
    e.targetX = 100.0f;
    e.targetY = 300.0f;
    e.vx = e.vy = 0.7f;
    UpdateSprayBoss(0);
    EXPECT_EQ(e.vx, static_cast<float>(static_cast<double>(0.7f) - 0.3));
    EXPECT_EQ(e.vy, static_cast<float>(static_cast<double>(0.7f) + 0.3));
}

TEST_F(SprayBossTest, AtHalfItsHitPointsOrMoreTheBossPulsesBelowItSpraysLeft)
{
    HearEffect(&sndPuu39, "puu39");
    struct {
        const char* label;
        float hp;
        int age;
        int pulse;
        size_t shots;
    } const cases[] = {
        {"exactly half pulses at 450", 15000.0f, 450, 1, 0},
        {"full pulses at 950", 30000.0f, 950, 1, 0},
        {"no pulse at 451", 30000.0f, 451, 0, 0},
        {"no spray at 499 in the pulse phase", 30000.0f, 499, 0, 0},
        {"below half: no pulse at 450 but a shot", 14999.0f, 450, 0, 1},
        {"spray: not at 400", 14999.0f, 400, 0, 0},
        {"spray: at 401", 14999.0f, 401, 0, 1},
        {"spray: at 499", 14999.0f, 499, 0, 1},
        {"spray: not at 500", 14999.0f, 500, 0, 0},
        {"spray: at 901", 14999.0f, 901, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearShots();
        Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, 500.0f, 240.0f, c.age);
        e.targetX = 500.0f;
        e.targetY = 240.0f;
        e.hp = c.hp;
        e.pulse = 1 - c.pulse;  // written every frame
        SeedGameRand(3);
        UpdateSprayBoss(0);
        EXPECT_EQ(e.pulse, c.pulse);
        EXPECT_EQ(Shots().size(), c.shots);
        EXPECT_EQ(GameRandDraws(), c.shots);  // one draw a shot, none otherwise
        EXPECT_EQ(Sounds(), c.pulse == 1 ? std::vector<std::string>{"puu39"} : std::vector<std::string>{});
    }
}

TEST_F(SprayBossTest, TheStreamLeaves32PixelsLeftOfTheBossAtMostAQuarterRadianOffTheHorizontal)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        ClearShots();
        Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, 500.0f, 240.0f, 450);
        e.targetX = 500.0f;
        e.targetY = 240.0f;
        e.hp = 100.0f;
        SeedGameRand(seed);
        const int draw = GameRand();
        SeedGameRand(seed);
        UpdateSprayBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        const float h = static_cast<float>(
            static_cast<double>(static_cast<float>(draw % 100 - 50) / 200.0f) + 3.14159);
        EXPECT_EQ(shots[0].kind, ShotKind::Plain);
        EXPECT_EQ(shots[0].x, 468.0f);
        EXPECT_EQ(shots[0].y, 240.0f);
        EXPECT_EQ(shots[0].heading, h);
        EXPECT_EQ(shots[0].vx, cosf(h) * 8.0f);
        EXPECT_EQ(shots[0].vy, sinf(h) * 8.0f);
        EXPECT_GE(h, 2.89159f - 1e-6f);
        EXPECT_LE(h, 3.38659f + 1e-6f);
    }
}

TEST_F(SprayBossTest, AFullShotTableStopsTheStreamWithoutADraw)
{
    FillShots(0);
    Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, 500.0f, 240.0f, 420);
    e.targetX = 500.0f;
    e.targetY = 240.0f;
    e.hp = 100.0f;
    SeedGameRand(3);
    UpdateSprayBoss(0);
    EXPECT_EQ(GameRandDraws(), 0u);
    EXPECT_EQ(e.pulse, 0);
    // One free slot: one shot, one draw.
    enemyShots[17].active = 0;
    UpdateSprayBoss(0);
    EXPECT_EQ(GameRandDraws(), 1u);
    EXPECT_EQ(enemyShots[17].active, 1);
    EXPECT_EQ(enemyShots[17].x, 468.0f);
}

TEST_F(SprayBossTest, TheAnchorsHoldTheirSpotsByHalfAPixelAndNeitherFollowNorTurn)
{
    struct {
        float x, targetX, vxAfter;
    } const cases[] = {{200.0f, 200.0f, 1.0f}, {200.5f, 200.0f, 0.5f}, {199.5f, 200.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        BossInPlay(0, EnemyKind::SprayBoss, 600.0f, 400.0f);
        Enemy& a = InPlay(101, EnemyKind::SprayLink, c.x, 100.0f);
        a.mode = 0;
        a.leader = 0;
        a.targetX = c.targetX;
        a.targetY = 100.0f;
        a.vx = 1.0f;
        a.heading = 0.25f;
        UpdateSprayLink(101);
        EXPECT_EQ(a.vx, c.vxAfter);
        EXPECT_EQ(a.vy, 0.0f);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.heading, 0.25f);
    }
}

TEST_F(SprayBossTest, ChainAndTailLinksReachForTheHeadGentlerFromAge500WhileItIsLeftOfX300)
{
    struct {
        const char* label;
        int mode;
        int age;
        float headX;
        double rate;
    } const cases[] = {
        {"chain, age 499", 1, 499, 100.0f, 0.3},
        {"chain, age 500, head at 300", 1, 500, 300.0f, 0.1},
        {"chain, age 500, head at 300.5", 1, 500, 300.5f, 0.3},
        {"chain, age 900, head at 50", 1, 900, 50.0f, 0.1},
        {"tail, age 499", 2, 499, 100.0f, 0.5},
        {"tail, age 500, head at 300", 2, 500, 300.0f, 0.2},
        {"tail, age 500, head at 301", 2, 500, 301.0f, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The head below and, for x, on the link's side given by headX against 200.
        HeadAt(c.headX, 400.0f);
        Enemy& link = Link(110, c.mode, 200.0f, 100.0f, c.age);
        // From 0.04 a sum of 0.2 in float would differ in the last place.
        link.vx = link.vy = 0.04f;
        UpdateSprayLink(110);
        const double dx = c.headX > 200.0f ? c.rate : -c.rate;
        EXPECT_EQ(link.vx, static_cast<float>(static_cast<double>(0.04f) + dx) + 0.2f);
        // A chain link past remainder 350 is also drawn up (an even slot).
        const float split = c.mode == 1 && c.age % 500 > 350 ? 0.5f : 0.0f;
        EXPECT_EQ(link.vy, static_cast<float>(static_cast<double>(0.04f) + c.rate) - split);
        EXPECT_EQ(link.x, 200.0f);
        EXPECT_EQ(link.heading, 0.0f);
    }
}

TEST_F(SprayBossTest, InTheLast149FramesOf500TheUpperChainIsDrawnUpAndTheLowerDown)
{
    struct {
        int slot, age;
        float vy;
    } const cases[] = {{104, 351, -0.5f}, {105, 351, 0.5f}, {104, 350, 0.0f},
                       {105, 499, 0.5f},  {104, 500, 0.0f}, {104, 851, -0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.age);
        // The head level with the link: no vertical steering.
        HeadAt(500.0f, 100.0f);
        Enemy& link = Link(c.slot, 1, 200.0f, 100.0f, c.age);
        UpdateSprayLink(c.slot);
        EXPECT_EQ(link.vy, c.vy);
    }
}

TEST_F(SprayBossTest, TheFollowStepSetsALinkOnTheLineToItsLeaderAt30Pixels)
{
    struct {
        float x, y;  // the link; its leader at (300, 200)
        float heading;
    } const cases[] = {
        {270.0f, 200.0f, 0.0f},        // 30 away: not moved
        {250.0f, 200.0f, 0.0f},        // 50 away: 20 towards it
        {300.0f, 200.0f, 0.0f},        // on top: heading 0, 30 to the left
        {300.0f, 250.0f, -1.5707964f}, // below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The head on the link so that nothing steers it.
        HeadAt(c.x, c.y);
        Enemy& link = InPlay(112, EnemyKind::SprayLink, c.x, c.y, 10);
        link.mode = 1;
        link.leader = 110;
        Enemy& leader = InPlay(110, EnemyKind::SprayLink, 300.0f, 200.0f);
        leader.vx = 5.0f;
        leader.heading = 0.5f;
        UpdateSprayLink(112);
        EXPECT_EQ(link.heading, c.heading);
        EXPECT_NEAR(link.x, 300.0f - 30.0f * std::cos(c.heading), 1e-4);
        EXPECT_NEAR(link.y, 200.0f - 30.0f * std::sin(c.heading), 1e-4);
        // The leader's velocity taken off by a hundredth, and its heading in the nudge.
        const float a = c.heading;
        EXPECT_EQ(link.vx, (0.0f - 5.0f / 100.0f) + cosf(a + a - 0.5f) / 5.0f);
        EXPECT_EQ(link.vy, (0.0f - 0.0f / 100.0f) + sinf(a + a - 0.5f) / 5.0f);
    }
}

TEST_F(SprayBossTest, ATailFiresAwayFromItsLeaderFiveTimesInEvery500FramesFromAge540)
{
    struct {
        int age;
        bool fires;
    } const cases[] = {{500, false}, {540, true},  {560, false}, {600, true},   {780, true},
                       {800, false}, {840, false}, {1020, true}, {1260, true}, {1320, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        ClearShots();
        // The head on the link: no steering, so the link is only followed.
        HeadAt(250.0f, 300.0f);
        Enemy& tail = InPlay(128, EnemyKind::SprayLink, 250.0f, 300.0f, c.age);
        tail.mode = 2;
        tail.leader = 126;
        InPlay(126, EnemyKind::SprayLink, 300.0f, 250.0f);
        UpdateSprayLink(128);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        // From where the follow step set it, its picture turned to the leader and
        // its flight the other way.
        EXPECT_EQ(shots[0].kind, ShotKind::Plain);
        EXPECT_EQ(shots[0].x, tail.x);
        EXPECT_EQ(shots[0].y, tail.y);
        EXPECT_EQ(shots[0].heading, tail.heading);
        EXPECT_EQ(shots[0].vx, static_cast<float>(std::cos(static_cast<double>(tail.heading) + 3.14) * 8.0));
        EXPECT_EQ(shots[0].vy, static_cast<float>(std::sin(static_cast<double>(tail.heading) + 3.14) * 8.0));
        EXPECT_LT(shots[0].vx, 0.0f);
        EXPECT_GT(shots[0].vy, 0.0f);
    }
}

TEST_F(SprayBossTest, APulseShovesTheMiddleBandOfTheMeshLeftWhereverTheBossIs)
{
    auto frame = [&](float hp) {
        ResetMesh();
        Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, 580.0f, 60.0f, 450);
        e.targetX = 580.0f;
        e.targetY = 60.0f;
        e.hp = hp;
        SeedGameRand(1);
        UpdateSprayBoss(0);
        UpdateGameMesh();
        return NodeAt(gameMesh, 20, 22).vx;  // (218.7, 240.1), inside the band
    };
    EXPECT_LT(frame(30000.0f), -5.0f);
    EXPECT_EQ(frame(14999.0f), 0.0f);  // the spray phase does not pulse
}

TEST_F(SprayBossTest, TheChainsComeApartFromTheAnchorsOnceTheBossIsGone)
{
    BossInPlay(0, EnemyKind::SprayBoss, 320.0f, 240.0f);
    childCursor = 100;
    LayOutSprayLinks(0);
    for (int slot = 100; slot < 130; ++slot) {
        enemies[slot].active = 1;
        enemies[slot].pending = 0;
    }
    auto dying = [] {
        std::vector<int> slots;
        for (int i = 0; i < kEnemySlots; ++i)
            if (enemies[i].dying == 1) slots.push_back(i);
        return slots;
    };
    gameFrames = 20;
    ApplyMeshDamage();
    EXPECT_TRUE(dying().empty());
    enemies[0].active = 0;
    gameFrames = 25;
    ApplyMeshDamage();
    EXPECT_EQ(dying(), (std::vector<int>{100, 101}));
    for (int slot : {100, 101}) {
        enemies[slot].active = 0;
        enemies[slot].dying = 0;
    }
    gameFrames = 30;
    ApplyMeshDamage();
    EXPECT_EQ(dying(), (std::vector<int>{102, 103}));
}

TEST_F(SprayBossTest, ALoadedBossRowPutsItsThirtyLinksFromSlot100AndTheyActFromTheirFirstFrame)
{
    LoadWaveText(9, "3,\n0,0,50,50,\n30,0,60,60,\n9,0,500,240,\n");
    const std::vector<int> links = SlotsOf(EnemyKind::SprayLink);
    ASSERT_EQ(links.size(), 30u);
    EXPECT_EQ(links.front(), 100);
    EXPECT_EQ(links.back(), 129);
    EXPECT_EQ(enemies[100].leader, 2);
    EXPECT_EQ(enemies[101].leader, 2);
    EXPECT_EQ(enemies[129].leader, 127);
    EXPECT_EQ(enemies[128].mode, 2);
    EXPECT_EQ(enemies[130].pending, 0);
    EXPECT_EQ(childCursor, 150);
    // The first frame: a chain link already hangs 30 pixels from its leader
    // (before the frame adds its velocity); the boss does not act until 101.
    UpdateEnemies();
    const Enemy& link = enemies[102];
    const Enemy& anchor = enemies[100];
    EXPECT_NEAR(std::hypot(link.x - link.vx - anchor.x, link.y - link.vy - anchor.y), 30.0f, 1e-3);
}

// Each steering rate formed in double where the rule says so, both ways, on a
// start velocity where a float sum would round otherwise. The leader, to the
// link's right, faces a quarter turn down so that the follow step's nudge on x
// is too small to move the velocity's last place.
TEST_F(SprayBossTest, TheLinksSteeringRatesAreFormedInDoubleBothWays)
{
    struct {
        const char* label;
        int mode, age;
        float headX;  // the head's y is 400 (below) or 10 (above) as headX is right or left of the link
        double rate;
        float v;
    } const cases[] = {
        {"chain, gentle, head right and below", 1, 600, 250.0f, 0.1, 0.08f},
        {"chain, gentle, head left and above", 1, 600, 150.0f, 0.1, 0.08f},
        {"chain, head right and below", 1, 200, 250.0f, 0.3, -1.68f},
        {"chain, head left and above", 1, 200, 150.0f, 0.3, -1.68f},
        {"tail, gentle, head right and below", 2, 600, 250.0f, 0.2, 0.16f},
        {"tail, gentle, head left and above", 2, 600, 150.0f, 0.2, 0.16f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double sign = c.headX > 200.0f ? 1.0 : -1.0;
        HeadAt(c.headX, c.headX > 200.0f ? 400.0f : 10.0f);
        Enemy& link = Link(110, c.mode, 200.0f, 100.0f, c.age);
        enemies[108].heading = -1.5707964f;
        link.vx = link.vy = c.v;
        UpdateSprayLink(110);
        volatile float turn = 0.0f + 0.0f - enemies[108].heading;
        const float nudgeX = cosf(turn) / 5.0f;
        const float nudgeY = sinf(turn) / 5.0f;
        const float steered = static_cast<float>(static_cast<double>(c.v) + sign * c.rate);
        const float inFloat = c.v + static_cast<float>(sign * c.rate);
        ASSERT_NE((steered - 0.0f) + nudgeX, (inFloat - 0.0f) + nudgeX);
        EXPECT_EQ(link.vx, (steered - 0.0f) + nudgeX);
        EXPECT_EQ(link.vy, (steered - 0.0f) + nudgeY);
    }
}

TEST_F(SprayBossTest, TheBossHoldIsFormedInDoubleBothWays)
{
    const float v = -1.68f;
    ASSERT_NE(static_cast<float>(static_cast<double>(v) + 0.3), v + 0.3f);
    ASSERT_NE(static_cast<float>(static_cast<double>(v) - 0.3), v - 0.3f);
    struct {
        float x, y;
        double sx, sy;
    } const cases[] = {{200.0f, 400.0f, 1.0, -1.0}, {400.0f, 200.0f, -1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = BossInPlay(0, EnemyKind::SprayBoss, c.x, c.y, 101);
        e.targetX = e.targetY = 300.0f;
        e.vx = e.vy = v;
        UpdateSprayBoss(0);
        EXPECT_EQ(e.vx, static_cast<float>(static_cast<double>(v) + c.sx * 0.3));
        EXPECT_EQ(e.vy, static_cast<float>(static_cast<double>(v) + c.sy * 0.3));
    }
}

}  // namespace
