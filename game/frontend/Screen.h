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

// One front-end picture: its cell in the image and where it goes on the screen.
struct Picture {
    LunaRect src;
    LunaRect dst;
};

// The picture at z 0.0, angle 0, in the given colour and blend.
void DrawScreenPicture(LTEXTURE texture, const Picture& picture, uint32_t argb, int blend);

// The two ends of a highlighted row's text, where its cursor ripples start.
struct RipplePair {
    float x0, y0;  // slot 0
    float x1, y1;  // slot 1
};

// The cursor's two pulling ripples at the ends of a row: slot 0 first, each with
// a life of 5000 to 5099 drawn in that order.
void PlaceCursorRipples(const RipplePair& ends);

// Overwrites titleRipples[slot] with a ripple of the given kind (BombKind) and life
// at (x, y), moving at (30, 0).
void PlaceRipple(int slot, int kind, int life, float x, float y);
