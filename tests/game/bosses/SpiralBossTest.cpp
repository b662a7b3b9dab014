// The SpiralBoss family: the six guards on their circle with their chain and
// draws, the boss's hold of its spot, its three thirds by hit points with the
// rings by age, the spiral and the random spray, volleys into a nearly full shot
// table, the guards' hold and their pull on the mesh, and a load of the boss row.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "PlayFixture.h"
#include "game/bosses/SpiralBoss.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/Mesh.h"
#include "game/run/StageLoader.h"
#include "game/state/GameRandom.h"

namespace {

// These tests place a boss or guard straight into the global enemies table, run one SpiralBoss
// step and read back its velocities, the shots and the number of random draws. A fixture helper
// resets a slot to a full-strength boss on its spot, and a test then changes age, hit points or
// position to pick the attack. Where chance matters, the seed is set twice: once to record the
// expected numbers, once so that the code under test meets the same ones. One test goes through
// the wave loader, the frame update and the mesh step instead. The closing tests repeat the
// arithmetic in the same precision and compare floats for equality.
class SpiralBossTest : public PlayTest {
protected:
    // Clears the slot first, so velocity and heading start at zero and nothing carries over from
    // an earlier case. Position and target are equal, so the hold adds nothing until a test moves
    // the boss. The returned reference is the live slot, which lets callers change hit points or
    // position before the update.
    Enemy& Boss(int slot, float x, float y, int age)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = EnemyKind::SpiralBoss;
        e.age = age;
        e.x = e.targetX = x;
        e.y = e.targetY = y;
        e.size = 128.0f;
        e.hp = e.maxHp = 50000.0f;
        e.appearDelay = 12;
        return e;
    }
    // Frees the slots by their flag alone; the other fields keep their old contents.
    static void ClearShots()
    {
        for (EnemyShot& s : enemyShots) s.active = 0;
    }
};

