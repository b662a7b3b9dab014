// Life orbs: dropped by enemies the mesh kills, they drift, keep to the screen,
// come to the head when it is near, merge into bigger orbs, and fill the life
// gauge when collected; every whole 100 past 100 is one more life.
#pragma once

// One frame of every active orb, slot 0 up: drift, screen bounds, approach and
// pickup (while the player lives), then the merge pass.
void UpdateLifeOrbs();

// Every active orb, slot 0 up, its picture by value class, added over the world.
void DrawLifeOrbs();
