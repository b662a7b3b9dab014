// A run's start: the new-game set-up that completes Start once wave 0 is
// requested, and the stage timer that ends every play frame.
#include <gtest/gtest.h>

#include "game/effects/Particles.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"
#include "tests/game/support/PlayScenario.h"

namespace {

using namespace PlayScenario;

class NewGameTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

// Leftovers of an earlier game in every table the set-up touches.
void Litter()
{
    for (MeshNode& n : gameMesh.node) n = MeshNode{1.0f, 2.0f, 3.0f, 4.0f};
    for (MeshNode& n : titleMesh.node) n = MeshNode{5.0f, 6.0f, 7.0f, 8.0f};
    for (BodySegment& s : playerBody) s = BodySegment{50.0f, 60.0f, 7.0f, 8.0f, 1.25f};
    for (LifeOrb& o : lifeOrbs) o = LifeOrb{1, 9, 10.0f, 11.0f, 12.0f, 13.0f, 40.0f};
    for (EnemyShot& s : enemyShots) s = EnemyShot{1, 2, 3, 4, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    for (Particle& p : particles) p.active = 1;
    particleCursor = kParticleSlots;
    for (Bomb& b : bombs) b = Bomb{1, 1, 77, 1, 100.0f, 200.0f, 3.0f, 4.0f};
}

TEST_F(NewGameTest, TheFirstPlayUpdateCompletesTheNewGame)
{
    ResetGameState();
    NameAssets();
    Litter();
    StartNewGame();
    EXPECT_EQ(waveLoadRequest, 1);
    // The set-up itself, as the first play update runs it.
    SetUpNewGame();
    EXPECT_EQ(NodeAt(gameMesh, 0, 0).x, 5.335f);
    EXPECT_EQ(NodeAt(gameMesh, 59, 44).y, static_cast<float>(44 * 10.67 + 5.335));
    EXPECT_EQ(NodeAt(titleMesh, 30, 20).vx, 0.0f);
    // The head keeps what Start gave it; the angles are not reset.
    EXPECT_EQ(playerBody[0].x, 320.0f);
    EXPECT_EQ(playerBody[0].vy, 0.0f);
    for (int i = 0; i < kBodySegments; ++i) EXPECT_EQ(playerBody[i].angle, 1.25f);
    for (int i = 1; i < kBodySegments; ++i) {
        EXPECT_EQ(playerBody[i].x, 320.0f);
        EXPECT_EQ(playerBody[i].y, 240.0f);
        EXPECT_EQ(playerBody[i].vx, 0.2f);
        EXPECT_EQ(playerBody[i].vy, -2.0f);
    }
    for (const LifeOrb& o : lifeOrbs) {
        EXPECT_EQ(o.active, 0);
        EXPECT_EQ(o.value, 1);
        EXPECT_EQ(o.size, 16.0f);
        EXPECT_EQ(o.x, 0.0f);
        EXPECT_EQ(o.y, 0.0f);
        EXPECT_EQ(o.vx, 0.0f);
        EXPECT_EQ(o.vy, 0.0f);
    }
    for (const EnemyShot& s : enemyShots) {
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.kind, 2);  // only the active word is cleared
    }
    for (const Particle& p : particles) EXPECT_EQ(p.active, 0);
    EXPECT_EQ(TakeParticleSlot(), 0);
    for (const Bomb& b : bombs) {
        EXPECT_EQ(b.active, 0);
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.state, 0);
        EXPECT_EQ(b.timer, 77);  // the fuse count is not cleared
        EXPECT_EQ(b.x, 0.0f);
        EXPECT_EQ(b.vy, 0.0f);
    }
}

TEST_F(NewGameTest, TheStageTimerCountsATenthEverySixFramesFromTheFirst)
{
    StartGame();
    Frame();
    EXPECT_EQ(gameFrames, 1);
    EXPECT_EQ(stageFrames, 1);
    EXPECT_EQ(runTimes[0], 1);  // gameFrames 0 counts
    Frames(5);
    EXPECT_EQ(runTimes[0], 1);
    Frame();
    EXPECT_EQ(runTimes[0], 2);
    EXPECT_EQ(runTimes[8], 2);
}

TEST_F(NewGameTest, AStageTimeStopsAt12000AndTheTotalAddsTheEight)
{
    struct {
        int stageNow, before, frames;
        int after;
    } const cases[] = {
        {0, 11999, 0, 12000},
        {3, 12000, 0, 12000},
        {7, 100, 5, 100},    // 5 % 6: no tenth
        {2, 100, 6, 101},
        {8, 0, 0, 0},        // no such stage: nothing is counted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageNow);
        ResetGameState();
        for (int s = 0; s < 8; ++s) runTimes[s] = 10 * s;
        stage = c.stageNow;
        gameFrames = c.frames;
        if (c.stageNow < 8) runTimes[c.stageNow] = c.before;
        UpdateStageTimer();
        if (c.stageNow < 8) {
            EXPECT_EQ(runTimes[c.stageNow], c.after);
        }
        int total = 0;
        for (int s = 0; s < 8; ++s) total += runTimes[s];
        EXPECT_EQ(runTimes[8], total);
        EXPECT_EQ(gameFrames, c.frames + 1);
        EXPECT_EQ(stageFrames, 1);
    }
}

TEST_F(NewGameTest, WhilePausedTheTimerStandsStill)
{
    StartGame();
    Frame();
    paused = 1;
    Frames(30);
    EXPECT_EQ(gameFrames, 1);
    EXPECT_EQ(runTimes[0], 1);
}

}  // namespace
