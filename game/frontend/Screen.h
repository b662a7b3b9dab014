// What the front-end screens share: reading a press from this frame's input,
// drawing one picture 1:1, and placing a ripple in the title mesh.
#pragma once
#include <cstdint>

#include "game/state/GameState.h"

// A press: the signal is held in this frame (now 1) and was not in the last (before 0).
bool Pressed(int signal);

// A press of action A, B or C.
bool PressedAnyAction();

// White with the given alpha in the top byte: alpha * 0x1000000 + 0xFFFFFF.
uint32_t AlphaColour(int alpha);

// The colour of a row that is highlighted while current: full white when it is
// the current one, else at alpha 128.
uint32_t RowColour(bool current);

// One picture at z 0.0, angle 0: src (left, top, right, bottom) in the image's
// pixels onto dst.
void DrawPicture(LTEXTURE texture, const LunaRect& src, const LunaRect& dst, uint32_t argb, int blend);

// Overwrites titleRipples[slot] with a ripple of the given kind (BombKind) and life
// at (x, y), moving at (30, 0).
void PlaceRipple(int slot, int kind, int life, float x, float y);
