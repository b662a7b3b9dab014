// The head's contacts: each limit at its boundary, the protection, repeated hits
// in one frame, the orbs burst on a hit; then the death, the respawn in its
// 101st frame, and the game over with the title at its 601st.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "PlayFixture.h"
#include "game/play/Play.h"
#include "game/player/Contacts.h"
#include "game/state/GameRandom.h"

namespace {

// Places enemies and shots at offsets from a head at (300, 200) and checks what a contact does.
// The limit cases call CheckPlayerHits alone, so nothing moves or ages between placing and
// testing; the death and game-over cases run whole UpdatePlay frames to count the timers. A
// spawnFrames of 500 is well past the 160 protected frames, so a test that wants protection has to
// lower it.
class ContactsTest : public PlayTest {
protected:
    // Also called by tests after ResetGameState inside their loops, to bring the head, lives and
    // held wave back for each case.
    void SetUp() override
    {
        PlayTest::SetUp();
        scene = Scene::Play;
        playerBody[0].x = 300.0f;
        playerBody[0].y = 200.0f;
        spawnFrames = 500;
        lives = 3;
        // An enemy that never appears holds the wave while the frames run.
        enemies[299].pending = 1;
        enemies[299].appearDelay = 1000000;
    }
    // The default age of 200 is past the fade-in, during which, up to age 128, an enemy cannot
    // kill.
    void EnemyAt(int slot, float dx, float dy, float size, int age = 200)
    {
        Enemy& e = enemies[slot];
        e.active = 1;
        e.age = age;
        e.size = size;
        e.x = 300.0f + dx;
        e.y = 200.0f + dy;
    }
    // Shots are placed level with the head, so the distance is just dx.
    void ShotAt(int slot, int kind, float dx, int age = 10)
    {
        EnemyShot& s = enemyShots[slot];
        s.active = 1;
        s.kind = kind;
        s.age = age;
        s.x = 300.0f + dx;
        s.y = 200.0f;
    }
    // One hit makes 300 flakes, so this count tells how many hits were taken.
    int Flakes()
    {
        int n = 0;
        for (const Particle& p : particles) n += p.active == 1 && p.kind == ParticleKind::Flake;
        return n;
    }
};

// For size 16 the offset (14, 7) gives 196 + 49 = 245, which must not hit; moving in by 0.01 gives
// about 244.7, which must. The comparison is therefore strict.
TEST_F(ContactsTest, EachEnemySizeKillsJustInsideItsLimit)
{
    // (0.875 size, 7) lies exactly on the limit: 245, 833, 3185, 12593, 28273.
    for (float size : {16.0f, 32.0f, 64.0f, 128.0f, 192.0f}) {
        SCOPED_TRACE(size);
        for (auto [inside, hit] : {std::pair{0.0f, false}, std::pair{0.01f, true}}) {
            ResetGameState();
            SetUp();
            EnemyAt(0, 0.875f * size - inside, 7.0f, size);
            CheckPlayerHits();
            EXPECT_EQ(playerDead, hit ? 1 : 0) << inside;
        }
    }
}

// The enemy sits exactly on the head, so only the guard of each case can prevent the death. The
// last block takes the first values that let it through, spawnFrames 161 and age 129.
TEST_F(ContactsTest, WhatCannotKill)
{
    struct {
        const char* label;
        int spawn, age, active;
    } const cases[] = {
        {"protected for 160 frames", 160, 200, 1},
        {"an enemy still fading in", 500, 128, 1},
        {"an enemy waiting to appear", 500, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        SetUp();
        spawnFrames = c.spawn;
        EnemyAt(0, 0.0f, 0.0f, 16.0f, c.age);
        enemies[0].active = c.active;
        CheckPlayerHits();
        EXPECT_EQ(playerDead, 0);
    }
    ResetGameState();
    SetUp();
    spawnFrames = 161;
    EnemyAt(0, 0.0f, 0.0f, 16.0f, 129);
    CheckPlayerHits();
    EXPECT_EQ(playerDead, 1);
}

// The pairs straddle the squared limits: 14.1 and 14.2 give 198.8 and 201.6 around 200, 44.7 and
// 44.8 give 1998 and 2007 around 2000. A Drag shot still kills at age 250 but not at 251, even at
// distance 0.
TEST_F(ContactsTest, ShotLimitsByKind)
{
    struct {
        const char* label;
        int kind, age;
        float dx;
        bool hit;
    } const cases[] = {
        {"plain within 14.14", ShotKind::Plain, 10, 14.1f, true},
        {"plain beyond", ShotKind::Plain, 10, 14.2f, false},
        {"drag within 20", ShotKind::Drag, 250, 19.9f, true},
        {"drag spent after 250", ShotKind::Drag, 251, 0.0f, false},
        {"spiral within 20", ShotKind::Spiral, 10, 19.9f, true},
        {"spiral at 20", ShotKind::Spiral, 10, 20.0f, false},
        {"missile within 44.72", ShotKind::Missile, 10, 44.7f, true},
        {"missile beyond", ShotKind::Missile, 10, 44.8f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        SetUp();
        ShotAt(0, c.kind, c.dx, c.age);
        CheckPlayerHits();
        EXPECT_EQ(playerDead, c.hit ? 1 : 0);
    }
}

// The checks do not stop at the first contact: two enemies and a shot make three hits of 300
// flakes. The death timer stays 0 because the check only starts the death and does not advance it.
TEST_F(ContactsTest, EveryContactOfAFrameRepeatsTheHit)
{
    EnemyAt(3, 1.0f, 0.0f, 16.0f);
    EnemyAt(9, -1.0f, 0.0f, 16.0f);
    ShotAt(0, ShotKind::Plain, 0.0f);
    CheckPlayerHits();
    EXPECT_EQ(Flakes(), 900);
    EXPECT_EQ(deathTimer, 0);
}

// All 30 shards lie at x 100, so they come from the orb in slot 2; the one in slot 5, whose second
// field is 0, is freed without leaving any.
TEST_F(ContactsTest, AHitBurstsEveryOrbIntoShardsAndTheGaugeGainsNothing)
{
    lifeOrbs[2] = LifeOrb{1, 3, 100.0f, 100.0f, 0.0f, 0.0f, 16.0f};
    lifeOrbs[5] = LifeOrb{1, 0, 200.0f, 100.0f, 0.0f, 0.0f, 16.0f};
    EnemyAt(0, 0.0f, 0.0f, 16.0f);
    SeedGameRand(5);
    CheckPlayerHits();
    EXPECT_EQ(lifeOrbs[2].active, 0);
    EXPECT_EQ(lifeOrbs[5].active, 0);
    EXPECT_EQ(lifeGauge, 0);
    int shards = 0;
    for (const Particle& p : particles) {
        if (p.active != 1 || p.kind != ParticleKind::OrbShard) continue;
        ++shards;
        EXPECT_EQ(p.x, 100.0f);
        // Half of the orb's size of 16.
        EXPECT_EQ(p.size, 8.0f);
        const float speed = sqrtf(p.vx * p.vx + p.vy * p.vy);
        EXPECT_GE(speed, 1.99f);
        EXPECT_LE(speed, 6.76f);
    }
    EXPECT_EQ(shards, 30);
    // 300 flakes of two draws each, then 30 shards of two.
    EXPECT_EQ(GameRandDraws(), 660u);
}

// Each shard's direction is its draw in degrees turned to radians in double (with
// 3.141 for half a turn), then its speed a quarter of the next draw plus 2.
TEST_F(ContactsTest, EachShardFliesAlongItsDrawnDirectionFormedInDouble)
{
    lifeOrbs[0] = LifeOrb{1, 3, 100.0f, 100.0f, 0.0f, 0.0f, 16.0f};
    EnemyAt(0, 0.0f, 0.0f, 16.0f);
    SeedGameRand(11);
    CheckPlayerHits();
    std::srand(11);
    for (int i = 0; i < 600; ++i) std::rand();  // the 300 flakes of the death
    int shard = 0;
    bool floatDiffers = false;
    for (const Particle& p : particles) {
        if (p.active != 1 || p.kind != ParticleKind::OrbShard) continue;
        SCOPED_TRACE(shard++);
        const float drawn = static_cast<float>(std::rand() % 360);
        const float direction = static_cast<float>(static_cast<double>(drawn) * 3.141 / 180.0);
        const float speed = static_cast<float>(static_cast<double>(static_cast<float>(std::rand() % 20)) * 0.25 + 2.0);
        floatDiffers = floatDiffers || direction != drawn * 3.141f / 180.0f;
        EXPECT_EQ(p.vx, cosf(direction) * speed);
        EXPECT_EQ(p.vy, speed * sinf(direction));
    }
    EXPECT_EQ(shard, 30);
    EXPECT_TRUE(floatDiffers) << "the seed must draw a direction that float arithmetic rounds otherwise";
}

// The last life is used as the others: a player with one life comes back with
// none, and only a death with none left ends the game.
TEST_F(ContactsTest, TheLastLifeStillBringsThePlayerBack)
{
    struct {
        int32_t lives;
        bool over;
    } const cases[] = {{1, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        playerDead = 1;
        gameOver = 0;
        deathTimer = 100;
        lives = c.lives;
        UpdatePlayerDeath();
        EXPECT_EQ(gameOver, c.over ? 1 : 0);
        EXPECT_EQ(playerDead, c.over ? 1 : 0);
        EXPECT_EQ(lives, 0);
    }
}

// An enemy crushed in this frame is removed in the next enemy pass; until then it
// still kills.
TEST_F(ContactsTest, ADyingEnemyStillKills)
{
    EnemyAt(0, 0.0f, 0.0f, 16.0f);
    enemies[0].dying = 1;
    UpdatePlay();
    EXPECT_EQ(playerDead, 1);
    EXPECT_EQ(enemies[0].active, 0);  // gone in the same frame, after the contact
}

// Steering, contacts and throws are one step of the frame: a player killed by a
// contact still throws the bomb pressed in that frame.
TEST_F(ContactsTest, APlayerKilledInAFrameStillThrowsTheBombPressedInIt)
{
    struct {
        int signal;
        int kind;
    } const cases[] = {{InputSignal::ActionA, BombKind::Blast}, {InputSignal::ActionB, BombKind::Lure}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        playerDead = 0;
        for (Bomb& b : bombs) b.active = 0;
        gameFrames = 10;
        EnemyAt(0, 0.0f, 0.0f, 16.0f);
        input = InputState{};
        input.pair[c.signal] = InputPair{1, 0};
        UpdatePlay();
        EXPECT_EQ(playerDead, 1);
        EXPECT_EQ(bombs[0].active, 1);
        EXPECT_EQ(bombs[0].kind, c.kind);
        input = InputState{};
    }
}

// The death is counted in the frame of the hit too, so the timer equals the frame number: 100
// after frame 100, and the respawn in the next. Setting spawnFrames back to 0 gives the new life
// its protection.
TEST_F(ContactsTest, TheRespawnComesInTheHundredAndFirstFrameWithOneLifeLess)
{
    EnemyAt(0, 0.0f, 0.0f, 16.0f);
    UpdatePlay();  // the frame of the hit is the death's first
    EXPECT_EQ(playerDead, 1);
    EXPECT_EQ(deathTimer, 1);
    enemies[0].active = 0;
    for (int frame = 2; frame <= 100; ++frame) UpdatePlay();
    EXPECT_EQ(playerDead, 1);
    EXPECT_EQ(deathTimer, 100);
    UpdatePlay();
    EXPECT_EQ(playerDead, 0);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(spawnFrames, 0);
    EXPECT_EQ(playerBody[0].x, 300.0f);
}

// With lives at 0 the 101st frame starts the game over instead of a respawn and already counts as
// its first. The dead and game-over flags stay set when the title comes, so they are left for a
// later reset.
TEST_F(ContactsTest, WithNoLifeLeftTheGameEndsAndTheTitleComesAt601)
{
    lives = 0;
    EnemyAt(0, 0.0f, 0.0f, 16.0f);
    UpdatePlay();
    enemies[0].active = 0;
    for (int frame = 2; frame <= 101; ++frame) UpdatePlay();
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(gameOverTimer, 1);
    // While dead or over, C cannot pause.
    input.pair[InputSignal::ActionC] = InputPair{1, 0};
    // Past the 20 frames that pausing needs, so the refusal can only come from the death or the
    // game over.
    stageFrames = 100;
    UpdatePlay();
    EXPECT_EQ(paused, 0);
    // Releases C, so the remaining frames run without input.
    input = InputState{};
    while (scene == Scene::Play && gameOverTimer < 700) UpdatePlay();
    EXPECT_EQ(gameOverTimer, 601);
    EXPECT_EQ(scene, Scene::FrontEnd);
    EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);
    EXPECT_EQ(playerDead, 1);
    EXPECT_EQ(gameOver, 1);
}

}  // namespace