TEST_F(SpiralBossTest, TheSixGuardsStandOnACircleAboutTheScreenCentre)
{
    // Placed well off the screen centre, so a circle laid about the boss instead would fail the
    // spots below.
    Boss(2, 100.0f, 400.0f, 0);
    childCursor = 200;
    // A marker value: it must survive the layout, which shows that parent is left unwritten.
    for (int i = 0; i < 6; ++i) enemies[200 + i].parent = 77;
    SeedGameRand(8);
    std::vector<int> draws;
    // Two numbers a guard, x velocity before y. A draw whose remainder is 17 gives 7, and the
    // range is -10 to 9.
    for (int i = 0; i < 12; ++i) draws.push_back(GameRand() % 20 - 10);
    SeedGameRand(8);
    LayOutSpiralGuards(2);
    // Seeding restarts the count, so the twelve draws recorded above are not in it.
    EXPECT_EQ(GameRandDraws(), 12u);
    struct {
        float x, y;
    } const spots[] = {{540.0f, 240.0f}, {430.1f, 430.5f}, {210.2f, 430.6f},
                       {100.0f, 240.4f}, {209.6f, 49.7f},  {429.5f, 49.2f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Enemy& g = enemies[200 + i];
        EXPECT_EQ(g.kind, EnemyKind::SpiralGuard);
        EXPECT_EQ(g.pending, 1);
        EXPECT_EQ(g.isChild, 1);
        EXPECT_EQ(g.appearDelay, 12);
        EXPECT_EQ(g.size, 16.0f);
        // The guards form a chain: the first follows the boss in slot 2, each later one the slot
        // before it, so guard 3 in slot 203 follows 202.
        EXPECT_EQ(g.leader, i == 0 ? 2 : 199 + i);
        EXPECT_EQ(g.parent, 77);  // guards get no boss slot
        // The table is rounded to a tenth, hence a tolerance just over half of that.
        EXPECT_NEAR(g.x, spots[i].x, 0.06);
        EXPECT_NEAR(g.y, spots[i].y, 0.06);
        // With target and position equal, a guard starts with no pull from its hold.
        EXPECT_EQ(g.targetX, g.x);
        EXPECT_EQ(g.targetY, g.y);
        EXPECT_EQ(g.vx, static_cast<float>(draws[2 * i]));
        EXPECT_EQ(g.vy, static_cast<float>(draws[2 * i + 1]));
    }
    // cosf(3.14) is not exactly -1.
    EXPECT_NEAR(enemies[203].x, 100.0003f, 5e-5);
    // An exact half turn would give 100; 3.14 falls a little short of it, and the radius of 220
    // makes that visible.
    EXPECT_GT(enemies[203].x, 100.0001f);
    // The sine of 3.14 is about 0.0016, which over 220 pixels puts this guard 0.35 below the
    // centre line.
    EXPECT_NEAR(enemies[203].y, 240.35f, 0.01);
    EXPECT_EQ(enemies[206].pending, 0);  // 44 slots of the block stay empty
}

TEST_F(SpiralBossTest, TheBossAndItsGuardsHoldTheirSpots)
{
    struct {
        const char* label;
        float x, y;
        float vx, vy;
    } const cases[] = {
        {"on the spot: no pull", 300.0f, 200.0f, 0.0f, 0.0f},
        {"right of and above it", 300.5f, 199.5f, static_cast<float>(0.0 - 0.3), static_cast<float>(0.0 + 0.3)},
        {"left of and below it", 299.0f, 201.0f, static_cast<float>(0.0 + 0.3), static_cast<float>(0.0 - 0.3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy& boss = Boss(0, 300.0f, 200.0f, 161);  // no ring at 161
        boss.x = c.x;
        boss.y = c.y;
        // A stale heading, to show that the update sets it back to 0.
        boss.heading = 2.0f;
        UpdateSpiralBoss(0);
        EXPECT_EQ(boss.heading, 0.0f);
        // The pull has a fixed size whatever the distance: half a pixel off and a whole pixel off
        // both change the velocity by 0.3, each axis on its own.
        EXPECT_EQ(boss.vx, c.vx);
        EXPECT_EQ(boss.vy, c.vy);

        Enemy& guard = enemies[100];
        guard = Enemy{};
        guard.active = 1;
        guard.kind = EnemyKind::SpiralGuard;
        guard.targetX = 300.0f;
        guard.targetY = 200.0f;
        guard.x = c.x;
        guard.y = c.y;
        UpdateSpiralGuard(100);
        EXPECT_EQ(guard.vx, c.vx);
        EXPECT_EQ(guard.vy, c.vy);
    }
    EXPECT_TRUE(Shots().empty());
}

TEST_F(SpiralBossTest, TheThirdsOfItsHitPointsChooseTheAttack)
{
    const float oneThird = 50000.0f / 3.0f;
    // An exact third belongs to the phase above it. The cases take the boundary itself and,
    // through nextafter, the very next float below, so a comparison that is strict the wrong way
    // shows up.
    const float twoThirds = (50000.0f * 2.0f) / 3.0f;
    struct {
        const char* label;
        float hp;
        int age;
        size_t shots;
        int kind;
        uint64_t draws;
    } const cases[] = {
        {"upper: ring A at 160", 50000.0f, 160, 50, ShotKind::Plain, 0},
        {"upper: ring B at 240", 50000.0f, 240, 50, ShotKind::Plain, 0},
        {"upper: ring A at 320", 50000.0f, 320, 50, ShotKind::Plain, 0},
        {"upper: ring B at 400", 50000.0f, 400, 50, ShotKind::Plain, 0},
        {"upper: nothing between", 50000.0f, 200, 0, 0, 0},
        {"two thirds exactly: upper", twoThirds, 160, 50, ShotKind::Plain, 0},
        {"below two thirds: middle", std::nextafter(twoThirds, 0.0f), 160, 1, ShotKind::Spiral, 0},
        {"one third exactly: middle", oneThird, 851, 1, ShotKind::Spiral, 0},
        {"middle: none at remainder 50", oneThird, 850, 0, 0, 0},
        {"middle: none at remainder 0", oneThird, 800, 0, 0, 0},
        {"middle: odd ages too", oneThird, 853, 1, ShotKind::Spiral, 0},
        {"below one third: spray at even ages", std::nextafter(oneThird, 0.0f), 200, 1, ShotKind::Plain, 1},
        {"last: none at odd ages", 100.0f, 201, 0, 0, 0},
        {"last: no ring at 160", 100.0f, 160, 1, ShotKind::Plain, 1},
    };
    // The middle third fires while the age's remainder by 800 is above 50: 850 leaves 50 and is
    // silent, 853 leaves 53 and fires. The last third goes by even ages and ignores the ring ages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearShots();
        Enemy& e = Boss(0, 320.0f, 240.0f, c.age);
        e.hp = c.hp;
        SeedGameRand(6);
        UpdateSpiralBoss(0);
        EXPECT_EQ(GameRandDraws(), c.draws);
        const std::vector<EnemyShot> shots = Shots();
        // In the rows that expect no shots the loop below has nothing to visit, so their kind of 0
        // is not compared.
        ASSERT_EQ(shots.size(), c.shots);
        for (const EnemyShot& s : shots) EXPECT_EQ(s.kind, c.kind);
    }
}

// Neighbouring shots are 6.28 / 6.07 = 1.0346 radians apart, so six steps make 6.2076, just under
// a full turn. Shot 6 thus lands beside shot 0, and the 50 shots gather in six narrow fans, two of
// nine shots and four of eight. Headings keep growing and are not wrapped to one turn.
TEST_F(SpiralBossTest, TheRingsGatherIntoSixFans)
{
    struct {
        int age;
        double expected[3];  // directions of shots 0, 1 and 6
        float startRadius;
    } const rings[] = {{160, {0.0, 1.0346, 6.2076}, 16.0f}, {240, {0.5233, 1.5579, 6.7309}, 0.0f}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.age);
        ClearShots();
        Boss(0, 320.0f, 240.0f, ring.age);
        UpdateSpiralBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), 50u);
        EXPECT_NEAR(shots[0].heading, ring.expected[0], 1e-4);
        EXPECT_NEAR(shots[1].heading, ring.expected[1], 1e-4);
        EXPECT_NEAR(shots[6].heading, ring.expected[2], 1e-4);
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const EnemyShot& s = shots[k];
            // Ring A starts 16 pixels out, ring B in the boss's centre.
            EXPECT_NEAR(std::hypot(s.x - 320.0f, s.y - 240.0f), ring.startRadius, 1e-4);
            // Equality holds because the velocity is taken from the heading after it was rounded
            // to float.
            EXPECT_EQ(s.vx, cosf(s.heading) * 3.0f);
            EXPECT_EQ(s.vy, sinf(s.heading) * 3.0f);
            // Each shot of a fan 0.0756 short of the one six places before.
            if (k >= 6) {
                EXPECT_NEAR(s.heading - shots[k - 6].heading - 2.0 * M_PI, -0.0756, 1e-4);
            }
        }
    }
}

