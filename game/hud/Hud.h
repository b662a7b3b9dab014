// The play screen's fixed display, drawn over the field and not moved by the
// camera: lives, the run's time and the life gauge along the top, a health bar
// for every boss in play along the bottom, and the stage and game-over plates.
#pragma once

// The top row, then the boss bars in slot order.
void DrawHud();

// The current stage's name, faded in and out over the stage's first 256 frames.
void DrawStagePlate();

// The game-over plate, fading in over its first 64 frames.
void DrawGameOverPlate();
