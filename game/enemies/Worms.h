// The worms: runs of one worm kind in consecutive enemy slots. A member whose
// slot before it holds a live enemy of its kind follows it at 24 pixels; any
// other member is a head: the ShootingWorm's wanders and fires, the
// ChasingWorm's chases the player, the CirclingWorm's circles and fires.
#pragma once

// The behaviour steps, run by the enemy frame for an active enemy of that kind
// whose age is above 100; slot is its index in the enemy table.
void UpdateShootingWorm(int slot);
void UpdateChasingWorm(int slot);
void UpdateCirclingWorm(int slot);
