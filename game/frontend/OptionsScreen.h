// The options screen: seven rows that change the options at once, open the key
// configuration, or leave (saving the options file), with ripples that stir the
// title mesh under it. Open while optionsCursor is 1 to 7.
#pragma once

// One frame of the options screen; called by UpdateFrontEnd while optionsCursor >= 1.
void UpdateOptionsScreen();

// Heading, rows with their values, and the selected row's description; called by
// DrawFrontEnd while optionsCursor >= 1, over the title mesh.
void DrawOptionsScreen();

// Two pull ripples (slots 0 and 1) at the ends of an OptionsRow's label, rows 1 to 7;
// any other value changes nothing.
void SpawnOptionCursorRipples(int row);

// One push ripple (slot 0) on the value just chosen for a row; rows without values,
// and frame-skip values outside 0 to 9, place none.
void SpawnOptionRipple(int row, int value);
