// The music select (which stage track the game plays) and the music file behind
// it: ".\data\music.vsx" holds one "%ld".
#pragma once

// One frame of the music select; called by UpdateFrontEnd while the options screen
// is closed, keyConfigOpen is not 1 and musicSelectOpen is 1.
void UpdateMusicSelect();

// The screen's pictures, drawn by DrawFrontEnd under the same condition.
void DrawMusicSelect();

// One push ripple (slot 0) at a music choice 0 to 2; any other value changes nothing.
void SpawnMusicCursorRipple(int choice);

// The music file into musicChoice; a missing file or an unreadable value leaves it.
void LoadMusicChoice();
// musicChoice into the music file, replacing it whole; on failure the old file stays.
void SaveMusicChoice();
