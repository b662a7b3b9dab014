// The FormationBoss family: the 50 links on their formation points with their
// chain and draws, the boss's turn and its reversals, its new target every 250
// frames, its two phases by hit points with their rings, the links' switch to
// their home points at 15000, and a load of a wave with the boss row.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "PlayFixture.h"
#include "game/bosses/FormationBoss.h"
#include "game/enemies/Enemies.h"
#include "game/run/StageLoader.h"
#include "game/state/GameRandom.h"

namespace {

// Works on the global enemy and shot tables. Boss and Link write a slot directly, so a test can
// step one actor at a chosen age without loading a wave, and it calls either that actor's own
// update or UpdateEnemies for whole frames.
class FormationBossTest : public PlayTest {
protected:
    // Clears the whole slot first, so velocity, heading and turnDir from an earlier case cannot
    // leak in. The target starts on the boss itself, which steers it along plus x; a test that
    // wants another direction sets targetX and targetY afterwards. The reference is to the table
    // slot, so it shows what the update wrote.
    Enemy& Boss(int slot, float x, float y, int age)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = EnemyKind::FormationBoss;
        e.age = age;
        e.x = e.targetX = x;
        e.y = e.targetY = y;
        e.size = 64.0f;
        e.hp = e.maxHp = 30000.0f;
        e.appearDelay = 25;
        return e;
    }
    // The link names its boss both as parent and as leader, like the first link of a chain. Target
    // and home points keep the defaults of Enemy{}, so a test must set those it depends on.
    Enemy& Link(int slot, int parent, float x, float y)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.isChild = 1;
        e.kind = EnemyKind::FormationLink;
        e.parent = parent;
        e.leader = parent;
        e.x = x;
        e.y = y;
        e.size = 16.0f;
        return e;
    }
    // The first seed from 1 whose first draw gives a turn reversal, or does not.
    static unsigned SeedWithReversal(bool reversal)
    {
        // The search has no upper bound and leaves the generator with one draw already taken.
        // Callers therefore seed again with the returned value, so that the boss's first draw is
        // the one tested here.
        for (unsigned seed = 1;; ++seed) {
            SeedGameRand(seed);
            if ((GameRand() % 1000 == 0) == reversal) return seed;
        }
    }
};

TEST_F(FormationBossTest, TheFiftyLinksStartOnTheirFormationPointsAsAChain)
{
    // The boss's place should not matter: the points expected below are fixed screen positions,
    // the same for a boss at (500, 400) as for one anywhere else.
    Boss(3, 500.0f, 400.0f, 0);
    enemies[3].turnDir = 2;
    childCursor = 150;
    SeedGameRand(11);
    // Takes the same 100 draws the layout will take, then seeds again so that the layout starts
    // from the first. Each link uses two, vx before vy: link 7 has draws 14 and 15.
    std::vector<int> draws;
    for (int i = 0; i < 100; ++i) draws.push_back(GameRand() % 20 - 10);
    SeedGameRand(11);
    LayOutFormationLinks(3);
    EXPECT_EQ(GameRandDraws(), 100u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[150 + i];
        EXPECT_EQ(link.kind, EnemyKind::FormationLink);
        EXPECT_EQ(link.pending, 1);
        EXPECT_EQ(link.active, 0);
        EXPECT_EQ(link.isChild, 1);
        EXPECT_EQ(link.appearDelay, 25);
        EXPECT_EQ(link.size, 16.0f);
        // The chain runs through the slots: link 0 in slot 150 follows the boss in slot 3, link 1
        // in slot 151 follows 150, and so on. The parent stays the boss for the whole chain, since
        // a link reads its boss's hit points through it.
        EXPECT_EQ(link.leader, i == 0 ? 3 : 149 + i);
        EXPECT_EQ(link.parent, 3);
        EXPECT_EQ(link.x, link.targetX);
        EXPECT_EQ(link.y, link.targetY);
        EXPECT_EQ(std::fmod(link.x, 32.0f), 0.0f);
        EXPECT_EQ(std::fmod(link.homeY, 32.0f), 0.0f);
        EXPECT_EQ(link.vx, static_cast<float>(draws[2 * i]));
        EXPECT_EQ(link.vy, static_cast<float>(draws[2 * i + 1]));
    }
    // Some points of the two figures, among them the four beyond the walls.
    struct {
        int i;
        float x, y, homeX, homeY;
    } const points[] = {{0, 192, 0, 96, 448},    {8, 352, 96, 352, 352}, {16, 64, 160, 224, 288},
                        {29, 0, 288, 352, 192},  {37, 448, 320, 0, 64},  {42, 608, 320, 320, 64},
                        {48, 320, 416, 320, 32}, {49, 320, 448, 320, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.i);
        const Enemy& link = enemies[150 + p.i];
        EXPECT_EQ(link.x, p.x);
        EXPECT_EQ(link.y, p.y);
        EXPECT_EQ(link.homeX, p.homeX);
        EXPECT_EQ(link.homeY, p.homeY);
    }
    EXPECT_EQ(enemies[3].turnDir, 2);    // the boss's sense of turning is kept
    EXPECT_EQ(enemies[200].pending, 0);  // the block ends at 199
}