TEST_F(SpiralBossTest, TheSpiralTurns1Point2DegreesAFrameOfAge)
{
    for (int age : {51, 851, 1000}) {
        SCOPED_TRACE(age);
        ClearShots();
        // 20000 lies in the middle third, between about 16667 and 33333. Age 51 gives 61.2
        // degrees, or 1.0681 radians; at later ages the direction runs on past a full turn.
        Boss(0, 320.0f, 240.0f, age).hp = 20000.0f;
        UpdateSpiralBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0].heading, age * 1.2 * 3.1415 / 180.0, 1e-5);
        EXPECT_EQ(shots[0].x, 320.0f);
        EXPECT_EQ(shots[0].y, 240.0f);
        EXPECT_EQ(shots[0].vx, cosf(shots[0].heading) * 5.0f);
    }
}

TEST_F(SpiralBossTest, TheSprayFiresInWholeDegreesFrom16PixelsOut)
{
    SeedGameRand(21);
    // Looks ahead at the number the spray will draw; seeding again puts it back in the stream.
    const int degrees = GameRand() % 360;
    SeedGameRand(21);
    Boss(0, 320.0f, 240.0f, 300).hp = 1000.0f;
    UpdateSpiralBoss(0);
    const std::vector<EnemyShot> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    // With 3.14 for the half turn, a draw of 90 degrees becomes 1.57.
    EXPECT_NEAR(shots[0].heading, degrees * 3.14 / 180.0, 1e-6);
    EXPECT_NEAR(std::hypot(shots[0].x - 320.0f, shots[0].y - 240.0f), 16.0, 1e-4);
    EXPECT_EQ(shots[0].vy, sinf(shots[0].heading) * 3.0f);
}

