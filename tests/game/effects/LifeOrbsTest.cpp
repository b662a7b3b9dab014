// Life orbs: the gauge and its lives, the pickup and approach radii, merging,
// the screen edge, and what a dead player's orbs still do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/effects/LifeOrbs.h"

namespace {

class LifeOrbsTest : public PlayTest {
protected:
    // Overwrites the whole slot with an active orb at rest, so a test can use a slot again without
    // speed or value left from an earlier update. The reference lets a test add a velocity.
    LifeOrb& Orb(int slot, float x, float y, int32_t value = 1, float size = 16.0f)
    {
        lifeOrbs[slot] = LifeOrb{1, value, x, y, 0.0f, 0.0f, size};
        return lifeOrbs[slot];
    }
    void HeadAt(float x, float y)
    {
        playerBody[0].x = x;
        playerBody[0].y = y;
    }
    // Waits for the sound thread before reading, since entries may still be on their way, and
    // empties the log so that each call gives only the sounds since the last one.
    std::vector<std::string> Sounds()
    {
        LunaTest::WaitForSoundThread();
        std::vector<std::string> names;
        for (int i = 0; i < LunaTest::SoundLogCount(); ++i) names.push_back(LunaTest::SoundLogEntry(i));
        LunaTest::ClearSoundLog();
        return names;
    }
};

TEST_F(LifeOrbsTest, TheGaugeTurnsIntoLivesOnlyAbove100)
{
    sndPower23 = LunaSound::CreateFromPack(".\\sound\\sound_p.vsx", "power23");
    sndPower39 = LunaSound::CreateFromPack(".\\sound\\sound_p.vsx", "power39");
    options.soundOff = 0;
    LunaTest::ClearSoundLog();
    HeadAt(300.0f, 300.0f);
    lives = 3;
    lifeGauge = 95;
    // 95 + 5 is exactly 100, which stays on the gauge.
    Orb(0, 300.0f, 300.0f, 5);
    UpdateLifeOrbs();
    EXPECT_EQ(lifeGauge, 100);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"power39"}));
    // 100 + 1 = 101 passes the limit: 100 is taken off for a life and 1 remains. The life's sound
    // comes before the pickup's.
    Orb(0, 300.0f, 300.0f, 1);
    UpdateLifeOrbs();
    EXPECT_EQ(lifeGauge, 1);
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"power23", "power39"}));
}

TEST_F(LifeOrbsTest, TheValueClassMultipliesWhatAnOrbGives)
{
    // The factor steps up at values 10, 20 and 30: 9 × 1, 10 × 2, 29 × 3, 30 × 5. One orb can give
    // two lives: 90 + 150 = 240 leaves 40.
    struct {
        int32_t gauge, value;
        int32_t gaugeAfter, livesAfter;
    } const cases[] = {
        {0, 9, 9, 0}, {0, 10, 20, 0}, {0, 29, 87, 0}, {0, 30, 50, 1}, {90, 30, 40, 2},
    };
    HeadAt(200.0f, 200.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        lives = 0;
        lifeGauge = c.gauge;
        Orb(3, 200.0f, 200.0f, c.value, 40.0f);
        UpdateLifeOrbs();
        EXPECT_EQ(lifeOrbs[3].active, 0);
        EXPECT_EQ(lifeGauge, c.gaugeAfter);
        EXPECT_EQ(lives, c.livesAfter);
    }
}