TEST_F(FormationBossTest, LinksPastTheTableAreNotMade)
{
    Boss(0, 300.0f, 200.0f, 0);
    // Slots 280 to 299 leave room for 20 of the 50 links. At two draws each that makes 40, so the
    // 30 links without a slot take no draws either.
    childCursor = 280;
    SeedGameRand(3);
    LayOutFormationLinks(0);
    EXPECT_EQ(GameRandDraws(), 40u);
    EXPECT_EQ(enemies[299].kind, EnemyKind::FormationLink);
    EXPECT_EQ(enemies[299].leader, 298);
    EXPECT_EQ(enemies[280].leader, 0);
}

TEST_F(FormationBossTest, TheHeadingTurnsDownOrUpAndNowAndThenReverses)
{
    const double step = 0.010466666666666668;
    // The reversal comes before the turn in the same frame, so the heading already moves the new
    // way: from 1, a reversal gives 0 and 0.5 goes down by one step. Without a reversal, 2 turns
    // like 1 and is not normalised.
    struct {
        const char* label;
        int turnDir;
        bool reversal;
        int after;
        double sign;
    } const cases[] = {
        {"0 turns down", 0, false, 0, -1.0},           {"1 turns up", 1, false, 1, 1.0},
        {"2 turns up and is kept", 2, false, 2, 1.0},  {"a reversal of 2 gives 1: still up", 2, true, 1, 1.0},
        {"a reversal of 1 gives 0", 1, true, 0, -1.0}, {"a reversal of 0 gives 1", 0, true, 1, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Age 201 is no multiple of 250, so no target is drawn and the reversal roll is the
        // frame's single draw.
        Enemy& e = Boss(0, 300.0f, 200.0f, 201);
        e.turnDir = c.turnDir;
        e.heading = 0.5f;
        SeedGameRand(SeedWithReversal(c.reversal));
        UpdateFormationBoss(0);
        EXPECT_EQ(GameRandDraws(), 1u);
        EXPECT_EQ(e.turnDir, c.after);
        EXPECT_EQ(e.heading, static_cast<float>(static_cast<double>(0.5f) + c.sign * step));
    }
}

TEST_F(FormationBossTest, EveryTwoHundredFiftyFramesANewTargetIsDrawn)
{
    for (int age : {249, 250, 251, 500, 750}) {
        SCOPED_TRACE(age);
        Enemy& e = Boss(0, 300.0f, 200.0f, age);
        e.targetX = 100.0f;
        e.targetY = 200.0f;  // straight to the left
        SeedGameRand(5);
        // The first draw of the frame is the reversal roll, made even when a target follows. It is
        // thrown away here so that the next two give x and then y; another order in the boss's
        // step would shift both.
        GameRand();
        const float tx = static_cast<float>(GameRand() % 560 - 40);
        const float ty = static_cast<float>(GameRand() % 400 - 40);
        SeedGameRand(5);
        UpdateFormationBoss(0);
        const bool draws = age % 250 == 0;
        EXPECT_EQ(GameRandDraws(), draws ? 3u : 1u);
        EXPECT_EQ(e.targetX, draws ? tx : 100.0f);
        EXPECT_EQ(e.targetY, draws ? ty : 200.0f);
        // The angle is taken to the target as it stands after the update, so a new target already
        // steers the boss in the frame that draws it. The slot starts at rest and above half its
        // hit points, which leaves exactly one unit of pull as the velocity.
        const float a = atan2f(e.targetY - 200.0f, e.targetX - 300.0f);
        EXPECT_EQ(e.vx, cosf(a));
        EXPECT_EQ(e.vy, sinf(a));
    }
    // Targets lie in x -40..519 and y -40..359.
    Enemy& e = Boss(0, 300.0f, 200.0f, 250);
    for (unsigned seed = 1; seed < 200; ++seed) {
        SeedGameRand(seed);
        // The slot is not rebuilt between seeds, so the age is put back to 250 before each step to
        // make sure that every pass draws a target. Velocity may build up meanwhile, but the range
        // check does not depend on it.
        e.age = 250;
        UpdateFormationBoss(0);
        EXPECT_GE(e.targetX, -40.0f);
        EXPECT_LE(e.targetX, 519.0f);
        EXPECT_GE(e.targetY, -40.0f);
        EXPECT_LE(e.targetY, 359.0f);
    }
}

TEST_F(FormationBossTest, ABossOnItsTargetAcceleratesAlongPlusX)
{
    // Boss puts the target on the boss, so both differences are 0. atan2f(0, 0) is 0, and its
    // cosine and sine give a pull of (1, 0) instead of none.
    Enemy& e = Boss(0, 300.0f, 200.0f, 201);
    SeedGameRand(SeedWithReversal(false));
    UpdateFormationBoss(0);
    EXPECT_EQ(e.vx, 1.0f);
    EXPECT_EQ(e.vy, 0.0f);
}

TEST_F(FormationBossTest, ATargetBeyondTheCornerHoldsTheBossAgainstTheWalls)
{
    // Age 101 is the first at which the boss steps, and 100 frames end before age 250, so the
    // target in the corner is not replaced during the run.
    Enemy& e = Boss(0, 60.0f, 60.0f, 101);
    e.targetX = -40.0f;
    e.targetY = -40.0f;
    SeedGameRand(9);
    for (int frame = 0; frame < 100; ++frame) UpdateEnemies();  // ages 101 to 200
    EXPECT_EQ(e.x, 16.0f);
    EXPECT_EQ(e.y, 16.0f);
    EXPECT_EQ(e.targetX, -40.0f);
}

TEST_F(FormationBossTest, ThePhasesAndTheirRingsFollowHitPointsAndAge)
{
    // The phase changes strictly below 15000, and the ring goes by age % 200. Age 396 leaves 196
    // and fires in the lower phase, while 360 leaves 160 and fires in the upper one.
    struct {
        const char* label;
        float hp;
        int age;
        size_t shots;
        int kind;
        float speed;
        float pull;  // times cos/sin of the angle to the target
    } const cases[] = {
        {"half exactly: upper phase, its ring at 160", 15000.0f, 160, 5, ShotKind::Plain, 3.0f, 1.0f},
        {"upper phase at 360", 30000.0f, 360, 5, ShotKind::Plain, 3.0f, 1.0f},
        {"upper phase: none at 164", 30000.0f, 164, 0, 0, 0.0f, 1.0f},
        {"upper phase: none at 159", 30000.0f, 159, 0, 0, 0.0f, 1.0f},
        {"lower phase: none at remainder 160", 14999.0f, 160, 0, 0, 0.0f, 2.0f},
        {"lower phase: remainder 164", 14999.0f, 164, 5, ShotKind::Drag, 1.0f, 2.0f},
        {"lower phase: remainder 196", 14999.0f, 396, 5, ShotKind::Drag, 1.0f, 2.0f},
        {"lower phase: none at remainder 162", 14999.0f, 162, 0, 0, 0.0f, 2.0f},
        {"lower phase: none at remainder 0", 14999.0f, 200, 0, 0, 0.0f, 2.0f},
        {"lower phase: none at remainder 100", 14999.0f, 300, 0, 0, 0.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Shots from the case before would otherwise be counted in this one.
        for (EnemyShot& s : enemyShots) s.active = 0;
        Enemy& e = Boss(0, 300.0f, 200.0f, c.age);
        e.targetX = 400.0f;
        e.targetY = 300.0f;
        e.hp = c.hp;
        e.turnDir = 0;
        e.heading = 1.0f;
        SeedGameRand(SeedWithReversal(false));
        UpdateFormationBoss(0);
        const float a = atan2f(100.0f, 100.0f);
        if (c.pull == 1.0f) {
            EXPECT_EQ(e.vx, cosf(a));
        } else {
            EXPECT_EQ(e.vx, (0.0f + cosf(a)) + cosf(a));
            EXPECT_EQ(e.vy, (0.0f + sinf(a)) + sinf(a));
        }
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), c.shots);
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            // About the boss's heading of this frame, the first shot 1.57 / 7 short.
            const double offset = static_cast<double>(k) * 6.28 / 5.0 - 1.57 / 7.0;
            // Uses the heading after this frame's turn. Shots lie 6.28 / 5 = 1.256 apart, so shot
            // 0 is at about -0.224 from the heading and shot 1 at about +1.032.
            const float h = static_cast<float>(static_cast<double>(e.heading) + offset);
            EXPECT_EQ(shots[k].heading, h);
            EXPECT_EQ(shots[k].kind, c.kind);
            EXPECT_NEAR(std::hypot(shots[k].x - 300.0f, shots[k].y - 200.0f), 56.0, 1e-4);
            EXPECT_EQ(shots[k].vx, cosf(h) * c.speed);
            EXPECT_EQ(shots[k].vy, sinf(h) * c.speed);
        }
    }
}

