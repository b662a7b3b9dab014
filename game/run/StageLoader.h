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
// Returns false when the file is missing or cannot be read: a box and the same
// line on stderr name it, the music stops and the game is back on the title, so
// the caller runs nothing more of this play frame (no wave can be cleared and
// no time saved). Called by the play update while waveLoadRequest is 1.
bool LoadWave();

// The part of a boss child that every family's layout writes: waiting to appear
// with its boss (same appearDelay), isChild 1, kind the boss's + 1, size 16,
// heading 0, isRingHead 0, and a start velocity of rand() % 20 - 10 on x, then on
// y (two draws), or at rest (no draw) when startAtRest. hp and maxHp stay 0 from
// the load's clearing. slot is childCursor + the child's index; a slot past the
// table makes no child: false, nothing written, no draw.
bool SetUpChild(int slot, int bossSlot, bool startAtRest);
