// What the front-end screens share: a press of any action, the highlight of the
// current row, and placing a ripple in the title mesh.
#pragma once
#include <cstdint>

#include "game/draw/Draw.h"
#include "game/state/GameState.h"

// A press of action A, B or C.
bool PressedAnyAction();

// The colour of a row that is highlighted while current: full white when it is
// the current one, else at alpha 128.
uint32_t RowColour(bool current);

// Overwrites titleRipples[slot] with a ripple of the given kind (BombKind) and life
// at (x, y), moving at (30, 0).
void PlaceRipple(int slot, int kind, int life, float x, float y);
