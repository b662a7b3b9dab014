// The particle table: sparks, rings, flakes, debris, glints and orb pieces. They
// fly, bounce inside the field, fade and are drawn; they never touch play.
#pragma once

// Takes the first free particle slot, from slot 0 up, and marks it active; the
// caller fills the rest. Returns the slot, or -1 when all 4000 are busy.
int TakeParticleSlot();

// Frees every particle slot (the start of a game).
void ClearParticles();

// count particles of kind at (x, y), each in the first free slot (none free: that
// particle is skipped without a draw of the random sequence). Each takes a speed
// of rand() % speedDivisor tenths plus 3, then a direction of rand() % 360 whole
// degrees, and flies off at that speed less a twentieth of the impulse (ix, iy);
// pass 0, 0 for a burst without one.
void SpawnBurst(int count, int kind, float x, float y, int speedDivisor, float ix, float iy);

// One frame of every active particle, slot 0 up.
void UpdateParticles();

// Every active particle, slot 0 up, added over the world at the camera's offset.
void DrawParticles();