TEST_F(FormationBossTest, ARingIntoANearlyFullShotTableKeepsItsFirstShots)
{
    // Slots from 197 on are free. The ring fills them in firing order, so shots 0, 1 and 2 of the
    // five must land in 197, 198 and 199.
    for (int s = 0; s < kEnemyShotSlots; ++s) enemyShots[s].active = s < 197 ? 1 : 0;
    Enemy& e = Boss(0, 300.0f, 200.0f, 160);
    e.turnDir = 1;
    SeedGameRand(SeedWithReversal(false));
    UpdateFormationBoss(0);
    for (int k = 0; k < 3; ++k) {
        const float h = static_cast<float>(static_cast<double>(e.heading) +
                                           (static_cast<double>(k) * 6.28 / 5.0 - 0.22428571428571428));
        EXPECT_EQ(enemyShots[197 + k].heading, h);
    }
}

TEST_F(FormationBossTest, ALinkHoldsItsFormationPointThenGoesHomeAt15000)
{
    // Steering is a fixed 0.3 on each axis by the sign of the difference, whatever the distance.
    // At exactly 15000 the links already go home although the boss itself is still in its upper
    // phase: the two limits differ at that one value and should not be merged.
    struct {
        const char* label;
        float bossHp;
        float x, y;
        float vx, vy;
    } const cases[] = {
        {"on its point: no steering", 30000.0f, 200.0f, 100.0f, 0.0f, 0.0f},
        {"0.1 beyond: 0.3 back", 15000.5f, 200.1f, 99.9f, static_cast<float>(0.0 - 0.3), static_cast<float>(0.0 + 0.3)},
        {"15000 exactly: home", 15000.0f, 200.0f, 100.0f, static_cast<float>(0.0 + 0.3), static_cast<float>(0.0 + 0.3)},
        {"a dead boss's hit points: home", -50.0f, 500.0f, 500.0f, static_cast<float>(0.0 - 0.3),
         static_cast<float>(0.0 - 0.3)},
        {"on its home point", 100.0f, 300.0f, 400.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The link looks up these hit points through its parent slot on every step, so changing
        // the boss alone is enough to switch its goal.
        Boss(0, 100.0f, 100.0f, 0).hp = c.bossHp;
        Enemy& link = Link(100, 0, c.x, c.y);
        link.targetX = 200.0f;
        link.targetY = 100.0f;
        link.homeX = 300.0f;
        link.homeY = 400.0f;
        UpdateFormationLink(100);
        EXPECT_EQ(link.vx, c.vx);
        EXPECT_EQ(link.vy, c.vy);
    }
    // A link that names no slot of the table as its boss stands still.
    Enemy& stray = Link(100, 300, 10.0f, 10.0f);
    stray.targetX = 200.0f;
    UpdateFormationLink(100);
    EXPECT_EQ(stray.vx, 0.0f);
}

TEST_F(FormationBossTest, ALinkWhosePointLiesBeyondTheTopWallIsHeldAt16)
{
    // An inactive boss does not step, but its 30000 hit points still hold the link to its
    // formation point rather than its home point.
    Boss(0, 300.0f, 200.0f, 0).active = 0;  // its hit points only
    Enemy& link = Link(100, 0, 192.0f, 40.0f);
    link.targetX = 192.0f;
    link.targetY = 0.0f;
    for (int frame = 0; frame < 300; ++frame) UpdateEnemies();
    EXPECT_EQ(link.y, 16.0f);
    // The link is still pulled up by 0.3 a frame towards y 0, yet ends each frame at the wall
    // without speed, so no velocity piles up there.
    EXPECT_EQ(link.vy, 0.0f);
    EXPECT_EQ(link.x, 192.0f);
}

TEST_F(FormationBossTest, AWaveWithTheBossRowLaysItsLinksFromSlot100)
{
    std::filesystem::create_directories("stage");
    // After the row count, each row gives kind, delay, x and y. The delays of 5000 keep the first
    // and third rows from appearing during the frames run below, so the draws counted there can be
    // put down to the boss.
    WriteFile("stage/stage_sta6.vsx", "3,\n0,5000,100,100,\n11,30,300,200,\n40,5000,50,60,\n");
    // Marks every slot beforehand, so that the check on the boss shows that neither the loader nor
    // the layout writes turnDir.
    for (Enemy& e : enemies) e.turnDir = 2;
    wave = 6;
    waveLoadRequest = 1;
    SeedGameRand(4);
    ASSERT_TRUE(LoadWave());
    EXPECT_EQ(GameRandDraws(), 100u);
    EXPECT_EQ(childCursor, 150);
    const Enemy& boss = enemies[1];
    EXPECT_EQ(boss.kind, EnemyKind::FormationBoss);
    EXPECT_EQ(boss.hp, 30000.0f);
    EXPECT_EQ(boss.size, 64.0f);
    EXPECT_EQ(boss.turnDir, 2);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[100 + i];
        EXPECT_EQ(link.kind, EnemyKind::FormationLink);
        EXPECT_EQ(link.pending, 1);
        EXPECT_EQ(link.appearDelay, 30);
        EXPECT_EQ(link.leader, i == 0 ? 1 : 99 + i);
        EXPECT_EQ(link.parent, 1);
        EXPECT_EQ(link.hp, 0.0f);
    }
    EXPECT_EQ(enemies[150].pending, 0);
    EXPECT_EQ(enemies[2].kind, EnemyKind::Spinner);

    // The links appear with the boss, in the 30th frame; the boss turns from age 101.
    for (int frame = 0; frame < 30; ++frame) UpdateEnemies();
    EXPECT_EQ(enemies[1].age, 1);
    EXPECT_EQ(enemies[1].active, 1);
    EXPECT_EQ(enemies[100].active, 1);
    EXPECT_EQ(enemies[149].active, 1);
    // The boss has age 1 here. The next 100 frames step it at ages 1 to 100, and the one after at
    // age 101, where its reversal roll is the single new draw.
    const uint64_t before = GameRandDraws();
    for (int frame = 0; frame < 100; ++frame) UpdateEnemies();
    EXPECT_EQ(GameRandDraws(), before);  // ages 0 to 100: the boss draws nothing
    UpdateEnemies();
    EXPECT_EQ(GameRandDraws(), before + 1);
}

