// The SpiralBoss family: a boss that holds its spot and attacks by the third of
// its hit points it is in (rings of 50, a fast spiral, a random spray), and six
// guards on a circle about the screen centre that pull the mesh now and then.
#pragma once

// The 6 guards of the SpiralBoss row in bossSlot, from childCursor on: each on
// its spot 220 pixels from the screen centre, guard 0 following the boss and
// each further guard the one before it.
void LayOutSpiralGuards(int bossSlot);

// The boss's step (from age 101) and a guard's step (every frame).
void UpdateSpiralBoss(int slot);
void UpdateSpiralGuard(int slot);
