// A run of the game: from the title menu's Start to the ending or a game over.
#pragma once

// Starts a run: stops the title music, switches to the play scene with wave 0
// requested, puts the head at the centre, reads the best times and clears this
// run's times, lives and death state. Called by the title menu's Start.
void StartNewGame();

// The time file ".\data\time.vsx" (nine "%ld\n": eight stage times and the total,
// tenths of a second) into bestTimes. Without a readable file, or for entries it
// lacks, the stage times are 12000 (20 minutes, the stage timer's cap) and the
// total 96000, as in the shipped file: no record yet.
void LoadBestTimes();

// The rest of a game's set-up, once wave 0's file is read: both meshes back on
// the grid, body segments 1 to 4 at the centre drifting up, every life orb,
// enemy shot, particle and bomb freed (orbs back to value 1, size 16, at rest).
void SetUpNewGame();

// The last step of every unpaused play frame: one tenth of a second for the
// current stage every 6 game frames (counted before this frame's increment, so the
// first frame counts), each stage stopping at 12000; the total as the sum of the
// eight; then gameFrames and stageFrames + 1.
void UpdateStageTimer();
