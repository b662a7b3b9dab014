// The RingBoss family: the two closed rings of the layout, the boss's turn and
// its pull to the centre of every ring link, a link's place 30 pixels from its
// leader and its push, the two volleys by age and hit points, the rings coming
// apart from their heads, and a boss row loaded from a wave file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossFamilyFixture.h"
#include "game/bosses/RingBoss.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/MeshDamage.h"
#include "game/state/GameRandom.h"

namespace {

class RingBossTest : public BossFamilyTest {
protected:
    // A link in play with its leader and boss; the leader stands 30 pixels to its
    // right at rest, so the follow step neither moves it nor turns it.
    static Enemy& Link(int slot, int mode, int leader, int parent, float x, float y, int age = 0)
    {
        Enemy& e = InPlay(slot, EnemyKind::RingLink, x, y, age);
        e.isChild = 1;
        e.mode = mode;
        e.leader = leader;
        e.parent = parent;
        e.size = 16.0f;
        Enemy& l = InPlay(leader, EnemyKind::RingLink, x + 30.0f, y);
        l.isChild = 1;
        return e;
    }

    // A seed whose first draw reverses the turn (% 1000 is 0), or one whose does not.
    static unsigned SeedWhoseFirstDrawReverses(bool reverses)
    {
        for (unsigned seed = 1;; ++seed) {
            SeedGameRand(seed);
            if ((GameRand() % 1000 == 0) == reverses) return seed;
        }
    }
};

TEST_F(RingBossTest, TheLayoutClosesARingOf30AndARingOf20OnTheBoss)
{
    Enemy& boss = BossInPlay(2, EnemyKind::RingBoss, 300.0f, 200.0f);
    boss.appearDelay = 40;
    childCursor = 100;
    SeedGameRand(5);
    std::vector<int> draws;
    for (int i = 0; i < 100; ++i) draws.push_back(GameRand());
    SeedGameRand(5);
    LayOutRingLinks(2);
    EXPECT_EQ(GameRandDraws(), 100u);

    struct {
        int first, last;  // child indices
        int mode, isRingHead;
        int leaderOfFirst;  // the first child's leader; the others follow the child before
    } const rows[] = {{0, 0, 0, 1, 129}, {1, 29, 0, 0, 100}, {30, 30, 1, 1, 149}, {31, 49, 1, 0, 130}};
    for (const auto& row : rows) {
        for (int i = row.first; i <= row.last; ++i) {
            SCOPED_TRACE(i);
            const Enemy& link = enemies[100 + i];
            EXPECT_EQ(link.kind, EnemyKind::RingLink);
            EXPECT_EQ(link.pending, 1);
            EXPECT_EQ(link.active, 0);
            EXPECT_EQ(link.isChild, 1);
            EXPECT_EQ(link.appearDelay, 40);
            EXPECT_EQ(link.mode, row.mode);
            EXPECT_EQ(link.isRingHead, row.isRingHead);
            EXPECT_EQ(link.leader, i == row.first ? row.leaderOfFirst : 99 + i);
            EXPECT_EQ(link.parent, 2);
            EXPECT_EQ(link.x, 300.0f);
            EXPECT_EQ(link.y, 200.0f);
            EXPECT_EQ(link.size, 16.0f);
            EXPECT_EQ(link.vx, static_cast<float>(draws[2 * i] % 20 - 10));
            EXPECT_EQ(link.vy, static_cast<float>(draws[2 * i + 1] % 20 - 10));
        }
    }
    // The inner ring's head is the 31st link, slot 130.
    EXPECT_EQ(enemies[130].mode, 1);
    EXPECT_EQ(enemies[130].leader, 149);
    EXPECT_EQ(enemies[150].pending, 0);
}

TEST_F(RingBossTest, TheLastBlockHoldsBothRingsUpToSlot299)
{
    BossInPlay(3, EnemyKind::RingBoss, 300.0f, 200.0f);
    childCursor = 250;
    SeedGameRand(1);
    LayOutRingLinks(3);
    EXPECT_EQ(GameRandDraws(), 100u);
    EXPECT_EQ(enemies[250].leader, 279);
    EXPECT_EQ(enemies[280].leader, 299);
    EXPECT_EQ(enemies[299].kind, EnemyKind::RingLink);
    EXPECT_EQ(enemies[299].leader, 298);
}

TEST_F(RingBossTest, TheHeadingAlwaysGrowsWithTwoRoundingsAndARareReversal)
{
    struct {
        const char* label;
        int turnDir;
        bool reverses;
        float heading;
        int turnDirAfter;
    } const cases[] = {
        {"the smaller turn", 0, false, 0.02f, 0},
        {"the smaller turn, from 0.016", 0, false, 0.016f, 0},
        {"the larger turn", 1, false, 4.0f, 1},
        {"the larger turn, from 0.016", 1, false, 0.016f, 1},
        {"any other value: the larger turn", 5, false, 4.0f, 5},
        {"reversal of 1", 1, true, 0.02f, 0},
        {"reversal of 0", 0, true, 4.0f, 1},
        {"reversal of any other value", -3, true, 4.0f, 1},
    };
    // The headings are ones where a single rounding (0.02, 4) or sums in float
    // (0.016) would give another result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& e = BossInPlay(0, EnemyKind::RingBoss, 320.0f, 240.0f);
        e.turnDir = c.turnDir;
        e.heading = c.heading;
        SeedGameRand(SeedWhoseFirstDrawReverses(c.reverses));
        UpdateRingBoss(0);
        EXPECT_EQ(GameRandDraws(), 1u);
        EXPECT_EQ(e.turnDir, c.turnDirAfter);
        const double turn = c.turnDirAfter == 0 ? -0.000314 : 0.000314;
        const float expected =
            static_cast<float>(static_cast<double>(static_cast<float>(static_cast<double>(c.heading) + turn)) + 0.00785);
        EXPECT_EQ(e.heading, expected);
    }
}

