// One wave of the shipped run played by the autopilot through the real loop: a
// new game started from the title over a stage folder whose earlier waves are
// empty, so that the wave begins as the run's first would, with 20 lives, a mesh
// at rest and the creature in the middle.
#pragma once
#include <string>

namespace Autopilot {

struct WaveResult {
    bool cleared = false;   // the run moved on to the next wave (or the ending)
    int frames = 0;         // from the wave's load to its end, or to the cap
    int deaths = 0;         // lives lost
    bool gameOver = false;  // no life was left
    int kills = 0;          // wave rows destroyed (a boss's children not counted)
    int orbPoints = 0;      // what the collected life orbs added to the gauge
};

// Plays wave `wave` (0-39) from the shipped wave files with the given random seed,
// protected or by the rules, for at most maxFrames frames after its load. With
// VESPRA_PILOT_DEBUG set, each lost life is described on stderr (the head's place
// and the enemies and shots next to it).
WaveResult PlayWave(int wave, unsigned seed, bool protectedPlay, int maxFrames);

// The shipped wave file's text.
std::string ShippedWave(int wave);

}  // namespace Autopilot
