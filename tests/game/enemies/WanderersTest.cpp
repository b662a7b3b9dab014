// The wandering kinds' behaviour steps on single enemies: the Wanderer's turn and
// its reversals, the Spinner's turn by its age, and the Hopper's pull and its new
// targets, with the random draws each makes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemies/Wanderers.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// The next n numbers the random sequence gives after SeedGameRand(seed).
std::vector<int> Draws(unsigned seed, int n)
{
    SeedGameRand(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(GameRand());
    SeedGameRand(seed);
    return draws;
}

// A seed whose first draw gives `first` modulo m.
unsigned SeedWithFirstDraw(int m, int first)
{
    for (unsigned seed = 1;; ++seed) {
        SeedGameRand(seed);
        if (GameRand() % m == first) return seed;
    }
}

class WanderersTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    static Enemy& At(int slot, int kind, float x, float y)
    {
        Enemy& e = enemies[slot];
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.targetX = x;
        e.targetY = y;
        e.age = 101;
        return e;
    }
};

// From rest, a step's heading is the turned heading itself: minus 0.19625 while
// turnDir is 0, plus otherwise; a draw divisible by 50 reverses the sense first.
TEST_F(WanderersTest, TheWandererTurnsItsWayAndReversesOnOneDrawInFifty)
{
    struct {
        const char* label;
        int startDir;
        std::vector<int> dirAfterToggles;  // turnDir after the 1st, 2nd, ... toggle
    } const cases[] = {
        {"from 0", 0, {1, 0, 1, 0}},
        {"from 1", 1, {0, 1, 0, 1}},
        // Any value but 0 turns like 1, and its first toggle makes it 1.
        {"from 2", 2, {1, 0, 1, 0}},
    };
    const std::vector<int> draws = Draws(5, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SeedGameRand(5);
        Enemy& e = At(2, EnemyKind::Wanderer, 300.0f, 200.0f);
        e.turnDir = c.startDir;
        size_t toggles = 0;
        int dir = c.startDir;
        for (int step = 0; step < 400 && toggles < c.dirAfterToggles.size(); ++step) {
            e.vx = e.vy = e.heading = 0.0f;
            UpdateWanderer(2);
            if (draws[step] % 50 == 0) dir = c.dirAfterToggles[toggles++];
            ASSERT_EQ(e.turnDir, dir) << "step " << step;
            const float turn = dir == 0 ? -0.19625f : 0.19625f;
            ASSERT_NEAR(e.heading, turn, 1e-6) << "step " << step;
            ASSERT_FLOAT_EQ(e.vx, cosf(turn) / 6.0f);
            ASSERT_EQ(GameRandDraws(), static_cast<uint64_t>(step + 1));
        }
        EXPECT_EQ(toggles, c.dirAfterToggles.size());
    }
}

TEST_F(WanderersTest, TheWanderersNextTurnStartsFromItsDirectionOfTravel)
{
    SeedGameRand(SeedWithFirstDraw(50, 1));
    Enemy& e = At(0, EnemyKind::Wanderer, 300.0f, 200.0f);
    e.turnDir = 0;
    e.vx = -3.0f;  // flying left, facing right
    e.heading = 0.0f;
    UpdateWanderer(0);
    EXPECT_FLOAT_EQ(e.vx, -3.0f + cosf(-0.19625f) / 6.0f);
    EXPECT_FLOAT_EQ(e.vy, sinf(-0.19625f) / 6.0f);
    EXPECT_FLOAT_EQ(e.heading, atan2f(e.vy, e.vx));
    EXPECT_GT(std::fabs(e.heading), 3.0f);
}

TEST_F(WanderersTest, TheSpinnersTurnFollowsASlowSineOfItsAge)
{
    struct {
        int age;
        float turn, tolerance;
    } const cases[] = {
        {101, 0.0778f, 0.0005f}, {500, 0.0164f, 0.0002f},  {1571, 0.00785f, 0.00002f},
        {3000, 0.0556f, 0.0005f}, {3141, 13.24f, 0.02f},   {3142, -19.27f, 0.02f},
        {4712, -0.00785f, 0.00002f},  // the sense stays reversed until age 6284
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        SeedGameRand(1);
        Enemy& e = At(9, EnemyKind::Spinner, 300.0f, 200.0f);
        e.age = c.age;
        e.heading = 0.5f;
        e.vx = 1.0f;
        e.vy = 0.0f;
        UpdateSpinner(9);
        EXPECT_NEAR(e.heading - 0.5f, c.turn, c.tolerance);
        // Half a pixel a frame along the new heading.
        EXPECT_FLOAT_EQ(e.vx, 1.0f + cosf(e.heading) * 0.5f);
        EXPECT_FLOAT_EQ(e.vy, sinf(e.heading) * 0.5f);
        EXPECT_EQ(GameRandDraws(), 0u);
    }
}