// Both figures whole: the formation point and the home point of every link.
TEST_F(FormationBossTest, EveryLinkTakesItsRowOfBothFigures)
{
    struct Row {
        float x, y, homeX, homeY;
    };
    // Row order is link order and must not be sorted differently. Formation points run from the
    // top down and home points from the bottom up, left to right within a line, so link 0 goes
    // from (192, 0) to (96, 448) and link 49 from (320, 448) to (320, 0).
    const Row rows[50] = {
        {192, 0, 96, 448}, {192, 32, 480, 448}, {192, 64, 96, 416}, {192, 96, 480, 416},
        {224, 96, 96, 384}, {256, 96, 480, 384}, {288, 96, 96, 352}, {320, 96, 224, 352},
        {352, 96, 352, 352}, {448, 96, 384, 352}, {480, 96, 416, 352}, {512, 96, 448, 352},
        {544, 96, 480, 352}, {576, 96, 96, 320}, {608, 96, 224, 320}, {192, 128, 480, 320},
        {64, 160, 224, 288}, {96, 160, 480, 288}, {128, 160, 224, 256}, {160, 160, 480, 256},
        {192, 160, 224, 224}, {288, 224, 96, 192}, {320, 224, 128, 192}, {352, 224, 160, 192},
        {384, 224, 192, 192}, {416, 224, 224, 192}, {448, 224, 256, 192}, {480, 224, 288, 192},
        {512, 224, 320, 192}, {0, 288, 352, 192}, {32, 288, 224, 160}, {64, 288, 512, 160},
        {96, 288, 544, 160}, {128, 288, 576, 160}, {160, 288, 608, 160}, {192, 288, 224, 128},
        {224, 288, 224, 96}, {448, 320, 0, 64}, {480, 320, 32, 64}, {512, 320, 64, 64},
        {544, 320, 96, 64}, {576, 320, 224, 64}, {608, 320, 320, 64}, {192, 384, 352, 64},
        {224, 384, 384, 64}, {256, 384, 416, 64}, {288, 384, 448, 64}, {320, 384, 480, 64},
        {320, 416, 320, 32}, {320, 448, 320, 0}
    };
    Boss(1, 50.0f, 60.0f, 0);
    childCursor = 100;
    LayOutFormationLinks(1);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Enemy& link = enemies[100 + i];
        EXPECT_EQ(link.x, rows[i].x);
        EXPECT_EQ(link.targetX, rows[i].x);
        EXPECT_EQ(link.y, rows[i].y);
        EXPECT_EQ(link.targetY, rows[i].y);
        EXPECT_EQ(link.homeX, rows[i].homeX);
        EXPECT_EQ(link.homeY, rows[i].homeY);
    }
}

