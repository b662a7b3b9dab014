// What every scene's drawing shares: white with an alpha, rectangle sides and
// angles as the game rounds them, one picture at its place, and the frame overlay.
#pragma once
#include <cstdint>

#include "luna/Luna.h"

// White with the given alpha in the top byte: alpha * 0x1000000 + 0xFFFFFF,
// formed in unsigned 32 bits (the alpha is taken modulo 256).
uint32_t AlphaColour(int alpha);

// A rectangle side computed in float, truncated toward zero: -0.7 and 0.7 both
// give 0, -12.5 gives -12. The value is limited to the int range first.
int TruncateSide(float v);

// The game's drawing angle of a heading in radians: whole degrees as
// radians * 180 (float) / 3.14 (double), truncated toward zero, in the game
// library's steps.
int AngleOf(float radians);

// One picture at z 0.0, angle 0: src (left, top, right, bottom) in the image's
// pixels onto dst.
void DrawPicture(LTEXTURE texture, const LunaRect& src, const LunaRect& dst, uint32_t argb, int blend);

// The frame overlay, a little larger than the screen, moved with the camera so
// that its edge never shows; added in the given colour.
void DrawFrameOverlay(uint32_t argb);