TEST_F(WanderersTest, TheHopperIsPulledAlikeAtAnyDistance)
{
    struct {
        float targetX, targetY;
        float vx, vy;
    } const cases[] = {
        {300.0f, 200.0f, 1.0f / 3.0f, 0.0f},  // standing on it: atan2f(0, 0) is 0, so along +x
        {600.0f, 200.0f, 1.0f / 3.0f, 0.0f},
        {0.0f, 200.0f, -1.0f / 3.0f, 0.0f},
        {300.0f, 190.0f, 0.0f, -1.0f / 3.0f},
    };
    for (const auto& c : cases) {
        Enemy& e = At(1, EnemyKind::Hopper, 300.0f, 200.0f);
        e.targetX = c.targetX;
        e.targetY = c.targetY;
        e.vx = e.vy = 0.0f;
        UpdateHopper(1);
        EXPECT_NEAR(e.vx, c.vx, 1e-6) << c.targetX << ", " << c.targetY;
        EXPECT_NEAR(e.vy, c.vy, 1e-6) << c.targetX << ", " << c.targetY;
        EXPECT_EQ(e.heading, 0.0f);
    }
}

TEST_F(WanderersTest, TheHopperPicksANewTargetNearItselfEveryTwoHundredFiftyFrames)
{
    for (auto [age, draws] : {std::pair{101, 0u}, std::pair{249, 0u}, std::pair{250, 2u}, std::pair{251, 0u},
                              std::pair{500, 2u}, std::pair{750, 2u}}) {
        const std::vector<int> numbers = Draws(9, 2);
        Enemy& e = At(1, EnemyKind::Hopper, 300.0f, 200.0f);
        e.age = age;
        e.vx = e.vy = 0.0f;
        UpdateHopper(1);
        EXPECT_EQ(GameRandDraws(), draws) << age;
        if (draws == 0) {
            EXPECT_EQ(e.targetX, 300.0f) << age;
            EXPECT_EQ(e.targetY, 200.0f) << age;
        } else {
            // The pull of this step went to the old target, before the new one.
            EXPECT_FLOAT_EQ(e.vx, 1.0f / 3.0f);
            EXPECT_EQ(e.targetX, 150.0f + static_cast<float>(numbers[0] % 300)) << age;
            EXPECT_EQ(e.targetY, 50.0f + static_cast<float>(numbers[1] % 300)) << age;
        }
    }
}

TEST_F(WanderersTest, TheHoppersNewTargetStaysInsideTheField)
{
    struct {
        float x, y;
        int firstDraw;
        float targetX;
    } const cases[] = {
        {20.0f, 240.0f, 0, 16.0f},     // not -130
        {600.0f, 240.0f, 299, 624.0f}, // not 749
        {300.0f, 240.0f, 0, 150.0f},
    };
    for (const auto& c : cases) {
        SeedGameRand(SeedWithFirstDraw(300, c.firstDraw));
        Enemy& e = At(1, EnemyKind::Hopper, c.x, c.y);
        e.age = 250;
        UpdateHopper(1);
        EXPECT_EQ(e.targetX, c.targetX) << c.x;
        EXPECT_GE(e.targetY, 90.0f);
        EXPECT_LE(e.targetY, 389.0f);
    }
    // Near a corner both axes are held.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SeedGameRand(seed);
        Enemy& e = At(1, EnemyKind::Hopper, 20.0f, 460.0f);
        e.age = 500;
        UpdateHopper(1);
        ASSERT_GE(e.targetX, 16.0f);
        ASSERT_LE(e.targetX, 169.0f);
        ASSERT_GE(e.targetY, 310.0f);
        ASSERT_LE(e.targetY, 464.0f);
    }
}

// The Wanderer's turn is formed in double both ways, on a heading where a float
// sum would round otherwise; it shows in the velocity it adds.
TEST_F(WanderersTest, TheWanderersTurnIsFormedInDoubleBothWays)
{
    const float start = -0.30f;
    for (int turnDir : {0, 1}) {
        SCOPED_TRACE(turnDir);
        const double by = turnDir == 0 ? -0.19625 : 0.19625;
        volatile float h = start;
        const float turned = static_cast<float>(static_cast<double>(h) + by);
        const float inFloat = h + static_cast<float>(by);
        ASSERT_NE(turned, inFloat);
        ASSERT_TRUE(cosf(turned) / 6.0f != cosf(inFloat) / 6.0f || sinf(turned) / 6.0f != sinf(inFloat) / 6.0f);
        Enemy& e = At(0, EnemyKind::Wanderer, 300.0f, 200.0f);
        e.vx = e.vy = 0.0f;
        e.heading = start;
        e.turnDir = turnDir;
        SeedGameRand(SeedWithFirstDraw(50, 1));
        UpdateWanderer(0);
        EXPECT_EQ(e.vx, cosf(turned) / 6.0f);
        EXPECT_EQ(e.vy, sinf(turned) / 6.0f);
    }
}

// The Spinner's turn 3.14 / scale is formed in double from the float scale.
TEST_F(WanderersTest, TheSpinnersTurnIsFormedInDouble)
{
    Enemy& e = At(0, EnemyKind::Spinner, 300.0f, 200.0f);
    e.age = 500;
    e.heading = -0.06f;
    UpdateSpinner(0);
    volatile float age = 500.0f;
    const float scale = sinf(age / 1000.0f) * 400.0f;
    const float turned = static_cast<float>(static_cast<double>(-0.06f) + 3.14 / static_cast<double>(scale));
    ASSERT_NE(turned, -0.06f + 3.14f / scale);
    EXPECT_EQ(e.heading, turned);
}

}  // namespace
