// The wandering enemies, which move on their own without regard to the player:
// the Wanderer turns steadily and now and then reverses, the Spinner flies a
// spiral that follows a slow sine of its age, the Hopper swings about a target
// that it moves near itself every 250 frames.
#pragma once

// The behaviour step of the enemy in `slot` (0 to 299); only that enemy changes.
// Run by the enemy frame while the enemy's age is above 100.
void UpdateWanderer(int slot);
void UpdateSpinner(int slot);
void UpdateHopper(int slot);
