// A wave played from a new game, with what happened counted frame by frame.
#include "PlayedWave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Autopilot.h"
#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace Autopilot {

namespace {
// Runs the real game loop through a scripted scenario and measures it from two hooks. The one
// before each frame lets the pilot press its keys and keeps the gauge, the lives and the death
// state; the one after compares them with what the frame left. Counting starts after the frame
// that loads the wave, and the run stops once the wave is cleared, the game is over or the cap is
// reached.
constexpr int kStart = 810;  // Z on the title menu's second frame
}

std::string ShippedWave(int wave)
{
    // Read as binary so that the bytes reach the scenario unchanged; a file that does not open
    // gives an empty text.
    std::ifstream in(std::string(VESPRA_STAGE_DIR) + "/stage_sta" + std::to_string(wave) + ".vsx", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

WaveResult PlayWave(int number, unsigned seed, bool protectedPlay, int maxFrames)
{
    Scenario scenario;
    scenario.name = "wave-" + std::to_string(number);
    scenario.seed = seed;
    scenario.checksums = false;
    // Each empty wave ends in the frame that loads it: wave w loads in frame
    // kStart + w.
    const int loaded = kStart + number;
    // The load frame itself is extra, so maxFrames counts the frames after it. Wave 5 loads in
    // frame 815.
    scenario.frames = loaded + 1 + maxFrames;
    scenario.keys = {{DIK_Z, kStart, kStart + 1}};
    for (int w = 0; w < 40; ++w)
        scenario.files.push_back({"stage/stage_sta" + std::to_string(w) + ".vsx", w == number ? ShippedWave(w) : "0,\n"});

    Pilot pilot(protectedPlay);
    WaveResult result;
    int wasDead = 0;
    bool counted[kEnemySlots] = {};
    int gaugeBefore = 0, livesBefore = 0;
    scenario.beforeFrame = [&](int frame) {
        if (frame > loaded) pilot.PlayFrame();
        gaugeBefore = lifeGauge;
        livesBefore = lives;
        wasDead = playerDead;
    };
    scenario.afterFrame = [&](int frame) {
        if (frame < loaded) return;
        if (frame == loaded) {
            for (bool& c : counted) c = false;
            return;
        }
        result.frames = frame - loaded;
        // Counts the step from 0 to 1, so a death lasting many frames is one life lost.
        if (wasDead == 0 && playerDead == 1) {
            ++result.deaths;
            if (std::getenv("VESPRA_PILOT_DEBUG")) {
                const BodySegment& h = playerBody[0];
                std::fprintf(stderr, "death at %d head %.0f,%.0f spawn %d:", frame - loaded, h.x, h.y, spawnFrames);
                for (const Enemy& e : enemies) {
                    const float dx = e.x - h.x, dy = e.y - h.y;
                    if (e.active == 1 && dx * dx + dy * dy < (e.size * 0.875f + 12) * (e.size * 0.875f + 12))
                        std::fprintf(stderr, " enemy k%d age %d d %.0f v %.1f,%.1f", e.kind, e.age, std::sqrt(dx * dx + dy * dy), e.vx, e.vy);
                }
                for (const EnemyShot& e : enemyShots) {
                    const float dx = e.x - h.x, dy = e.y - h.y;
                    if (e.active == 1 && dx * dx + dy * dy < 50 * 50)
                        std::fprintf(stderr, " shot k%d d %.0f v %.1f,%.1f", e.kind, std::sqrt(dx * dx + dy * dy), e.vx, e.vy);
                }
                std::fprintf(stderr, "\n");
            }
        }
        for (int j = 0; j < kEnemySlots; ++j) {
            const Enemy& e = enemies[j];
            // A dying enemy may keep its slot for several frames; the mark counts it once and is
            // lifted when the slot empties, ready for the next enemy there.
            if (e.active == 1 && e.dying == 1 && !counted[j]) {
                counted[j] = true;
                if (e.isChild == 0) ++result.kills;
            }
            if (e.active == 0) counted[j] = false;
        }
        // Lives gained from the gauge: the change in lives, less a return from death.
        const int respawned = wasDead == 1 && playerDead == 0 ? -1 : 0;
        const int gained = lives - livesBefore - respawned;
        // A full gauge turns 100 points into a life: from 90 to 10 with one life gained is 10 - 90
        // + 100 = 20 points.
        result.orbPoints += lifeGauge - gaugeBefore + 100 * gained;
        if (wave != number || finalWaveCleared == 1) result.cleared = true;
        if (gameOver == 1) result.gameOver = true;
    };
    scenario.until = [&](int frame) { return frame > loaded && (result.cleared || result.gameOver); };
    RunScenario(scenario);
    return result;
}

}  // namespace Autopilot
