// Painting helpers shared by every picture.
#include "Paint.h"

#include <algorithm>

// Only the two widths scale with s, so s = 2 gives a rim of 2.2 and a glow radius of 4.4, while
// the strengths stay fixed.
Neon NeonFor(Color rim, float s, float fillLevel) {
    Neon n;
    n.rim = rim;
    n.fill = rim;
    n.fillLevel = fillLevel;
    n.rimWidth = 1.1f * s;
    n.glow = 0.45f;
    n.glowRadius = 2.2f * s;
    n.core = 0.55f;
    return n;
}

// dx and dy shift the shape from the cell's centre but not the clip, so whatever crosses the edge
// of r is cut off.
void CellNeon(Canvas& c, Rect r, const Sdf& sdf, const Neon& n, float dx, float dy) {
    SetClip(c, r);
    PaintNeon(c, r.Cx() + dx, r.Cy() + dy, sdf, n);
    ClearClip(c);
}

void CellGlow(Canvas& c, Rect r, float radius, Color col, float k, float dx, float dy, float power) {
    SetClip(c, r);
    PaintGlow(c, r.Cx() + dx, r.Cy() + dy, radius, col, k, power);
    ClearClip(c);
}

TextLook AddLook(Color color, Color glow, Face face, float glowRadius, float glowStrength) {
    return TextLook{face, color, glow, glowRadius, glowStrength, true, 1.0f};
}

// Differs from AddLook only in passing false for the sixth field.
TextLook AlphaLook(Color color, Color glow, Face face, float glowRadius, float glowStrength) {
    return TextLook{face, color, glow, glowRadius, glowStrength, false, 1.0f};
}

void CellText(Canvas& c, Rect r, const std::string& text, const TextLook& look, int size, float ax, int margin) {
    float w = float(r.W() - 2 * margin), h = float(r.H() - 2 * margin);
    // A size of zero or less means fit the text inside the margins.
    if (size <= 0) size = FitSize(look.face, {text}, w, h, look.scaleX);
    SetClip(c, {r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1});
    // Only an ax of exactly 0 starts at the left margin; other values are placed from the centre.
    float x = ax == 0.0f ? float(r.x0 + margin) : r.Cx();
    PaintText(c, text, look, size, x, r.Cy(), ax);
    ClearClip(c);
}

// rects needs an entry for each text, matched by index. Fits of 40 and 28 give 28; no texts give
// 96.
int CommonSize(Face face, const std::vector<std::string>& texts, const std::vector<Rect>& rects, int margin,
               float scaleX) {
    int size = 96;
    for (size_t i = 0; i < texts.size(); ++i)
        size = std::min(size, FitSize(face, {texts[i]}, float(rects[i].W() - 2 * margin),
                                      float(rects[i].H() - 2 * margin), scaleX));
    return size;
}
