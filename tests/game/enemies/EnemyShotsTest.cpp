// Enemy shots: start and exit sounds, the sparks of leaving the field, the
// Missile's wait and launch, the Drag shot's fade, a full table, the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/shots/EnemyShots.h"

namespace {

// Tests fire shots through FireShot, step the whole shot table with UpdateEnemyShots or draw it
// with DrawEnemyShots, and then read the slots, the particles, the sound log and the draw log. The
// fixture fills the sound handles and empties the sound log before each test, so an expected list
// holds only what the test itself caused. Both logs are consumed by reading, which lets one test
// check a shot's start and its exit separately. Most tests rely on the first shot landing in slot
// 0 of an empty table.
class EnemyShotsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        const char* archive = ".\\sound\\sound_p.vsx";
        struct {
            LSOUND* handle;
            const char* entry;
        } const sounds[] = {{&sndShoot05, "shoot05"}, {&sndPuu71b, "puu71_b"}, {&sndDon20, "don20"},
                            {&sndDon19, "don19"},     {&sndPyoro21, "pyoro21"}, {&sndPyoro67, "pyoro67"},
                            {&sndPyoro29, "pyoro29"}, {&sndPuu05, "puu05"}};
        // The sounds are created on the first SetUp of the process and kept in statics; later
        // tests only point the handles at them again. The array size, the loop bound and the table
        // above must all stay at 8 together.
        static LSOUND made[8];
        static bool once = false;
        for (int i = 0; i < 8; ++i) {
            if (!once) made[i] = LunaSound::CreateFromPack(archive, sounds[i].entry);
            *sounds[i].handle = made[i];
        }
        once = true;
        options.soundOff = 0;
        // Sounds reach the log through a thread, so the wait comes before the clear; a late entry
        // could otherwise land in the emptied log and show up in the test's list.
        LunaTest::WaitForSoundThread();
        LunaTest::ClearSoundLog();
    }
    // Waits for the sound thread, then copies and clears the log, so a second call returns only
    // what was heard since the first.
    std::vector<std::string> Sounds()
    {
        LunaTest::WaitForSoundThread();
        std::vector<std::string> names;
        for (int i = 0; i < LunaTest::SoundLogCount(); ++i) names.push_back(LunaTest::SoundLogEntry(i));
        LunaTest::ClearSoundLog();
        return names;
    }
    int ActiveParticles()
    {
        int n = 0;
        // Summing works as a count because active is 0 or 1.
        for (const Particle& p : particles) n += p.active;
        return n;
    }
};

TEST_F(EnemyShotsTest, AShotFiredInAFrameIsMovedAndAgedInItWithItsStartSound)
{
    FireShot(ShotKind::Plain, 100.0f, 100.0f, 0.0f, 3.0f);
    UpdateEnemyShots();
    EXPECT_EQ(enemyShots[0].active, 1);
    EXPECT_EQ(enemyShots[0].age, 1);
    EXPECT_EQ(enemyShots[0].x, 103.0f);
    EXPECT_EQ(enemyShots[0].alpha, 255);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"shoot05"}));
}

TEST_F(EnemyShotsTest, AShotLeavingAtOnceIsHeardTwiceAndBursts)
{
    // The first update slows the shot before moving it: 630 + 3 * 0.98 = 632.94, past the right
    // edge at 632, so start and exit fall in one update.
    FireShot(ShotKind::Drag, 630.0f, 100.0f, 0.0f, 3.0f);
    UpdateEnemyShots();
    EXPECT_EQ(enemyShots[0].active, 0);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"puu71_b", "pyoro67"}));
    EXPECT_EQ(ActiveParticles(), 30);
    EXPECT_EQ(particles[0].kind, ParticleKind::Spark);
    EXPECT_EQ(particles[0].x, 630.0f + static_cast<float>(3.0 * 0.98));
}

TEST_F(EnemyShotsTest, OnlyEveryFourthSlotsSpiralShotSpeaks)
{
    // Four occupied slots push the next two shots into slots 4 and 5, of which only 4 is a
    // multiple of four.
    for (int i = 0; i < 4; ++i) enemyShots[i].active = 1;
    enemyShots[0].kind = enemyShots[1].kind = enemyShots[2].kind = enemyShots[3].kind = -1;  // idle kinds
    for (EnemyShot& s : enemyShots) {
        s.x = 300.0f;
        s.y = 300.0f;
    }
    FireShot(ShotKind::Spiral, 300.0f, 300.0f, 1.0f, 5.0f);  // slot 4
    FireShot(ShotKind::Spiral, 300.0f, 300.0f, 2.0f, 5.0f);  // slot 5
    UpdateEnemyShots();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"don20"}));
}

