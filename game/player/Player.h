// The player's creature: five body segments, the head steered by the direction
// signals, a two-segment tail and two side limbs that follow it at 30 pixels, and
// its picture.
#pragma once

// One frame of the body while the player is alive: the head steered by the held
// direction signals (one row of the steering table a frame), its heading taken
// from the steered velocity before the drag, the followers pulled onto their
// 30-pixel circles, then walls and the speed cap for every segment. The play
// update counts spawnFrames just before calling it.
void UpdatePlayer();

// The five segments, head first, added over the world at the camera's offset;
// half transparent while spawnFrames is below 160. The play drawing calls it only
// while the player is alive.
void DrawPlayer();
