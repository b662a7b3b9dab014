// The shooting enemies: each holds its spawn point by a fixed push and fires by
// its age. The Sniper sweeps three aimed shots, the CrossShooter fires along the
// four axes, the FanShooter an aimed fan of six slowing shots.
#pragma once

// The behaviour steps, run by the enemy frame for an active enemy of that kind
// whose age is above 100; slot is its index in the enemy table.
void UpdateSniper(int slot);
void UpdateCrossShooter(int slot);
void UpdateFanShooter(int slot);