TEST_F(SpiralBossTest, AFullShotTableCutsVolleysShortAndTheSprayDrawsNothing)
{
    // All 200 busy: the spray fires nothing and draws no number.
    for (EnemyShot& s : enemyShots) s.active = 1;
    // The free slot is looked for before the draw, so a full table leaves the random stream where
    // it was.
    Boss(0, 320.0f, 240.0f, 300).hp = 1000.0f;
    SeedGameRand(2);
    UpdateSpiralBoss(0);
    EXPECT_EQ(GameRandDraws(), 0u);
    // One slot free: it draws and fires.
    enemyShots[150].active = 0;
    // The update does not advance the age itself, so this second call meets the same even age and
    // may fire.
    UpdateSpiralBoss(0);
    EXPECT_EQ(GameRandDraws(), 1u);
    EXPECT_EQ(enemyShots[150].kind, ShotKind::Plain);

    // 20 free: ring A keeps its shots 0 to 19.
    for (int s = 0; s < kEnemyShotSlots; ++s) enemyShots[s].active = s < 180 ? 1 : 0;
    Boss(0, 320.0f, 240.0f, 160);
    UpdateSpiralBoss(0);
    for (int s = 0; s < kEnemyShotSlots; ++s) ASSERT_EQ(enemyShots[s].active, 1) << s;
    EXPECT_EQ(enemyShots[180].heading, 0.0f);
    EXPECT_EQ(enemyShots[199].heading, static_cast<float>(19.0 * 6.28 / 6.07));
}