TEST_F(EnemyShotsTest, AMissileWaitsSixtyFramesThenFliesAtTheHead)
{
    playerBody[0].x = 400.0f;
    playerBody[0].y = 100.0f;
    FireShot(ShotKind::Missile, 100.0f, 100.0f, 0.5f, 0.0f);
    // These 60 updates only age the Missile, without motion or sound; the 61st, below, launches
    // it. The head is level with it on the right, so the heading is 0 and x goes from 100 to 114.
    for (int frame = 0; frame < 60; ++frame) UpdateEnemyShots();
    EXPECT_EQ(enemyShots[0].x, 100.0f);
    EXPECT_EQ(enemyShots[0].age, 60);
    EXPECT_TRUE(Sounds().empty());
    // The head moves on; the missile flies where it was at the launch.
    UpdateEnemyShots();
    playerBody[0].y = 400.0f;
    EXPECT_EQ(enemyShots[0].heading, 0.0f);
    EXPECT_EQ(enemyShots[0].vx, 14.0f);
    EXPECT_EQ(enemyShots[0].x, 114.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"don19"}));
    while (enemyShots[0].active == 1) UpdateEnemyShots();
    // The launch sound was already taken by the call above, so only the exit sound is left.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"puu05"}));
    EXPECT_EQ(ActiveParticles(), 500);
}

TEST_F(EnemyShotsTest, ADragShotFadesToThreeAndEndsInTheFieldWithoutSparks)
{
    // Slowed by 0.98 a frame, the shot travels less than 3 * 0.98 / 0.02 = 147 pixels in all, so
    // it stays left of 467 and can end only by its fade.
    FireShot(ShotKind::Drag, 320.0f, 240.0f, 0.0f, 3.0f);
    int lastAlpha = 0;
    int frames = 0;
    while (enemyShots[0].active == 1) {
        // Read before the update, so after the loop it holds the last alpha the shot had while
        // still active.
        lastAlpha = enemyShots[0].alpha;
        UpdateEnemyShots();
        ++frames;
    }
    EXPECT_EQ(frames, 301);
    EXPECT_EQ(lastAlpha, 3);
    EXPECT_EQ(ActiveParticles(), 0);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"puu71_b"}));
}

TEST_F(EnemyShotsTest, AFullTableDropsNewShots)
{
    for (int i = 0; i < kEnemyShotSlots; ++i) FireShot(ShotKind::Plain, 100.0f, 100.0f, 0.0f, 1.0f);
    enemyShots[199].x = 1.0f;
    FireShot(ShotKind::Plain, 300.0f, 300.0f, 0.0f, 1.0f);
    // No update has run, so any slot that took the extra shot would still show x 300.
    for (const EnemyShot& s : enemyShots) EXPECT_NE(s.x, 300.0f);
}

TEST_F(EnemyShotsTest, ShotPicturesTurnWithTheHeadingAndAMissileGrows)
{
    FireShot(ShotKind::Plain, 100.0f, 100.0f, 1.57f, 3.0f);
    FireShot(ShotKind::Missile, 200.0f, 200.0f, 3.14f, 0.0f);
    enemyShots[1].age = 25;
    enemyShots[0].alpha = 128;
    // The camera is subtracted and the half pixel dropped: the Plain shot at 100 is centred on 98,
    // with a half size of 20, and the Missile at 200 on 198, with its age of 25 as half size.
    // Alpha 128 becomes the top byte 0x80 of the colour.
    cameraX = 1.5f;
    DrawEnemyShots();
    ExpectPictures(TakeDrawLog(), {
        {"enemy", {128, 192, 160, 224}, {78, 80, 118, 120}, LunaMath::DegToAngle(90), 0x80FFFFFFu, BlendType::Add},
        {"enemy", {224, 224, 256, 256}, {173, 175, 223, 225}, LunaMath::DegToAngle(180), 0xFFFFFFFFu,
         BlendType::Add},
    });
}

// Only slots whose index is a multiple of 4 speak: slot 0 does, 1, 2 and 3 do
// not, slot 8 does.
TEST_F(EnemyShotsTest, ASpiralShotSpeaksOnlyInASlotThatIsAMultipleOfFour)
{
    struct {
        int slot;
        bool speaks;
    } const cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {8, true}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        for (int i = 0; i < kEnemyShotSlots; ++i) {
            enemyShots[i] = EnemyShot{};
            // Filling all slots below c.slot makes it the first free one, which the ASSERT after
            // the shot confirms.
            enemyShots[i].active = i < c.slot ? 1 : 0;
            enemyShots[i].kind = -1;  // idle
            enemyShots[i].x = enemyShots[i].y = 300.0f;
        }
        FireShot(ShotKind::Spiral, 300.0f, 300.0f, 1.0f, 5.0f);
        ASSERT_EQ(enemyShots[c.slot].kind, ShotKind::Spiral);
        UpdateEnemyShots();
        EXPECT_EQ(Sounds(), c.speaks ? std::vector<std::string>{"don20"} : std::vector<std::string>{});
    }
}