TEST_F(RingBossTest, EveryRingBossSteersToTheCentreOfAllRingLinksInPlay)
{
    Enemy& a = BossInPlay(0, EnemyKind::RingBoss, 100.0f, 100.0f);
    Enemy& b = BossInPlay(1, EnemyKind::RingBoss, 500.0f, 400.0f);
    InPlay(100, EnemyKind::RingLink, 200.0f, 100.0f);
    InPlay(150, EnemyKind::RingLink, 400.0f, 300.0f);
    // Neither a waiting link nor a link of another kind counts.
    InPlay(101, EnemyKind::RingLink, 0.0f, 0.0f).active = 0;
    enemies[101].pending = 1;
    InPlay(102, EnemyKind::SnakeLink, 0.0f, 0.0f);
    SeedGameRand(1);
    UpdateRingBoss(0);
    UpdateRingBoss(1);
    // The centre is (300, 200).
    const float aa = atan2f(100.0f, 200.0f);
    EXPECT_EQ(a.vx, cosf(aa) / 3.0f);
    EXPECT_EQ(a.vy, sinf(aa) / 3.0f);
    const float ab = atan2f(-200.0f, -200.0f);
    EXPECT_EQ(b.vx, cosf(ab) / 3.0f);
    EXPECT_EQ(b.vy, sinf(ab) / 3.0f);
}

TEST_F(RingBossTest, ARingBossWithNoLinkInPlayOnlyTurns)
{
    Enemy& e = BossInPlay(0, EnemyKind::RingBoss, 100.0f, 100.0f);
    e.vx = 1.5f;
    e.vy = -0.5f;
    SeedGameRand(SeedWhoseFirstDrawReverses(false));
    UpdateRingBoss(0);
    EXPECT_EQ(e.vx, 1.5f);
    EXPECT_EQ(e.vy, -0.5f);
    EXPECT_GT(e.heading, 0.0f);
    EXPECT_EQ(GameRandDraws(), 1u);
}

TEST_F(RingBossTest, ALinkStands30PixelsFromItsLeaderFacingIt)
{
    struct {
        float x, y;  // the link, its leader at (300, 200)
        float heading;
    } const cases[] = {
        {250.0f, 200.0f, 0.0f},           // 50 away: moved 20 towards it
        {290.0f, 200.0f, 0.0f},           // 10 away: pushed back 20
        {300.0f, 200.0f, 0.0f},           // on top: heading 0, 30 to the left
        {300.0f, 150.0f, 1.5707964f},     // above it: 30 above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // A mode the layout never gives: the link only follows.
        Enemy& link = InPlay(120, EnemyKind::RingLink, c.x, c.y);
        link.mode = 7;
        link.leader = 119;
        link.parent = 0;
        InPlay(119, EnemyKind::RingLink, 300.0f, 200.0f);
        BossInPlay(0, EnemyKind::RingBoss, 10.0f, 10.0f);
        UpdateRingLink(120);
        EXPECT_EQ(link.heading, c.heading);
        EXPECT_NEAR(link.x, 300.0f - 30.0f * std::cos(c.heading), 1e-4);
        EXPECT_NEAR(link.y, 200.0f - 30.0f * std::sin(c.heading), 1e-4);
        // The nudge by the leader at rest, heading 0: cos(2a) / 5 and sin(2a) / 5.
        EXPECT_EQ(link.vx, cosf(c.heading + c.heading) / 5.0f);
        EXPECT_EQ(link.vy, sinf(c.heading + c.heading) / 5.0f);
    }
    EXPECT_TRUE(Shots().empty());
}