TEST_F(SpiralBossTest, AWaveWithTheBossRowPutsItsGuardsOnTheirSpotsAndTheyPullTheMesh)
{
    std::filesystem::create_directories("stage");
    // A FormationBoss first: the guards take the second block, from slot 150.
    WriteFile("stage/stage_sta8.vsx", "2,\n11,5000,100,100,\n13,0,320,240,\n");
    wave = 8;
    waveLoadRequest = 1;
    SeedGameRand(4);
    ASSERT_TRUE(LoadWave());
    // Twelve of these are the guards' velocities, two each; the first row accounts for the other
    // hundred.
    EXPECT_EQ(GameRandDraws(), 100u + 12u);
    // Each block takes 50 slots however few are filled: 100 to 149, then 150 to 199 with just six
    // guards in it.
    EXPECT_EQ(childCursor, 200);
    EXPECT_EQ(enemies[1].kind, EnemyKind::SpiralBoss);
    EXPECT_EQ(enemies[1].hp, 50000.0f);
    EXPECT_EQ(enemies[1].size, 128.0f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Enemy& g = enemies[150 + i];
        EXPECT_EQ(g.kind, EnemyKind::SpiralGuard);
        EXPECT_EQ(g.pending, 1);
        EXPECT_EQ(g.appearDelay, 0);
        // The boss is the second row and sits in slot 1, so the first guard's leader is 1.
        EXPECT_EQ(g.leader, i == 0 ? 1 : 149 + i);
    }
    EXPECT_EQ(enemies[156].pending, 0);
    EXPECT_EQ(enemies[100].kind, EnemyKind::FormationLink);

    // The guards hold their spots against their start velocities; from age 251
    // each pulls the mesh within 60 pixels of it.
    ResetMesh();
    for (int frame = 0; frame < 251; ++frame) UpdateEnemies();
    const Enemy& g0 = enemies[150];
    ASSERT_EQ(g0.age, 251);
    EXPECT_LT(std::hypot(g0.x - g0.targetX, g0.y - g0.targetY), 60.0f);

    // The same mesh step is run twice from one saved state, with the guards at age 251 and then at
    // 250, where they do not pull yet. What differs between the results is the guards' pull alone.
    const Mesh mesh = gameMesh;
    std::vector<Enemy> saved(enemies, enemies + kEnemySlots);
    UpdateGameMesh();
    const Mesh pulled = gameMesh;
    gameMesh = mesh;
    // The enemies go back too, so that the second run starts from the same positions as the first.
    std::copy(saved.begin(), saved.end(), enemies);
    for (int i = 0; i < 6; ++i) enemies[150 + i].age = 250;
    UpdateGameMesh();
    // A node near guard 0, on the field side of it, moves towards it the more.
    int nearest = -1;
    float best = 1e9f;
    for (int n = 0; n < 60 * 45; ++n) {
        // Nodes are stored column by column, 45 to a column: node 100 is column 2, row 10.
        const int c = n / 45;
        const int r = n % 45;
        // Leaves out the outermost nodes on all four sides.
        if (c < 1 || c > 58 || r < 1 || r > 43) continue;
        // Aims 30 pixels left of guard 0, inside its reach of 60. The guard is then to the right,
        // so its pull must raise the node's x velocity.
        const float d = std::hypot(mesh.node[n].x - (g0.x - 30.0f), mesh.node[n].y - g0.y);
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    ASSERT_GE(nearest, 0);
    EXPECT_GT(pulled.node[nearest].vx - gameMesh.node[nearest].vx, 0.1f);
}

// Every guard's spot exactly: the angle's product rounded to float, the
// quotient in float (guard 5 is where a float product would stand elsewhere).
TEST_F(SpiralBossTest, EachGuardsSpotIsWorkedOutExactly)
{
    Boss(2, 100.0f, 400.0f, 0);
    childCursor = 100;
    LayOutSpiralGuards(2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Volatile makes the product a stored double, so the compiler cannot fold it into the next
        // step or keep extra precision.
        volatile double product = static_cast<double>(i) * 6.28;
        const float a = static_cast<float>(product) / 6.0f;
        EXPECT_EQ(enemies[100 + i].x, cosf(a) * 220.0f + 320.0f);
        EXPECT_EQ(enemies[100 + i].y, sinf(a) * 220.0f + 240.0f);
        EXPECT_EQ(enemies[100 + i].targetY, sinf(a) * 220.0f + 240.0f);
    }
}

// Both rings shot by shot: each direction formed in double and rounded once.
TEST_F(SpiralBossTest, EveryShotOfBothRingsHasItsDirectionExactly)
{
    // The second ring's offset is 3.14 / 6, half the angle between two of the six fans, so its
    // fans leave through the gaps of the first.
    struct {
        int age;
        double offset;
        float radius;
    } const rings[] = {{320, 0.0, 16.0f}, {400, 0.5233333333333333, 0.0f}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.age);
        ClearShots();
        // Quarters and halves are exact in binary, so the position itself brings in no rounding.
        Boss(0, 300.25f, 220.5f, ring.age);
        UpdateSpiralBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), 50u);
        for (int k = 0; k < 50; ++k) {
            SCOPED_TRACE(k);
            volatile double kk = k;
            const float h = static_cast<float>(kk * 6.28 / 6.07 + ring.offset);
            EXPECT_EQ(shots[k].heading, h);
            // For the ring of radius 0 the product vanishes and the shot starts exactly at the
            // boss.
            EXPECT_EQ(shots[k].x, ring.radius * cosf(h) + 300.25f);
            EXPECT_EQ(shots[k].y, ring.radius * sinf(h) + 220.5f);
            EXPECT_EQ(shots[k].vx, cosf(h) * 3.0f);
        }
    }
}

// The spiral's direction at every age of a cycle that fires: the age times 1.2
// rounded to float, then to radians with 3.1415 in double.
TEST_F(SpiralBossTest, TheSpiralsDirectionIsFormedInDoubleAtEveryAge)
{
    // Counts the ages at which plain float arithmetic would give another direction. If it stayed
    // 0, the comparisons could not tell the two ways apart.
    int differsInFloat = 0;
    // By 800 these ages leave remainders 51 to 799, the whole firing part of one cycle.
    for (int age = 851; age < 1600; ++age) {
        SCOPED_TRACE(age);
        ClearShots();
        Boss(0, 320.0f, 240.0f, age).hp = 20000.0f;
        UpdateSpiralBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        volatile double a = age;
        // Two roundings in a fixed order: the degrees to float first, then the radians. Age 1000
        // gives 1200 degrees and 20.9433 radians.
        const float s = static_cast<float>(static_cast<double>(static_cast<float>(a * 1.2)) * 3.1415 / 180.0);
        differsInFloat += s != static_cast<float>(age) * 1.2f * 3.1415f / 180.0f;
        EXPECT_EQ(shots[0].heading, s);
        EXPECT_EQ(shots[0].vy, sinf(s) * 5.0f);
    }
    EXPECT_GT(differsInFloat, 0);
}

