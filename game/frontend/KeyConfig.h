// The key configuration (three pad buttons for actions A, B and C) and the key
// file behind it: ".\data\key.vsx" holds "%ld," three times.
#pragma once

// One frame of the key configuration; called by UpdateFrontEnd while the options
// screen is closed and keyConfigOpen is 1.
void UpdateKeyConfig();

// The screen's pictures, drawn by DrawFrontEnd under the same condition.
void DrawKeyConfig();

// The key file into keyMap, once while loading. keyMap starts as buttons 0, 1, 2;
// an entry the file does not hold keeps that value, a file that cannot be opened
// leaves all three.
void LoadKeyMap();
// keyMap into the key file, replacing it whole; on failure the old file stays.
void SaveKeyMap();