// The turn formed in double from the float heading, on headings where a float
// sum would round otherwise.
TEST_F(FormationBossTest, TheTurnIsFormedInDoubleBothWays)
{
    const double step = 0.010466666666666668;
    // The turnDir of 5 shows that any value tried other than 0 turns the heading up, not just 1
    // and 2.
    struct {
        int turnDir;
        float heading;
        double sign;
    } const cases[] = {{0, -0.05f, -1.0}, {1, -0.05f, 1.0}, {0, 0.05f, -1.0}, {5, 0.05f, 1.0}, {0, -0.007f, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const float turned = static_cast<float>(static_cast<double>(c.heading) + c.sign * step);
        // Guards the case itself: if float and double sums agreed for this heading, the check
        // after the update could not tell them apart.
        ASSERT_NE(turned, c.heading + static_cast<float>(c.sign * step));
        Enemy& e = Boss(0, 300.0f, 200.0f, 201);
        e.turnDir = c.turnDir;
        e.heading = c.heading;
        SeedGameRand(SeedWithReversal(false));
        UpdateFormationBoss(0);
        EXPECT_EQ(e.heading, turned);
    }
}

// Below half the pull is added twice, each time rounded to float: not twice the
// pull added once.
TEST_F(FormationBossTest, TheLowerPhasesPullIsTwoFloatAdditions)
{
    Enemy& e = Boss(0, 300.0f, 200.0f, 201);
    e.targetX = 400.0f;
    e.targetY = 230.0f;
    e.hp = 14999.0f;
    // Starting from -3 makes both additions round. From rest, adding the same cosine twice would
    // equal doubling it, and the two ways could not be told apart.
    e.vx = -3.0f;
    e.vy = -3.0f;
    SeedGameRand(SeedWithReversal(false));
    UpdateFormationBoss(0);
    // Worked out at run time, as the game does (not folded by the compiler).
    volatile float dy = 30.0f;
    const float a = atan2f(dy, 100.0f);
    const float vx = (-3.0f + cosf(a)) + cosf(a);
    const float vy = (-3.0f + sinf(a)) + sinf(a);
    ASSERT_NE(vx, -3.0f + 2.0f * cosf(a));
    ASSERT_NE(vy, -3.0f + 2.0f * sinf(a));
    EXPECT_EQ(e.vx, vx);
    EXPECT_EQ(e.vy, vy);
}

// The link's 0.3 a frame is formed in double, both ways, on velocities where a
// float sum would round otherwise.
TEST_F(FormationBossTest, ALinksSteeringIsFormedInDoubleBothWays)
{
    const float v = -1.68f;
    // Both signs are checked first, because the right-hand target adds 0.3 to vx while the one
    // above takes 0.3 from vy, and each must be able to expose a float sum.
    ASSERT_NE(static_cast<float>(static_cast<double>(v) + 0.3), v + 0.3f);
    ASSERT_NE(static_cast<float>(static_cast<double>(v) - 0.3), v - 0.3f);
    Boss(0, 100.0f, 100.0f, 0);
    Enemy& link = Link(100, 0, 150.0f, 250.0f);
    link.targetX = 200.0f;  // to the right
    link.targetY = 100.0f;  // above
    link.vx = v;
    link.vy = v;
    UpdateFormationLink(100);
    EXPECT_EQ(link.vx, static_cast<float>(static_cast<double>(v) + 0.3));
    EXPECT_EQ(link.vy, static_cast<float>(static_cast<double>(v) - 0.3));
}

}  // namespace
