// The FormationBoss family: a boss that roams to a random point every 250
// frames while its heading turns, firing rings of five shots, and 50 links that
// hold fixed points of a figure and fly to a second figure once it is worn down.
#pragma once

// The 50 links of the FormationBoss row in bossSlot, from childCursor on: each
// on its formation point, link 0 following the boss and each further link the
// one before it, all belonging to the boss.
void LayOutFormationLinks(int bossSlot);

// The boss's step (from age 101) and a link's step (every frame).
void UpdateFormationBoss(int slot);
void UpdateFormationLink(int slot);
