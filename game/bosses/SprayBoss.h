// The SprayBoss family: a boss that holds its spot, with two chains of 15 links
// hanging from anchors above and below it. While it has half its hit points or
// more it pulses the mesh once every 500 frames; below half it sprays a stream
// of shots to the left. The chains reach for the head; their tails fire.
#pragma once

// The 30 links of the SprayBoss row in bossSlot, from childCursor on: even
// children the upper chain, odd the lower; children 0 and 1 the anchors (mode 0,
// hanging from the boss), 28 and 29 the tails (mode 2), each link from 2 on
// hanging from the child two slots before it. The block's last 20 slots stay empty.
void LayOutSprayLinks(int bossSlot);

// The boss's step (from age 101) and a link's step (every frame).
void UpdateSprayBoss(int slot);
void UpdateSprayLink(int slot);
