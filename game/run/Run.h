// A run of the game: from the title menu's Start to the ending or a game over.
#pragma once

// Starts a run: stops the title music, switches to the play scene with wave 0
// requested, puts the head at the centre, reads the best times and clears this
// run's times, lives and death state. Called by the title menu's Start.
void StartNewGame();

// The time file ".\data\time.vsx" (nine "%ld\n": eight stage times and the total,
// tenths of a second) into bestTimes. Without a readable file, or for entries it
// lacks or holds as a negative number, the stage times are 12000 (20 minutes, the
// stage timer's cap) and the total 96000, as in the shipped file: no record yet.
void LoadBestTimes();

// The rest of a game's set-up, once wave 0's file is read: both meshes back on
// the grid, body segments 1 to 4 at the centre drifting up, every life orb,
// enemy shot, particle and bomb freed (orbs back to value 1, size 16, at rest).
void SetUpNewGame();

// The wave check of every unpaused play frame: when no enemy is active or waiting
// to appear, the next wave is requested (with the stage step and its music after a
// boss wave, the boss or last-boss music on entering one), or after wave 39 the
// run is finished.
void AdvanceWave();

// The end of a run, in each frame in which wave 39 is cleared: the music stops in
// the first such frame; in the 501st the best times are compared and saved, the
// ending track starts and the ending scene begins.
void FinishRun();

// Rewrites the time file from runTimes when the run's eight stage times add up to
// strictly less than the eight of bestTimes. Nine "%ld" lines ending in CR LF,
// through a temporary file, so a failed write keeps the old record.
void SaveBestTimes();

// The last step of every unpaused play frame: one tenth of a second for the
// current stage every 6 game frames (counted before this frame's increment, so the
// first frame counts), each stage stopping at 12000; the total as the sum of the
// eight; then gameFrames and stageFrames + 1.
void UpdateStageTimer();

// Back to the title from its logo on, with the music stopped: the end of the
// ending, of a game over, of a quit from the pause panel, of a wave that cannot
// be read.
void ReturnToTitle();
