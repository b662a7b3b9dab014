// The stage loader: one wave file into the enemy table, the children behind its
// boss rows, and at wave 0 the stage music and the rest of a new game's set-up.
#pragma once

// Loads the wave file of `wave` (".\stage\stage_sta%d.vsx") into enemies and
// clears waveLoadRequest. Rows fill slots from 0 in file order, each waiting out
// its delay; a boss row's children take the block of 50 slots at childCursor.
// At wave 0 the stage music of musicChoice starts first and the new-game set-up
// follows the file. A row that does not parse ends the wave's rows; a row whose
// kind is no EnemyKind or whose position is not finite leaves its slot empty,
// with a line on stderr naming the file and the row.
// Returns false when the file is missing, cannot be read or has no row count: a
// box and the same line on stderr name it and the cause, the music stops and the game is back on the title, so
// the caller runs nothing more of this play frame (no wave can be cleared and
// no time saved). Called by the play update while waveLoadRequest is 1.
bool LoadWave();
