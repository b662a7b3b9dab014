// Every shipped wave can end: loaded into a game set up as Start sets one up (the
// mesh on its grid, the body at the centre) and played, with every enemy that is
// not a boss's child worn below zero hit points after a few seconds, each wave
// empties (the children die after their bosses) and the run moves on to the next
// wave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlayFixture.h"
#include "game/play/Play.h"
#include "game/run/Run.h"
#include "game/state/GameRandom.h"

namespace {

class WavesEndTest : public PlayTest {};

TEST_F(WavesEndTest, EveryShippedWaveEmptiesOnceItsEnemiesAreWornDown)
{
    std::filesystem::create_directories("stage");
    for (int w = 0; w < 40; ++w) {
        const std::string name = "stage_sta" + std::to_string(w) + ".vsx";
        std::filesystem::copy_file(std::string(VESPRA_STAGE_DIR) + "/" + name, "stage/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (int w = 0; w < 40; ++w) {
        SCOPED_TRACE("wave " + std::to_string(w));
        PlayTest::SetUp();
        SeedGameRand(static_cast<unsigned>(w) + 1);
        // A new game, then this wave in the place of wave 0 (whose load would
        // finish the set-up; for the others it is done here).
        StartNewGame();
        SetUpNewGame();
        ASSERT_EQ(scene, Scene::Play);
        // The mesh stands on its grid, not at the origin.
        ASSERT_GT(NodeAt(gameMesh, 59, 44).x, 600.0f);
        ASSERT_GT(NodeAt(gameMesh, 59, 44).y, 450.0f);
        wave = w;
        lives = 1000;
        int frame = 0;
        for (; frame < 6000; ++frame) {
            UpdatePlay();
            ASSERT_EQ(scene, Scene::Play) << "frame " << frame;
            if (frame >= 600) {
                for (Enemy& e : enemies)
                    if (e.active == 1 && e.isChild == 0) e.hp = -1.0f;
            }
            if (wave != w || finalWaveCleared == 1) break;
        }
        EXPECT_LT(frame, 6000) << "the wave never emptied";
        // A wave that has been loaded put its rows into play.
        EXPECT_GT(frame, 0);
    }
}

}  // namespace
