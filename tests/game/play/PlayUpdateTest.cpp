// The steps of the play update that belong to the frame loop itself: the pause
// gate, the pause entry, the pause panel's shrink and the spawn counter.
#include <gtest/gtest.h>

#include "game/mesh/Mesh.h"
#include "game/play/Play.h"
#include "game/state/GameState.h"

namespace {

class PlayUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        scene = Scene::Play;
        HoldWave();
    }
    void TearDown() override { ResetGameState(); }

    // An enemy that never appears keeps the wave from being cleared.
    static void HoldWave()
    {
        enemies[299].pending = 1;
        enemies[299].appearDelay = 1000000;
    }

    void PressC(int before) { input.pair[InputSignal::ActionC] = InputPair{1, before}; }
};

// The mesh step comes before the mesh damage: an enemy crushed against the mesh is
// hurt in the same frame, by the pressure of that frame.
TEST_F(PlayUpdateTest, TheMeshHurtsInTheFrameItIsPushed)
{
    ResetMesh();
    Enemy& e = enemies[5];
    e.active = 1;
    e.kind = EnemyKind::Wanderer;
    e.age = 5;  // too young to act
    e.size = 16.0f;
    e.x = 320.0f;
    e.y = 240.0f;
    e.vx = 60.0f;
    e.hp = e.maxHp = 100000.0f;
    UpdatePlay();
    EXPECT_GT(e.meshPressure, 100.0f);
    EXPECT_EQ(e.hp, 100000.0f - e.meshPressure);
}

TEST_F(PlayUpdateTest, WhilePausedNothingElseOfPlayRuns)
{
    paused = 1;
    pausePanelSize = 100;
    spawnFrames = 7;
    PressC(1);
    stageFrames = 50;
    UpdatePlay();
    EXPECT_EQ(paused, 1);
    // Only the panel grows; the C press is the pause update's own.
    EXPECT_EQ(pausePanelSize, 110);
    EXPECT_EQ(spawnFrames, 7);
}

TEST_F(PlayUpdateTest, PauseEntryNeedsAPressAfterTwentyFramesWhileAlive)
{
    struct {
        const char* label;
        int before, stageFramesNow, dead;
        int pausedAfter;
    } const cases[] = {
        {"press at frame 21", 0, 21, 0, 1},
        {"press at frame 20 is too early", 0, 20, 0, 0},
        {"a held key is no press", 1, 100, 0, 0},
        {"not while dead", 0, 100, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        scene = Scene::Play;
        HoldWave();
        PressC(c.before);
        stageFrames = c.stageFramesNow;
        playerDead = c.dead;
        pausePanelSize = 50;
        UpdatePlay();
        EXPECT_EQ(paused, c.pausedAfter);
        // The rest of the update runs in the frame of the pause entry too.
        EXPECT_EQ(pausePanelSize, 45);
    }
}

TEST_F(PlayUpdateTest, ThePausePanelShrinksToZero)
{
    for (auto [from, to] : {std::pair{220, 215}, std::pair{5, 0}, std::pair{3, 0}, std::pair{0, 0}}) {
        pausePanelSize = from;
        UpdatePlay();
        EXPECT_EQ(pausePanelSize, to) << from;
    }
}

TEST_F(PlayUpdateTest, TheSpawnCounterRunsOnlyWhileAlive)
{
    UpdatePlay();
    UpdatePlay();
    EXPECT_EQ(spawnFrames, 2);
    playerDead = 1;
    UpdatePlay();
    EXPECT_EQ(spawnFrames, 2);
}

}  // namespace
