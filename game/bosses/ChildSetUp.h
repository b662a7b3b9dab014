// The part of a boss child that every family's layout writes, whatever the
// family: the boss families place their children through here.
#pragma once
#include <cstdint>

// Sets up the child in slot as one of kind (the family's child kind, which the
// layout names itself): waiting to appear with its boss (the same appearDelay),
// isChild 1, size 16, heading 0, isRingHead 0, and a start velocity of
// rand() % 20 - 10 on x, then on y (two draws), or at rest (no draw) when
// startAtRest. hp and maxHp stay 0 from the load's clearing. slot is
// childCursor + the child's index; a slot past the table makes no child: false,
// nothing written, no draw.
// The kind is not taken from the boss's slot: a boss row at slot 100 or later
// lies inside its own children's block, and its first child takes that slot.
bool SetUpChild(int slot, int bossSlot, int32_t kind, bool startAtRest);
