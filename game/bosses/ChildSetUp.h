// The part of a boss child that every family's layout writes, whatever the
// family: the boss families place their children through here.
#pragma once

// Sets up the child in slot: waiting to appear with its boss (the same
// appearDelay), isChild 1, kind the boss's + 1, size 16, heading 0, isRingHead 0,
// and a start velocity of rand() % 20 - 10 on x, then on y (two draws), or at
// rest (no draw) when startAtRest. hp and maxHp stay 0 from the load's clearing.
// slot is childCursor + the child's index; a slot past the table makes no child:
// false, nothing written, no draw.
bool SetUpChild(int slot, int bossSlot, bool startAtRest);