TEST_F(LifeOrbsTest, ANewOrbIsCollectedWithTheHeadCloserThanEightPixels)
{
    struct {
        float dx;
        bool collected;
    } const cases[] = {{7.9f, true}, {8.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        lifeGauge = 0;
        HeadAt(100.0f, 100.0f);
        // It drifts nothing (at rest) before the test.
        Orb(0, 100.0f + c.dx, 100.0f);
        UpdateLifeOrbs();
        EXPECT_EQ(lifeOrbs[0].active == 0, c.collected);
        EXPECT_EQ(lifeGauge, c.collected ? 1 : 0);
        // The collected case runs first, so its fragment is expected in particle slot 0.
        if (c.collected) {
            // Its fragment homes on the head from the orb's place at its size.
            EXPECT_EQ(particles[0].active, 1);
            EXPECT_EQ(particles[0].kind, ParticleKind::OrbPickup);
            EXPECT_EQ(particles[0].size, 16.0f);
            EXPECT_EQ(particles[0].alpha, 255.0f);
        } else {
            // Within 64 pixels it is drawn towards the head instead.
            EXPECT_FLOAT_EQ(lifeOrbs[0].vx, -0.3f);
            EXPECT_EQ(lifeOrbs[0].vy, 0.0f);
        }
    }
}

TEST_F(LifeOrbsTest, OrbsCloserThan16PixelsMergeIntoTheSumOfTheirAreas)
{
    // The head is far from both orbs, so neither its pickup nor its pull takes part.
    HeadAt(600.0f, 50.0f);
    Orb(0, 100.0f, 100.0f);
    Orb(1, 116.0f, 100.0f);  // exactly 16 apart: no merge
    UpdateLifeOrbs();
    EXPECT_EQ(lifeOrbs[0].active, 1);
    EXPECT_EQ(lifeOrbs[1].active, 1);

    Orb(0, 100.0f, 100.0f);
    Orb(1, 115.9f, 100.0f);
    UpdateLifeOrbs();
    EXPECT_EQ(lifeOrbs[1].active, 0);
    EXPECT_EQ(lifeOrbs[0].value, 2);
    // Areas add, not sides: 16² + 16² = 512, so the side is about 22.6.
    EXPECT_EQ(lifeOrbs[0].size, sqrtf(512.0f));
}

// The slow-down and the pull are formed in double; these speeds round to other
// floats in float arithmetic.
TEST_F(LifeOrbsTest, TheSlowDownAndThePullAreFormedInDouble)
{
    // Alone and far from the head: the slow-down only.
    HeadAt(600.0f, 50.0f);
    LifeOrb& orb = Orb(0, 320.0f, 240.0f);
    orb.vx = 2.75f;
    orb.vy = -5.5f;
    const float vx = static_cast<float>(static_cast<double>(2.75f) * 0.98);
    const float vy = static_cast<float>(static_cast<double>(-5.5f) * 0.98);
    ASSERT_NE(vx, 2.75f * 0.98f);
    ASSERT_NE(vy, -5.5f * 0.98f);
    UpdateLifeOrbs();
    EXPECT_EQ(orb.vx, vx);
    EXPECT_EQ(orb.vy, vy);
    EXPECT_EQ(orb.x, 320.0f + vx);

    // Within reach of the head: slowed, then 0.3 towards it on each axis.
    HeadAt(340.0f, 240.0f);
    LifeOrb& near = Orb(0, 300.0f, 240.0f);
    near.vx = -1.875f;
    const float slowed = static_cast<float>(static_cast<double>(-1.875f) * 0.98);
    const float pulled = static_cast<float>(static_cast<double>(slowed) + 0.3);
    ASSERT_NE(pulled, slowed + 0.3f);
    UpdateLifeOrbs();
    EXPECT_EQ(near.vx, pulled);
    EXPECT_EQ(near.vy, 0.0f);  // level with the head: no pull on y

    // The same pull between two orbs.
    HeadAt(600.0f, 50.0f);
    LifeOrb& a = Orb(0, 200.0f, 300.0f);
    Orb(1, 240.0f, 300.0f);
    a.vx = -1.875f;
    UpdateLifeOrbs();
    EXPECT_EQ(a.vx, pulled);
}

// An orb is drawn to the head closer than a quarter of its size plus 60, and to
// another orb closer than a quarter of their two sizes plus 60; both strict.
TEST_F(LifeOrbsTest, ThePullReachesJustInsideItsEdge)
{
    struct {
        const char* label;
        bool toHead;
        float size, otherSize, distance;
        bool pulled;
    } const cases[] = {
        {"head, 16-pixel orb, at 64", true, 16.0f, 0.0f, 64.0f, false},
        {"head, 16-pixel orb, at 63.5", true, 16.0f, 0.0f, 63.5f, true},
        {"head, 32-pixel orb, at 68", true, 32.0f, 0.0f, 68.0f, false},
        {"head, 32-pixel orb, at 67.5", true, 32.0f, 0.0f, 67.5f, true},
        {"orbs of 16 and 16, at 68", false, 16.0f, 16.0f, 68.0f, false},
        {"orbs of 16 and 16, at 67.5", false, 16.0f, 16.0f, 67.5f, true},
        {"orbs of 16 and 48, at 76", false, 16.0f, 48.0f, 76.0f, false},
        {"orbs of 16 and 48, at 75.5", false, 16.0f, 48.0f, 75.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        for (LifeOrb& o : lifeOrbs) o.active = 0;
        Orb(0, 200.0f, 300.0f, 1, c.size);
        if (c.toHead) {
            HeadAt(200.0f + c.distance, 300.0f);
        } else {
            HeadAt(600.0f, 50.0f);
            Orb(1, 200.0f + c.distance, 300.0f, 1, c.otherSize);
        }
        UpdateLifeOrbs();
        EXPECT_EQ(lifeOrbs[0].vx, c.pulled ? static_cast<float>(0.3) : 0.0f);
    }
}

// Two orbs merge only closer than 16 pixels, whatever their sizes.
TEST_F(LifeOrbsTest, OrbsMergeOnlyCloserThan16)
{
    struct {
        float distance, size;
        bool merged;
    } const cases[] = {{16.0f, 16.0f, false}, {15.5f, 16.0f, true}, {16.0f, 40.0f, false}, {15.5f, 40.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ResetGameState();
        for (LifeOrb& o : lifeOrbs) o.active = 0;
        HeadAt(600.0f, 50.0f);
        Orb(0, 200.0f, 300.0f, 1, c.size);
        Orb(1, 200.0f + c.distance, 300.0f, 1, c.size);
        UpdateLifeOrbs();
        EXPECT_EQ(lifeOrbs[1].active, c.merged ? 0 : 1);
    }
}

TEST_F(LifeOrbsTest, ACollectedOrbSwallowsNothing)
{
    HeadAt(100.0f, 100.0f);
    Orb(0, 100.0f, 100.0f);
    Orb(1, 110.0f, 100.0f);
    // Ten pixels is inside the merging distance, so slot 0 must drop out of the merging once it is
    // collected in this same update. Otherwise the second orb would vanish with it.
    UpdateLifeOrbs();
    EXPECT_EQ(lifeOrbs[0].active, 0);
    EXPECT_EQ(lifeGauge, 1);
    // Ten pixels away, the second orb was not swallowed: it stays, drawn to the head.
    EXPECT_EQ(lifeOrbs[1].active, 1);
    EXPECT_EQ(lifeOrbs[1].value, 1);
    EXPECT_FLOAT_EQ(lifeOrbs[1].vx, -0.3f);
}

TEST_F(LifeOrbsTest, AnOrbStopsAtHalfItsSizeFromTheEdge)
{
    HeadAt(320.0f, 240.0f);
    // Half the size is 8. The step left would reach 5 and is held at 8; the step down would reach
    // 474 and is held at 480 - 8 = 472. The speed becomes 0, with no bounce.
    LifeOrb& orb = Orb(0, 10.0f, 470.0f);
    orb.vx = -5.0f;
    orb.vy = 4.0f;
    UpdateLifeOrbs();
    EXPECT_EQ(orb.x, 8.0f);
    EXPECT_EQ(orb.vx, 0.0f);
    EXPECT_EQ(orb.y, 472.0f);
    EXPECT_EQ(orb.vy, 0.0f);
}

TEST_F(LifeOrbsTest, ADeadPlayersOrbsNeitherApproachNorAreCollected)
{
    playerDead = 1;
    HeadAt(100.0f, 100.0f);
    Orb(0, 100.0f, 100.0f);
    // This orb is also within 64 pixels of the head, so a single step of -0.3 below shows that
    // only the other orb pulled it.
    Orb(1, 140.0f, 100.0f);
    UpdateLifeOrbs();
    EXPECT_EQ(lifeOrbs[0].active, 1);
    EXPECT_EQ(lifeGauge, 0);
    // Still drawn to each other.
    EXPECT_FLOAT_EQ(lifeOrbs[0].vx, 0.3f);
    EXPECT_FLOAT_EQ(lifeOrbs[1].vx, -0.3f);
}

TEST_F(LifeOrbsTest, EachValueClassHasItsPicture)
{
    const int32_t values[] = {1, 10, 20, 30};
    for (int i = 0; i < 4; ++i) Orb(i, 100.0f + 50.0f * i, 100.0f, values[i]);
    cameraX = 2.5f;
    cameraY = -1.5f;
    DrawLifeOrbs();
    std::vector<ExpectedPicture> expected;
    for (int i = 0; i < 4; ++i) {
        const int x = 100 + 50 * i;
        // The size is the half-extent. At x = 100 the left edge is 100 - 16 - 2.5 = 81.5, cut to
        // 81, and the top is 100 - 16 + 1.5 = 85.5, cut to 85.
        expected.push_back({"nuvelta", {32 * i, 64, 32 * i + 32, 96}, {x - 19, 85, x + 13, 117}, 0, 0xFFFFFFFFu,
                            BlendType::Add});
    }
    ExpectPictures(TakeDrawLog(), expected);
}

}  // namespace
