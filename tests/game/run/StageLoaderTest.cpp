// The stage loader over small wave files: the row set-up by kind, the slot plan of
// boss blocks, the children's common part, the music and set-up at wave 0, and
// what broken, short or missing files do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/audio/Audio.h"
#include "game/bosses/ChildSetUp.h"
#include "game/enemies/Enemies.h"
#include "game/mesh/MeshDamage.h"
#include "game/play/Play.h"
#include "game/shots/EnemyShots.h"
#include "game/state/GameRandom.h"
#include "tests/game/support/WaveFixture.h"

namespace {

// Writes small wave files into the fixture's folder, loads them and checks the global state that
// the load leaves behind: the enemy table, the cursor for children's blocks, the scene, the music
// path and the captured error text. Most tests call the fixture's Load with a wave number, while
// the unreadable-file test goes through UpdatePlay to see the whole frame react. Row n of a file
// belongs in slot n, and children take blocks of fifty from slot 100 on. Because the state is
// global, a test first plants values that a correct load must overwrite or must leave alone, then
// compares.
class StageLoaderTest : public WaveFixture {};

// Counts newline characters, so a message counts only once its line is ended. The tests use it as
// the number of problems reported, one line for each.
int CountLines(const std::string& text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST_F(StageLoaderTest, EachRowWaitsInItsSlotWithHitPointsAndSizeByKind)
{
    struct {
        int kind;
        float hp, size;
    } const cases[] = {
        {EnemyKind::Wanderer, 3000, 16},     {EnemyKind::SnakeBoss, 15000, 32},  {EnemyKind::ArmBoss, 30000, 32},
        {EnemyKind::RingBoss, 30000, 64},    {EnemyKind::CircleBoss, 30000, 64}, {EnemyKind::SprayBoss, 30000, 64},
        {EnemyKind::FormationBoss, 30000, 64}, {EnemyKind::SpiralBoss, 50000, 128}, {EnemyKind::GiantBoss, 30000, 192},
        {EnemyKind::SnakeLink, 3000, 16},    {EnemyKind::MergeBlob, 3000, 16},   {EnemyKind::Flocker, 3000, 16},
        {EnemyKind::WobbleFlocker, 3000, 16}, {EnemyKind::Sniper, 3000, 16},     {EnemyKind::FanShooter, 3000, 16},
        {EnemyKind::Spinner, 3000, 16},      {EnemyKind::Hopper, 3000, 16},      {EnemyKind::CirclingWorm, 3000, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The reference is taken before the load and read after it, so the checks below rely on
        // the loader writing into the table in place. The reset comes first, or it could wipe the
        // planted values.
        ResetGameState();
        // Stale values from the slot's last enemy.
        Enemy& e = enemies[1];
        e.active = 1;
        e.appearTimer = e.age = e.alpha = e.isChild = e.dying = 9;
        e.vx = e.vy = e.heading = 4.0f;
        e.turnDir = 2;
        e.mode = 2;
        e.leader = 17;
        e.mass = 3;
        e.homeX = 77.0f;
        e.phase = 1.5f;
        // Row 0 is a plain Wanderer that fills slot 0, which puts the row under test in slot 1,
        // where the stale values are. 100.5 and 200.25 have exact float forms, so the checks can
        // compare with equality.
        WriteWave(3, "2,\n0,0,1,2,\n" + std::to_string(c.kind) + ",60,100.5,200.25,\n");
        bool loaded = false;
        Load(3, &loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.appearDelay, 60);
        EXPECT_EQ(e.x, 100.5f);
        EXPECT_EQ(e.y, 200.25f);
        EXPECT_EQ(e.targetX, 100.5f);
        EXPECT_EQ(e.targetY, 200.25f);
        // A loaded row is waiting, not yet in play: active is 0 and pending is 1 until its delay
        // has run out. The stale active value of 1 must not survive, or the enemy would be there
        // at once.
        EXPECT_EQ(e.active, 0);
        EXPECT_EQ(e.pending, 1);
        EXPECT_EQ(e.appearTimer, 0);
        EXPECT_EQ(e.age, 0);
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(e.isChild, 0);
        EXPECT_EQ(e.dying, 0);
        EXPECT_EQ(e.vx, 0.0f);
        EXPECT_EQ(e.vy, 0.0f);
        EXPECT_EQ(e.heading, 0.0f);
        EXPECT_EQ(e.hp, c.hp);
        EXPECT_EQ(e.maxHp, c.hp);
        EXPECT_EQ(e.size, c.size);
        // Not written by the load: the kinds that read them set them.
        EXPECT_EQ(e.turnDir, 2);
        EXPECT_EQ(e.mode, 2);
        EXPECT_EQ(e.leader, 17);
        EXPECT_EQ(e.mass, 3);
        EXPECT_EQ(e.homeX, 77.0f);
        EXPECT_EQ(e.phase, 1.5f);
    }
}

TEST_F(StageLoaderTest, TheOldWaveIsClearedButKeepsItsOtherFields)
{
    for (Enemy& e : enemies) {
        e.active = 1;
        e.pending = 1;
        e.hp = 5.0f;
        e.maxHp = 5.0f;
        e.x = 42.0f;
    }
    WriteWave(2, "1,\n0,0,10,20,\n");
    Load(2);
    // Starts at 1 because the single row of the file is stored in slot 0. The untouched x of 42
    // shows that the clearing resets chosen fields and does not blank the whole entry.
    for (int slot = 1; slot < kEnemySlots; ++slot) {
        const Enemy& e = enemies[slot];
        ASSERT_EQ(e.active, 0) << slot;
        ASSERT_EQ(e.pending, 0) << slot;
        ASSERT_EQ(e.hp, 0.0f) << slot;
        ASSERT_EQ(e.maxHp, 0.0f) << slot;
        ASSERT_EQ(e.x, 42.0f) << slot;
    }
}

TEST_F(StageLoaderTest, EveryBossRowTakesABlockOfFiftyFromSlotOneHundred)
{
    struct {
        const char* label;
        const char* file;
        int cursorAfter;
    } const cases[] = {
        {"no boss", "2,\n0,0,10,10,\n40,0,20,20,\n", 100},
        {"one boss, not the first row", "3,\n0,0,10,10,\n0,0,10,10,\n1,0,300,200,\n", 150},
        // The first block is kept whole although a GiantBoss has only four children.
        {"two bosses", "2,\n15,0,320,240,\n1,0,100,100,\n", 200},
        {"four bosses", "4,\n15,0,320,240,\n1,0,100,100,\n3,0,200,200,\n13,0,320,240,\n", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        childCursor = 250;  // a previous load's value: every load starts at 100
        WriteWave(7, c.file);
        Load(7);
        // The cursor ends at 100 plus 50 for each boss row: one boss gives 150, two give 200, and
        // four give 300, which is the end of the table.
        EXPECT_EQ(childCursor, c.cursorAfter);
    }
}

TEST_F(StageLoaderTest, AChildsCommonPartFollowsItsBoss)
{
    WriteWave(9, "1,\n9,45,500,240,\n");
    Load(9);
    // Slot 150 lies past the first block of children, 100 to 149, so its contents come from the
    // lines below and not from the load. Nonzero values are planted to show which fields the
    // set-up resets.
    Enemy& child = enemies[150];
    child.hp = child.maxHp = 0.0f;
    child.isRingHead = 1;
    child.heading = 2.0f;
    child.age = child.alpha = child.appearTimer = child.dying = 8;
    child.active = 1;

    // Predicts the child's velocity by making the same two draws from the same seed, then seeds
    // again so that SetUpChild meets the same sequence. The draws stand in separate statements
    // because x must take the first and y the second; a draw of 27 would give 27 % 20 - 10 = -3.
    SeedGameRand(7);
    const int rx = GameRand() % 20 - 10;
    const int ry = GameRand() % 20 - 10;
    SeedGameRand(7);
    ASSERT_TRUE(SetUpChild(150, 0, EnemyKind::SprayLink, false));
    // The count starts anew at each seeding: the two draws made for the prediction are not in it,
    // only the two made by SetUpChild.
    EXPECT_EQ(GameRandDraws(), 2u);
    EXPECT_EQ(child.kind, EnemyKind::SprayLink);
    // The delay of 45 comes from the boss in slot 0, so the child appears together with it.
    EXPECT_EQ(child.appearDelay, 45);
    EXPECT_EQ(child.active, 0);
    EXPECT_EQ(child.pending, 1);
    EXPECT_EQ(child.isChild, 1);
    EXPECT_EQ(child.isRingHead, 0);
    EXPECT_EQ(child.size, 16.0f);
    EXPECT_EQ(child.heading, 0.0f);
    EXPECT_EQ(child.age + child.alpha + child.appearTimer + child.dying, 0);
    EXPECT_EQ(child.vx, static_cast<float>(rx));
    EXPECT_EQ(child.vy, static_cast<float>(ry));
    // The common part hands out no hit points; they are still zero when it returns.
    EXPECT_EQ(child.hp, 0.0f);
    EXPECT_EQ(child.maxHp, 0.0f);

    // The GiantBoss's blobs start at rest, without a draw.
    SeedGameRand(7);
    ASSERT_TRUE(SetUpChild(151, 0, EnemyKind::SprayLink, true));
    EXPECT_EQ(GameRandDraws(), 0u);
    EXPECT_EQ(enemies[151].vx, 0.0f);
    EXPECT_EQ(enemies[151].vy, 0.0f);

    // Past the table no child is made, and nothing is drawn for it.
    EXPECT_FALSE(SetUpChild(300, 0, EnemyKind::SprayLink, false));
    EXPECT_FALSE(SetUpChild(-1, 0, EnemyKind::SprayLink, false));
    // Still counted from the last seeding, so this covers the resting child and both refused slots
    // together. A stray draw would shift the random sequence for whatever is set up next.
    EXPECT_EQ(GameRandDraws(), 0u);
}

// A wave of 101 rows puts its last row in slot 100, the first slot of the first
// block of children: the boss's first child takes the boss's own slot, and the
// later children must not read the kind that child left there.
TEST_F(StageLoaderTest, ABossRowInSlotOneHundredStillGivesEveryChildItsFamilysKind)
{
    struct Family {
        int boss, child, children;
    };
    const Family families[] = {
        {EnemyKind::SnakeBoss, EnemyKind::SnakeLink, 50},         {EnemyKind::ArmBoss, EnemyKind::ArmLink, 30},
        {EnemyKind::RingBoss, EnemyKind::RingLink, 50},           {EnemyKind::CircleBoss, EnemyKind::CircleGuard, 50},
        {EnemyKind::SprayBoss, EnemyKind::SprayLink, 30},         {EnemyKind::FormationBoss, EnemyKind::FormationLink, 50},
        {EnemyKind::SpiralBoss, EnemyKind::SpiralGuard, 6},       {EnemyKind::GiantBoss, EnemyKind::MergeBlob, 4},
    };
    for (const Family& f : families) {
        SCOPED_TRACE("boss kind " + std::to_string(f.boss));
        std::string file = "101,\n";
        // These rows fill slots 0 to 99, so the boss row that follows is row 100 and lands in the
        // slot where its own first child goes.
        for (int i = 0; i < 100; ++i) file += "0,0,100,100,\n";
        file += std::to_string(f.boss) + ",30,320,240,\n";
        WriteWave(11, file);
        Load(11);
        EXPECT_EQ(childCursor, 150);
        // Begins with the boss's own slot, which must now hold a child. The delay of 30 has to
        // reach the later children too, although the boss entry it came from has been overwritten
        // by then.
        for (int slot = 100; slot < 100 + f.children; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            EXPECT_EQ(enemies[slot].kind, f.child);
            EXPECT_EQ(enemies[slot].isChild, 1);
            EXPECT_EQ(enemies[slot].pending, 1);
            EXPECT_EQ(enemies[slot].appearDelay, 30);
        }
        // The block is reserved whole but filled only as far as the family goes: a GiantBoss fills
        // 100 to 103 and leaves 104 to 149 empty.
        for (int slot = 100 + f.children; slot < 150; ++slot) EXPECT_EQ(enemies[slot].pending, 0) << slot;
    }
}

TEST_F(StageLoaderTest, RowsPastTheTableAreNotStored)
{
    std::string file = "301,\n";
    // Each row carries its own number as its delay, so finding 299 in slot 299 proves that the
    // last row that fits was stored in its place.
    for (int i = 0; i < 300; ++i) file += "0," + std::to_string(i) + ",100,100,\n";
    file += "99,0,100,100,\n";  // row 300: not read at all, so not reported either
    WriteWave(4, file);
    bool loaded = false;
    const std::string err = Load(4, &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(err, "");
    EXPECT_EQ(enemies[299].pending, 1);
    EXPECT_EQ(enemies[299].appearDelay, 299);
}

TEST_F(StageLoaderTest, WhiteSpaceBetweenValuesAndRowsIsFree)
{
    // One file mixes the forms that must be accepted: a blank line, leading spaces, a carriage
    // return before the newline, two rows on one line, an exponent (3e2 reads as 300) and no
    // newline at the end.
    WriteWave(5, "3,\n\n  0, 60, 100, 200,\r\n40,0,1.5,2.5,   41,7,3e2,4,");
    Load(5);
    EXPECT_EQ(enemies[0].appearDelay, 60);
    EXPECT_EQ(enemies[0].y, 200.0f);
    EXPECT_EQ(enemies[1].kind, EnemyKind::Spinner);
    EXPECT_EQ(enemies[1].x, 1.5f);
    EXPECT_EQ(enemies[2].kind, EnemyKind::Hopper);
    EXPECT_EQ(enemies[2].x, 300.0f);
    EXPECT_EQ(enemies[2].pending, 1);
}

TEST_F(StageLoaderTest, ARowCountPastTheRowsStopsAtTheFirstRowThatDoesNotParse)
{
    struct {
        const char* label;
        const char* file;
        int rows;  // rows loaded
        int stderrLines;
    } const cases[] = {
        {"count 2147483647, three rows", "2147483647,\n0,0,10,10,\n0,0,20,20,\n0,0,30,30,\n", 3, 1},
        {"a count past 32 bits saturates", "99999999999,\n0,0,10,10,\n", 1, 1},
        {"a broken row ends the rows", "3,\n0,0,10,10,\n0,60 100,200,\n0,0,30,30,\n", 1, 1},
        {"a row cut short", "2,\n0,0,10,10,\n0,0,20", 1, 1},
        {"count 0", "0,\n0,0,10,10,\n", 0, 0},
        {"a negative count", "-5,\n0,0,10,10,\n", 0, 0},
        {"count as long as the rows", "2,\n0,0,10,10,\n0,0,20,20,\n", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        // Set so that the check after the load can tell a row problem, which leaves play running,
        // from an unreadable file, which goes back to the title.
        scene = Scene::Play;
        WriteWave(6, c.file);
        bool loaded = false;
        const std::string err = Load(6, &loaded);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(scene, Scene::Play);
        int pending = 0;
        // The flag is 0 or 1 and these files hold no boss rows, so the sum is the number of rows
        // stored.
        for (const Enemy& e : enemies) pending += e.pending;
        EXPECT_EQ(pending, c.rows);
        EXPECT_EQ(CountLines(err), c.stderrLines) << err;
        if (c.stderrLines > 0) {
            // Rows are numbered from 0, so the row that stopped the load has the same number as
            // the count of rows loaded before it: with one good row, the message names row 1.
            EXPECT_NE(err.find("stage/stage_sta6.vsx: row " + std::to_string(c.rows)), std::string::npos) << err;
        }
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(StageLoaderTest, ARowWithANonFinitePositionOrAnUnknownKindLeavesItsSlotEmpty)
{
    // The limit is tested just past its edge. Floats near 100000 lie 0.0078125 apart, so 100000.01
    // becomes 100000.0078125, which is still beyond the limit and not rounded back onto it.
    struct {
        const char* row;
        const char* says;
    } const cases[] = {
        {"0,0,nan,100,", "not a finite number"},
        {"0,0,100,-inf,", "not a finite number"},
        {"0,0,1e39,100,", "not a finite number"},  // past the float range: infinite
        {"0,0,100,infinity,", "not a finite number"},
        {"17,0,100,100,", "17 is no enemy kind"},
        {"45,0,100,100,", "45 is no enemy kind"},
        {"-1,0,100,100,", "-1 is no enemy kind"},
        // A kind past 32 bits saturates instead of wrapping round to Wanderer (0),
        // and is named as the file writes it.
        {"4294967296,0,100,100,", ": 4294967296 is no enemy kind"},
        {"-99999999999999999999,0,100,100,", ": -99999999999999999999 is no enemy kind"},
        {"+017,0,100,100,", ": +017 is no enemy kind"},
        {"123456789012345678901234567890,0,100,100,", ": 12345678901234567890... is no enemy kind"},
        // A boss row that is not used brings no children and takes no block.
        {"1,0,nan,100,", "not a finite number"},
        // Finite, but too far out for a boss's children to be pulled in from.
        {"0,0,100000.01,100,", "the position lies more than 100000 pixels out"},
        {"0,0,100,-100000.01,", "the position lies more than 100000 pixels out"},
        {"5,0,3e20,240,", "the position lies more than 100000 pixels out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ResetGameState();
        // A marker that no row here uses: if it is still there after the load, the refused row
        // wrote nothing to its slot, not even its kind.
        enemies[1].kind = 123;
        // The refused row stands between two good ones, so the test sees both that the load
        // carries on and that the later row does not move up into the gap.
        WriteWave(8, std::string("3,\n0,0,10,10,\n") + c.row + "\n40,5,30,30,\n");
        bool loaded = false;
        const std::string err = Load(8, &loaded);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(enemies[0].pending, 1);
        EXPECT_EQ(enemies[1].pending, 0);
        EXPECT_EQ(enemies[1].active, 0);
        EXPECT_EQ(enemies[1].kind, 123);
        // The next row still goes into its own slot.
        EXPECT_EQ(enemies[2].pending, 1);
        EXPECT_EQ(enemies[2].kind, EnemyKind::Spinner);
        EXPECT_EQ(childCursor, 100);
        EXPECT_EQ(CountLines(err), 1) << err;
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the file and row, ahead of the cause.
        EXPECT_EQ(err.rfind("stage/stage_sta8.vsx: row 1: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

// The farthest place a row may have: every boss family's rows and children, there
// or at the opposite corner, stay at finite places inside the walls as they play.
TEST_F(StageLoaderTest, BossesAtTheFarthestPlaceAndTheirChildrenStayInsideTheWalls)
{
    const int bosses[] = {EnemyKind::SnakeBoss,     EnemyKind::ArmBoss,    EnemyKind::RingBoss,
                          EnemyKind::CircleBoss,    EnemyKind::SprayBoss,  EnemyKind::FormationBoss,
                          EnemyKind::SpiralBoss,    EnemyKind::GiantBoss};
    // Two opposite corners and one place that is far out in x only. The values are exactly at the
    // limit of 100000, so the loader still accepts the rows.
    for (const char* place : {"100000,-100000", "-100000,100000", "100000,240"}) {
        for (int boss : bosses) {
            SCOPED_TRACE(std::to_string(boss) + " at " + place);
            ResetGameState();
            options.soundOff = 1;
            WriteWave(6, "2,\n" + std::to_string(boss) + ",0," + place + ",\n0,0," + place + ",\n");
            bool loaded = false;
            Load(6, &loaded);
            ASSERT_TRUE(loaded);
            ASSERT_EQ(enemies[0].kind, boss);
            ASSERT_EQ(enemies[1].pending, 1);
            // Calls the update steps directly instead of UpdatePlay, so the loop has to advance
            // gameFrames itself.
            for (int frame = 0; frame < 300; ++frame) {
                UpdateEnemies();
                UpdateEnemyShots();
                ApplyMeshDamage();
                ++gameFrames;
                for (int slot = 0; slot < kEnemySlots; ++slot) {
                    const Enemy& e = enemies[slot];
                    // An enemy that is still waiting may hold its far-off place from the file; the
                    // walls are checked only for those in play.
                    if (e.active != 1) continue;
                    // Written as what must hold, because a comparison with NaN is false: a
                    // position that is not a number fails here as surely as one outside the walls.
                    ASSERT_TRUE(e.x >= 16.0f && e.x <= 624.0f && e.y >= 16.0f && e.y <= 464.0f)
                        << "frame " << frame << " slot " << slot << " at " << e.x << ", " << e.y;
                }
            }
        }
    }
}

TEST_F(StageLoaderTest, AnUnknownKindIsReportedOncePerRow)
{
    WriteWave(8, "3,\n99,0,10,10,\n99,0,10,10,\n0,0,10,10,\n");
    const std::string err = Load(8);
    EXPECT_EQ(CountLines(err), 2) << err;
    EXPECT_NE(err.find("row 0:"), std::string::npos);
    EXPECT_NE(err.find("row 1:"), std::string::npos);
    // The enemy frame never sees the rows again: their slots are empty.
    testing::internal::CaptureStderr();
    UpdatePlay();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StageLoaderTest, AWaveFileThatCannotBeReadEndsTheRunOnTheTitle)
{
    // The UTF-16 and random-byte cases pass an explicit length because they contain zero bytes, at
    // which a plain C string would end. An empty string means a file with no content, which is why
    // a missing file needs the separate mark "-".
    struct {
        const char* label;
        std::string file;  // "-": no file at all
        bool folder;       // a folder in the file's place
        const char* cause;
    } const cases[] = {
        {"missing", "-", false, "is missing or cannot be read."},
        {"a folder", "-", true, "is missing or cannot be read."},
        {"empty", "", false, "has no row count."},
        {"no count", "abc,\n0,0,10,10,\n", false, "has no row count."},
        {"byte-order mark", "\xEF\xBB\xBF" "1,\n0,0,10,10,\n", false, "has no row count."},
        {"UTF-16", std::string("\xFF\xFE" "1\0,\0\n\0", 8), false, "has no row count."},
        {"random bytes", std::string("\x93\x00\xC7\x1F\xFA\x02\x7F", 7), false, "has no row count."},
        {"only spaces", "   \n\t \r\n  ", false, "has no row count."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        Boxes().clear();
        scene = Scene::Play;
        titlePhase = TitlePhase::Menu;
        // Nonzero values, so that the zeros expected after the failure show a real restart of the
        // title and not leftovers.
        frontEndFrames = titleAlpha = 200;
        menuAlpha = 128;
        const std::string path = folder.Path() + "/stage/stage_sta12.vsx";
        // remove_all takes away a file or a folder alike, so a case does not depend on what the
        // one before it put at this path.
        std::filesystem::remove_all(path);
        if (c.file != "-") WriteWave(12, c.file);
        if (c.folder) std::filesystem::create_directory(path);
        // Enemies of the wave before.
        for (Enemy& e : enemies) e.active = 1;

        wave = 12;
        // The load is requested through the flag and carried out by UpdatePlay. The flag must be
        // down again afterwards, or the failed load would be tried again.
        waveLoadRequest = 1;
        spawnFrames = 3;
        testing::internal::CaptureStderr();
        UpdatePlay();
        const std::string err = testing::internal::GetCapturedStderr();

        const std::string text = std::string("The wave file stage/stage_sta12.vsx ") + c.cause;
        // The same text must reach the player in exactly one box and stderr in exactly one line;
        // only the prefix differs.
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], "ERROR|" + text);
        EXPECT_EQ(err, "ERROR: " + text + "\n");
        EXPECT_EQ(waveLoadRequest, 0);
        EXPECT_EQ(scene, Scene::FrontEnd);
        EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);
        EXPECT_EQ(frontEndFrames, 0);
        EXPECT_EQ(titleAlpha, 0);
        EXPECT_EQ(menuAlpha, 0);
        // Nothing more of play ran in that frame, so no wave check could count
        // the wave as cleared.
        EXPECT_EQ(spawnFrames, 3);
        for (const Enemy& e : enemies) ASSERT_EQ(e.active + e.pending, 0);
        std::filesystem::remove_all(path);
    }
}

TEST_F(StageLoaderTest, ADelayTooLongForThirtyTwoBitsKeepsItsEnemyWaiting)
{
    WriteWave(10, "1,\n0,99999999999,10,10,\n");
    Load(10);
    // The delay saturates at the largest 32-bit value. Wrapping would have given 1215752191, a
    // plausible positive delay, so only the exact comparison tells the two apart.
    EXPECT_EQ(enemies[0].appearDelay, 2147483647);
}

TEST_F(StageLoaderTest, WaveZeroStartsTheStageMusicFirstAndCompletesTheNewGame)
{
    // The paths must be loaded before the loop, since both the starting value and the expected
    // values are taken from musicPaths.
    LoadMusicPaths();
    struct {
        int choice;
        int track;  // -1: the path stays as it was
    } const cases[] = {{0, MusicTrack::StageA}, {1, MusicTrack::StageB}, {2, MusicTrack::StageC}, {3, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Goes back to the title track on each pass, because the pass before may have changed the
        // path. Choices 3 and -1 name no stage track, so for them this path must come through
        // unchanged.
        std::snprintf(currentMusicPath, kPathSize, "%s", musicPaths[MusicTrack::Title]);
        musicChoice = c.choice;
        // Planted so that the new-game set-up has something to clear; the velocity of
        // playerBody[2] checked below shows that the set-up also fills in values.
        lifeOrbs[3].active = 1;
        // The music starts even when wave 0's file is empty of rows.
        WriteWave(0, "0,\n");
        Load(0);
        EXPECT_STREQ(currentMusicPath, musicPaths[c.track < 0 ? MusicTrack::Title : c.track]);
        EXPECT_EQ(lifeOrbs[3].active, 0);
        EXPECT_EQ(playerBody[2].vy, -2.0f);
    }

    // Later waves leave the music and the tables alone.
    std::snprintf(currentMusicPath, kPathSize, "%s", musicPaths[MusicTrack::Boss]);
    musicChoice = 1;
    lifeOrbs[3].active = 1;
    WriteWave(1, "0,\n");
    Load(1);
    EXPECT_STREQ(currentMusicPath, musicPaths[MusicTrack::Boss]);
    EXPECT_EQ(lifeOrbs[3].active, 1);
}

}  // namespace