// The last third's spray: each draw's whole degrees to radians with 3.14 in
// double, from 16 pixels out; one draw a shot, at even ages only.
TEST_F(SpiralBossTest, TheSprayTurnsEachDrawIntoWholeDegreesInDouble)
{
    const unsigned seed = 5;
    std::vector<int> draws;
    SeedGameRand(seed);
    // One number for each even age from 200 to 798, which makes 300.
    for (int i = 0; i < 300; ++i) draws.push_back(GameRand());
    SeedGameRand(seed);
    int differsInFloat = 0;
    size_t next = 0;
    for (int age = 200; age < 800; ++age) {
        SCOPED_TRACE(age);
        ClearShots();
        // Just under a third of 50000, which is about 16666.67.
        Boss(0, 310.5f, 230.25f, age).hp = 16666.0f;
        UpdateSpiralBoss(0);
        const std::vector<EnemyShot> shots = Shots();
        if (age % 2 != 0) {
            EXPECT_TRUE(shots.empty());
            // Skipping leaves next alone, so the following shot is matched with the following
            // draw.
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        const float degrees = static_cast<float>(draws[next++] % 360);
        const float g = static_cast<float>(static_cast<double>(degrees) * 3.14 / 180.0);
        differsInFloat += g != degrees * 3.14f / 180.0f;
        EXPECT_EQ(shots[0].heading, g);
        EXPECT_EQ(shots[0].x, 16.0f * cosf(g) + 310.5f);
        EXPECT_EQ(shots[0].y, 16.0f * sinf(g) + 230.25f);
    }
    // The seed is not set again inside the loop, so this total also shows that odd ages drew
    // nothing.
    EXPECT_EQ(GameRandDraws(), next);
    EXPECT_GT(differsInFloat, 0);
}

// The hold of the spots is formed in double, both ways, for the boss and a
// guard, on velocities where a float sum would round otherwise.
TEST_F(SpiralBossTest, TheHoldIsFormedInDoubleBothWays)
{
    const float v = -1.68f;
    // Checks the chosen velocity first: if float and double sums agreed for it, the expectations
    // below would prove nothing.
    ASSERT_NE(static_cast<float>(static_cast<double>(v) + 0.3), v + 0.3f);
    ASSERT_NE(static_cast<float>(static_cast<double>(v) - 0.3), v - 0.3f);
    Enemy& boss = Boss(0, 300.0f, 200.0f, 161);
    boss.x = 299.0f;
    boss.y = 201.0f;
    boss.vx = boss.vy = v;
    UpdateSpiralBoss(0);
    EXPECT_EQ(boss.vx, static_cast<float>(static_cast<double>(v) + 0.3));
    EXPECT_EQ(boss.vy, static_cast<float>(static_cast<double>(v) - 0.3));

    Enemy& guard = enemies[100];
    guard = Enemy{};
    guard.active = 1;
    guard.kind = EnemyKind::SpiralGuard;
    guard.targetX = 300.0f;
    guard.targetY = 200.0f;
    // Off its spot the opposite way from the boss above, so each axis sees both an added and a
    // subtracted 0.3.
    guard.x = 301.0f;
    guard.y = 199.0f;
    guard.vx = guard.vy = v;
    UpdateSpiralGuard(100);
    EXPECT_EQ(guard.vx, static_cast<float>(static_cast<double>(v) - 0.3));
    EXPECT_EQ(guard.vy, static_cast<float>(static_cast<double>(v) + 0.3));
}

}  // namespace
