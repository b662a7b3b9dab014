// The shipped run played through the real loop by the test autopilot: protected,
// it clears all forty waves from one new game, every stage far inside the stage
// timer's cap, and goes through the ending to the logo, writing the time file;
// by the rules, it gets through the first stage without a game over.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "PlayedWave.h"
#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

constexpr int kStart = 810;                // Z on the title menu's second frame
constexpr int kStageCap = 20 * 60 * 60;    // the stage timer stops counting at 20 minutes
constexpr int kStageCapTenths = 12000;

std::string ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlayedRun, ProtectedClearsEveryWaveThenTheEndingAndTheLogo)
{
    Scenario scenario;
    scenario.name = "played-run";
    scenario.checksums = false;
    // Far more than the run needs: every stage at half its cap, and the ending.
    scenario.frames = kStart + 8 * kStageCap / 2 + 6000;
    scenario.keys = {{DIK_Z, kStart, kStart + 1}};

    Autopilot::Pilot pilot(true);
    std::vector<int> loadedAt(40, -1);
    int endingAt = -1, logoAt = -1, deaths = 0, wasDead = 0;
    std::string timeFile;
    int32_t times[kTimeSlots] = {};
    scenario.beforeFrame = [&](int) {
        wasDead = playerDead;
        pilot.PlayFrame();
    };
    scenario.afterFrame = [&](int frame) {
        if (scene == Scene::Play && wave >= 0 && wave < 40 && loadedAt[wave] < 0) loadedAt[wave] = frame;
        if (wasDead == 0 && playerDead == 1) ++deaths;
        // The run's times as the game saves them: in the frame that starts the
        // ending, before that frame's tick of the stage timer (which follows the
        // wave step), so as the frame before left them.
        if (scene == Scene::Ending && endingAt < 0) endingAt = frame;
        if (endingAt < 0)
            for (int s = 0; s < kTimeSlots; ++s) times[s] = runTimes[s];
        if (endingAt >= 0 && scene == Scene::FrontEnd && logoAt < 0) {
            logoAt = frame;
            timeFile = ReadAll("data/time.vsx");
        }
    };
    scenario.until = [&](int) { return logoAt >= 0 || (scene == Scene::FrontEnd && gameOver == 1); };
    RunScenario(scenario);

    for (int w = 0; w < 40; ++w) {
        EXPECT_GE(loadedAt[w], 0) << "wave " << w << " was never reached";
        if (w > 0) {
            EXPECT_GT(loadedAt[w], loadedAt[w - 1]) << "wave " << w;
        }
    }
    EXPECT_EQ(deaths, 0);
    ASSERT_GE(endingAt, 0) << "the run never reached the ending";
    EXPECT_GE(logoAt, endingAt + 4887) << "the ending ran its whole length before the logo";
    EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);

    // Every stage far inside the cap: under half of it. The total is their sum.
    int32_t sum = 0;
    for (int s = 0; s < 8; ++s) {
        EXPECT_GT(times[s], 0) << "stage " << s + 1;
        EXPECT_LT(times[s], kStageCapTenths / 2) << "stage " << s + 1;
        sum += times[s];
    }
    EXPECT_EQ(times[8], sum);
    // The run beat the shipped record (every stage at the cap): its nine times,
    // each line ending in CR LF.
    std::string expected;
    for (int s = 0; s < kTimeSlots; ++s) expected += std::to_string(times[s]) + "\r\n";
    EXPECT_EQ(timeFile, expected);
    std::printf("the protected run: stage times (tenths of a second)");
    for (int s = 0; s < kTimeSlots; ++s) std::printf(" %d", times[s]);
    std::printf(", %d pairs and %d lone Lures thrown\n", pilot.pairsThrown(), pilot.luresThrown());
}

TEST(PlayedRun, ByTheRulesTheFirstStageEndsWithoutAGameOver)
{
    Scenario scenario;
    scenario.name = "first-stage";
    scenario.checksums = false;
    scenario.frames = kStart + kStageCap;
    scenario.keys = {{DIK_Z, kStart, kStart + 1}};

    Autopilot::Pilot pilot(false);
    int deaths = 0, wasDead = 0, startLives = 0;
    bool over = false;
    scenario.beforeFrame = [&](int frame) {
        wasDead = playerDead;
        if (frame == kStart + 1) startLives = lives;
        pilot.PlayFrame();
    };
    scenario.afterFrame = [&](int) {
        if (scene == Scene::Play && wasDead == 0 && playerDead == 1) ++deaths;
        over = over || gameOver == 1;
    };
    scenario.until = [&](int frame) { return frame > kStart && (over || scene != Scene::Play || wave >= 4); };
    RunScenario(scenario);

    EXPECT_EQ(startLives, 20);
    EXPECT_FALSE(over) << "game over after " << deaths << " lives lost";
    EXPECT_EQ(wave, 4) << "the first stage did not end";
    EXPECT_EQ(stage, 1);
    std::printf("the first stage by the rules: %d lives lost, stage time %d tenths of a second\n", deaths,
                runTimes[0]);
}

// The GiantBoss cannot be crushed: its blobs, drawn together with lone Lures, have
// to be brought within 92 pixels of it, while it touches the head within 168. By
// the rules the autopilot throws every Lure from outside that reach, backs off from
// each Missile, and brings the boss down inside the five minutes of a balance run.
TEST(PlayedRun, ByTheRulesTheGiantBossFalls)
{
    const Autopilot::WaveResult result = Autopilot::PlayWave(18, 1, false, 18000);
    EXPECT_TRUE(result.cleared) << "still standing after " << result.frames << " frames";
    EXPECT_FALSE(result.gameOver);
    EXPECT_EQ(result.kills, 1);
    std::printf("the GiantBoss by the rules: %d frames, %d lives lost\n", result.frames, result.deaths);
}

}  // namespace
