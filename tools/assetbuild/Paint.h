// Shared painting helpers of the picture painters: palette, neon presets scaled to
// how large a cell is drawn, and text looks.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"
#include "Text.h"

namespace Pal {
constexpr Color kWhite{1.0f, 1.0f, 1.0f};
constexpr Color kMesh{0.25f, 0.5f, 1.0f};
constexpr Color kHud{0.55f, 0.9f, 1.0f};
constexpr Color kPlayer{1.0f, 0.72f, 0.22f};
constexpr Color kPlayerFill{1.0f, 0.4f, 0.08f};
constexpr Color kShot{1.0f, 0.3f, 0.75f};
}  // namespace Pal

// Neon look for a cell painted at `s` source pixels per screen pixel (0.5 for a cell
// drawn at twice its size, 2 for a cell drawn at half size).
Neon NeonFor(Color rim, float s, float fillLevel = 0.22f);

// Paints sdf into cell r (clipped to it), centred on the cell's centre plus (dx, dy).
void CellNeon(Canvas& c, Rect r, const Sdf& sdf, const Neon& n, float dx = 0.0f, float dy = 0.0f);
void CellGlow(Canvas& c, Rect r, float radius, Color col, float k, float dx = 0.0f, float dy = 0.0f,
              float power = 2.0f);

// Text looks.
TextLook AddLook(Color color, Color glow, Face face = Face::SansBold, float glowRadius = 3.0f,
                 float glowStrength = 0.9f);
TextLook AlphaLook(Color color, Color glow, Face face = Face::SansBold, float glowRadius = 3.0f,
                   float glowStrength = 1.4f);

// Text fitted inside r less margin on every side, ink centred (ax 0.5) or left aligned
// at the margin (ax 0). size 0 fits the size to this text alone.
void CellText(Canvas& c, Rect r, const std::string& text, const TextLook& look, int size = 0, float ax = 0.5f,
              int margin = 2);
// The largest size at which every text fits its own rectangle.
int CommonSize(Face face, const std::vector<std::string>& texts, const std::vector<Rect>& rects, int margin,
               float scaleX = 1.0f);
