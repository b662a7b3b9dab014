// Enemy shots: the one way a shot is made, the four kinds' flight, and their
// drawing. A shot that leaves the field bursts into sparks with its kind's
// sound; one that lives 300 frames simply ends.
#pragma once

// A shot of kind (ShotKind) at (x, y) flying along heading (radians) at speed
// pixels a frame, in the first free slot; dropped when all 200 are in use.
void FireShot(int kind, float x, float y, float heading, float speed);

// One frame of every active shot, slot 0 up: the kind's step, the move, and
// the exit from the field or the end of its life.
void UpdateEnemyShots();

// Every active shot, slot 0 up, turned to its heading, added over the world.
void DrawEnemyShots();
