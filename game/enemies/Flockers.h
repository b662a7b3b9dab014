// The flocking enemies: Flockers, ShyFlockers and WobbleFlockers fly at the
// player in flocks of their own kind, held together by their mean position,
// kept apart from their nearest member; the shy ones flee bombs, the wobbling
// ones circle as they come.
#pragma once

// The behaviour steps, run by the enemy frame for an active enemy of that kind
// whose age is above 100; slot is its index in the enemy table.
void UpdateFlocker(int slot);
void UpdateShyFlocker(int slot);
void UpdateWobbleFlocker(int slot);
