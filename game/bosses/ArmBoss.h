// The ArmBoss family: a slowly turning boss with four straight arms of 8, 8, 7
// and 7 links. It fires rings of 12 shots, a second ring once it has lost a third
// of its hit points, and in its last third it spins fast and rushes the head.
#pragma once

// The 30 arm links of the ArmBoss row in bossSlot, from childCursor on: links 0
// to 3 about the boss a quarter turn apart, each further link beyond the one four
// slots before it.
void LayOutArmLinks(int bossSlot);

// The boss's step (from age 101) and a link's step (every frame).
void UpdateArmBoss(int slot);
void UpdateArmLink(int slot);
