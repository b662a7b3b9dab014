// The play scene: one frame of play as one list of calls in the game's fixed
// order, and its picture in painter's order.
#pragma once

// One frame of play. While paused only the pause update runs; otherwise the
// steps run top to bottom, each testing its own condition when it comes.
void UpdatePlay();

// The play scene's picture, in painter's order: camera, background, the world,
// the frame overlay.
void DrawGame();
