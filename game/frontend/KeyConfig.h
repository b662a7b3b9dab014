// The key configuration (three pad buttons for actions A, B and C), the music
// select (which stage track the game plays), and the key and music files behind
// them: ".\data\key.vsx" holds "%ld," three times, ".\data\music.vsx" one "%ld".
#pragma once

// One frame of the key configuration; called by UpdateFrontEnd while the options
// screen is closed and keyConfigOpen is 1.
void UpdateKeyConfig();

// One frame of the music select; called by UpdateFrontEnd while the options screen
// is closed, keyConfigOpen is not 1 and musicSelectOpen is 1.
void UpdateMusicSelect();

// The two screens' pictures, drawn by DrawFrontEnd under the same conditions.
void DrawKeyConfig();
void DrawMusicSelect();

// One push ripple (slot 0) at a music choice 0 to 2; any other value changes nothing.
void SpawnMusicCursorRipple(int choice);

// The key file into keyMap, once while loading. keyMap starts as buttons 0, 1, 2;
// an entry the file does not hold keeps that value, a file that cannot be opened
// leaves all three.
void LoadKeyMap();
// keyMap into the key file, replacing it whole; on failure the old file stays.
void SaveKeyMap();
// The music file into musicChoice; a missing file or an unreadable value leaves it.
void LoadMusicChoice();
// musicChoice into the music file, replacing it whole; on failure the old file stays.
void SaveMusicChoice();
