// The RingBoss family: a boss held inside two closed rings of links, 30 and 20.
// The boss turns and steers to the centre of the links; the links follow each
// other at 30 pixels, are pushed apart by their distance from the boss, and fire.
#pragma once

// The 50 ring links of the RingBoss row in bossSlot, from childCursor on: links
// 0 to 29 the outer ring (mode 0), 30 to 49 the inner one (mode 1); each link
// follows the one before it, and each ring's head the ring's last link.
void LayOutRingLinks(int bossSlot);

// The boss's step (from age 101) and a link's step (every frame).
void UpdateRingBoss(int slot);
void UpdateRingLink(int slot);