// The field's edges, each strict: on an edge a shot stays; past it, it leaves.
TEST_F(EnemyShotsTest, AShotLeavesOnlyPastAnEdge)
{
    struct {
        float x, y;
        bool leaves;
    } const cases[] = {{8.0f, 200.0f, false},   {7.9f, 200.0f, true},   {632.0f, 200.0f, false},
                       {632.1f, 200.0f, true},  {300.0f, 8.0f, false},  {300.0f, 7.9f, true},
                       {300.0f, 472.0f, false}, {300.0f, 472.1f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        for (EnemyShot& s : enemyShots) s = EnemyShot{};
        // With speed 0 the update leaves the position as given, so the edge is compared with
        // exactly the value in the table.
        FireShot(ShotKind::Plain, c.x, c.y, 0.0f, 0.0f);
        UpdateEnemyShots();
        EXPECT_EQ(enemyShots[0].active, c.leaves ? 0 : 1);
    }
}

// A Drag shot's slowing is a product in double, on velocities where a float
// product would round otherwise.
TEST_F(EnemyShotsTest, ADragShotsSlowingIsAProductInDouble)
{
    FireShot(ShotKind::Drag, 300.0f, 200.0f, 0.0f, 0.0f);
    const float vx = 0.03f, vy = 0.06f;
    // These two checks guard the inputs: if both products rounded alike, the test would pass with
    // a float product too.
    ASSERT_NE(static_cast<float>(static_cast<double>(vx) * 0.98), vx * 0.98f);
    ASSERT_NE(static_cast<float>(static_cast<double>(vy) * 0.98), vy * 0.98f);
    // Written directly, since a velocity derived from heading and speed might not be exactly these
    // values.
    enemyShots[0].vx = vx;
    enemyShots[0].vy = vy;
    UpdateEnemyShots();
    EXPECT_EQ(enemyShots[0].vx, static_cast<float>(static_cast<double>(vx) * 0.98));
    EXPECT_EQ(enemyShots[0].vy, static_cast<float>(static_cast<double>(vy) * 0.98));
}

// A waiting Missile's picture is as large as its age, up to 60 and no more.
TEST_F(EnemyShotsTest, AMissilesPictureGrowsToSixtyAndStops)
{
    for (int age : {59, 60, 61, 200}) {
        SCOPED_TRACE(age);
        for (EnemyShot& s : enemyShots) s = EnemyShot{};
        FireShot(ShotKind::Missile, 200.0f, 200.0f, 0.0f, 0.0f);
        // Setting the age without an update keeps the Missile in place even past 60. Age 59 gives
        // a picture from 141 to 259; 60, 61 and 200 all give 140 to 260.
        enemyShots[0].age = age;
        TakeDrawLog();
        DrawEnemyShots();
        const int h = age < 60 ? age : 60;
        ExpectPictures(TakeDrawLog(), {{"enemy", {224, 224, 256, 256}, {200 - h, 200 - h, 200 + h, 200 + h},
                                        LunaMath::DegToAngle(0), 0xFFFFFFFFu, BlendType::Add}});
    }
}

// At its launch a Missile takes the direction to the head and speed 14 on both
// axes, and moves by it in the same update.
TEST_F(EnemyShotsTest, AMissileIsLaunchedAtFourteenOnBothAxes)
{
    playerBody[0].x = 400.0f;
    playerBody[0].y = 350.0f;
    FireShot(ShotKind::Missile, 300.0f, 200.0f, 0.0f, 0.0f);
    // Stands in for the 60 waiting updates, so the next one launches.
    enemyShots[0].age = 60;
    UpdateEnemyShots();
    // The head is 100 to the right and 150 below. volatile keeps atan2f from being folded at
    // compile time, where the last bit could differ from the run-time result that the exact
    // comparisons need.
    volatile float dy = 150.0f;
    const float h = atan2f(dy, 100.0f);
    EXPECT_EQ(enemyShots[0].heading, h);
    EXPECT_EQ(enemyShots[0].vx, cosf(h) * 14.0f);
    EXPECT_EQ(enemyShots[0].vy, sinf(h) * 14.0f);
    EXPECT_EQ(enemyShots[0].y, 200.0f + sinf(h) * 14.0f);
}

}  // namespace