TEST_F(RingBossTest, EachRingPushesItsLinksAlongADirectionOfTheirOwnByTheirDistanceFromTheBoss)
{
    struct {
        int slot, mode, ringSize;
    } const cases[] = {{107, 0, 30}, {137, 1, 20}, {129, 0, 30}, {149, 1, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        BossInPlay(0, EnemyKind::RingBoss, 100.0f, 50.0f);
        Enemy& link = Link(c.slot, c.mode, c.slot - 1, 0, 400.0f, 450.0f, 10);
        UpdateRingLink(c.slot);
        const float dp = sqrtf(300.0f * 300.0f + 400.0f * 400.0f);
        const double phi = c.slot * 6.28 / c.ringSize;
        const double k = static_cast<double>(dp) * 0.005;
        // The nudge first (0.2 along x from the leader straight ahead), then the push.
        EXPECT_EQ(link.vx, static_cast<float>(static_cast<double>(0.2f) - k * std::cos(phi)));
        EXPECT_EQ(link.vy, static_cast<float>(0.0 - k * std::sin(phi)));
        EXPECT_EQ(link.x, 400.0f);
    }
}

TEST_F(RingBossTest, TheOuterRingFiresOutwardBelowHalfOneLinkAFrameBySlot)
{
    struct {
        const char* label;
        int slot, age;
        float bossHp;
        bool fires;
    } const cases[] = {
        {"exactly half: no shot", 120, 320, 15000.0f, false},
        {"below half, age % 200 is the slot", 120, 320, 14999.0f, true},
        {"below half, the next frame", 120, 321, 14999.0f, false},
        {"a dead boss's last hit points", 120, 120, -5.0f, true},
        {"slot 199 at remainder 199", 199, 399, 100.0f, true},
        {"slot 100 at remainder 100", 100, 100, 100.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearShots();
        Enemy& boss = BossInPlay(0, EnemyKind::RingBoss, 100.0f, 100.0f);
        boss.hp = c.bossHp;
        if (c.bossHp < 0.0f) boss.active = 0;  // freed, its record kept
        Link(c.slot, 0, c.slot - 1, 0, 300.0f, 250.0f, c.age);
        UpdateRingLink(c.slot);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        // From the link's position, along the line from the boss through it.
        const float h = atan2f(250.0f - 100.0f, 300.0f - 100.0f);
        EXPECT_EQ(shots[0].kind, ShotKind::Plain);
        EXPECT_EQ(shots[0].x, 300.0f);
        EXPECT_EQ(shots[0].y, 250.0f);
        EXPECT_EQ(shots[0].heading, h);
        EXPECT_EQ(shots[0].vx, cosf(h) * 4.0f);
        EXPECT_EQ(shots[0].vy, sinf(h) * 4.0f);
    }
}

TEST_F(RingBossTest, AnOuterLinkInSlot200OrAboveNeverFiresOutward)
{
    BossInPlay(0, EnemyKind::RingBoss, 100.0f, 100.0f).hp = 1.0f;
    for (int slot : {200, 229, 299}) {
        for (int age = 0; age < 400; ++age) {
            Link(slot, 0, slot - 1, 0, 300.0f, 250.0f, age);
            UpdateRingLink(slot);
        }
        EXPECT_TRUE(Shots().empty()) << slot;
    }
}

TEST_F(RingBossTest, TheInnerRingAimsAtTheHeadAtAge150Of200WhateverTheBoss)
{
    HeadAt(500.0f, 100.0f);
    struct {
        int age;
        float bossHp;
        bool fires;
    } const cases[] = {{149, 30000.0f, false}, {150, 30000.0f, true}, {151, 30000.0f, false},
                       {350, 30000.0f, true},  {550, 2.0f, true},     {0, 30000.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        ClearShots();
        BossInPlay(0, EnemyKind::RingBoss, 100.0f, 100.0f).hp = c.bossHp;
        Link(140, 1, 139, 0, 200.0f, 300.0f, c.age);
        UpdateRingLink(140);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        const float h = atan2f(100.0f - 300.0f, 500.0f - 200.0f);
        EXPECT_EQ(shots[0].kind, ShotKind::Plain);
        EXPECT_EQ(shots[0].x, 200.0f);
        EXPECT_EQ(shots[0].heading, h);
        EXPECT_EQ(shots[0].vx, cosf(h) * 5.0f);
        EXPECT_EQ(shots[0].vy, sinf(h) * 5.0f);
    }
}

TEST_F(RingBossTest, ALoadedRingBossFiresItsVolleysByTheLinksAge)
{
    LoadWaveText(4, "2,\n0,300,50,50,\n5,0,320,240,\n");
    const std::vector<int> links = SlotsOf(EnemyKind::RingLink);
    ASSERT_EQ(links.size(), 50u);
    EXPECT_EQ(links.front(), 100);
    EXPECT_EQ(links.back(), 149);
    EXPECT_EQ(enemies[100].parent, 1);
    EXPECT_EQ(enemies[100].leader, 129);
    EXPECT_EQ(enemies[130].isRingHead, 1);
    EXPECT_EQ(enemies[149].pending, 1);
    EXPECT_EQ(enemies[150].pending, 0);
    EXPECT_EQ(enemies[1].hp, 30000.0f);
    // Below half from the start: the outer ring sweeps slots 100 to 129 over the
    // ages 100 to 129, the inner ring's volley comes at 150, and the boss itself
    // starts to turn at 101.
    enemies[1].hp = 14999.0f;
    for (int age = 0; age <= 200; ++age) {
        SCOPED_TRACE(age);
        ClearShots();
        UpdateEnemies();
        const size_t expected = age >= 100 && age <= 129 ? 1u : age == 150 ? 20u : 0u;
        ASSERT_EQ(Shots().size(), expected);
        EXPECT_EQ(enemies[1].heading != 0.0f, age >= 101);
    }
}

TEST_F(RingBossTest, TheRingsComeApartFromTheirHeadsOnceTheBossIsGone)
{
    BossInPlay(0, EnemyKind::RingBoss, 320.0f, 240.0f);
    childCursor = 100;
    LayOutRingLinks(0);
    for (int slot = 100; slot < 150; ++slot) {
        enemies[slot].active = 1;
        enemies[slot].pending = 0;
        enemies[slot].meshPressure = 5000.0f;  // children take no mesh damage
    }
    auto dyingSlots = [] {
        std::vector<int> slots;
        for (int i = 0; i < kEnemySlots; ++i)
            if (enemies[i].dying == 1) slots.push_back(i);
        return slots;
    };
    gameFrames = 5;
    ApplyMeshDamage();
    EXPECT_TRUE(dyingSlots().empty());

    enemies[0].active = 0;
    gameFrames = 6;
    ApplyMeshDamage();
    EXPECT_TRUE(dyingSlots().empty());  // only on multiples of 5
    gameFrames = 10;
    ApplyMeshDamage();
    EXPECT_EQ(dyingSlots(), (std::vector<int>{100, 130}));
    // Their followers go at the next round after the heads were freed.
    for (int slot : {100, 130}) {
        enemies[slot].active = 0;
        enemies[slot].dying = 0;
    }
    gameFrames = 15;
    ApplyMeshDamage();
    EXPECT_EQ(dyingSlots(), (std::vector<int>{101, 131}));
}

// A ring head follows the last link of its ring, which lies in a higher slot:
// in one enemy pass it is placed against where that link stood before the pass;
// the others against their leaders as already moved.
TEST_F(RingBossTest, InOnePassARingHeadFollowsItsLastLinkAsItStoodBefore)
{
    BossInPlay(0, EnemyKind::RingBoss, 320.0f, 240.0f, 20);
    const float xs[3] = {300.0f, 330.0f, 330.0f};
    const float ys[3] = {200.0f, 200.0f, 260.0f};  // the last link 60 from its leader: it moves 30
    for (int i = 0; i < 3; ++i) {
        Enemy& link = InPlay(100 + i, EnemyKind::RingLink, xs[i], ys[i], 5);
        link.isChild = 1;
        link.mode = 0;
        link.parent = 0;
        link.leader = i == 0 ? 102 : 99 + i;
        link.isRingHead = i == 0 ? 1 : 0;
        link.vx = 4.0f;
        link.vy = -3.0f;
    }
    const float lastX = enemies[102].x, lastY = enemies[102].y;
    UpdateEnemies();
    const auto placedDistance = [](const Enemy& link, float lx, float ly) {
        return std::hypot(lx - (link.x - link.vx), ly - (link.y - link.vy));
    };
    EXPECT_NEAR(placedDistance(enemies[100], lastX, lastY), 30.0, 1e-3);
    EXPECT_GT(std::fabs(placedDistance(enemies[100], enemies[102].x, enemies[102].y) - 30.0), 0.5);
    EXPECT_NEAR(placedDistance(enemies[101], enemies[100].x, enemies[100].y), 30.0, 1e-3);
    EXPECT_NEAR(placedDistance(enemies[102], enemies[101].x, enemies[101].y), 30.0, 1e-3);
}

}  // namespace
