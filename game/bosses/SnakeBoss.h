// The SnakeBoss family: a boss that roams with slow random turns, turns away
// from the walls, charges the player's head for 200 frames in every 1200, and
// trails a chain of 50 links, each 30 pixels behind the one before it.
#pragma once

// The 50 links of the SnakeBoss row in bossSlot, from childCursor on: link 0
// follows the boss, each further link the one before it; all start on the boss.
void LayOutSnakeLinks(int bossSlot);

// The boss's step (from age 101) and a link's step (every frame).
void UpdateSnakeBoss(int slot);
void UpdateSnakeLink(int slot);
