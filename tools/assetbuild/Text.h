// Text pictures: Liberation fonts rendered with SDL2_ttf into coverage masks, fitted
// to cells and painted with a glow, either as additive light or with real alpha.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

enum class Face { Sans, SansBold, SerifBold, MonoBold };

// Opens SDL_ttf and finds the font files; false with a message on standard error.
bool InitText();
void QuitText();

struct TextLook {
    Face face;
    Color color;          // the letters
    Color glow;           // the halo around them
    float glowRadius;     // blur radius of the halo in pixels
    float glowStrength;   // halo brightness (additive) or opacity (normal)
    bool additive;        // light on black, or straight alpha
    float scaleX;         // horizontal stretch of the painted letters
    float bolden = 0.0f;  // pixels the letters' ink is thickened by on every side
};

// The largest pixel size at which every text's ink fits inside w by h (after scaleX).
int FitSize(Face face, const std::vector<std::string>& texts, float w, float h, float scaleX = 1.0f);
// Ink width and height of text at size (before scaleX).
void InkSize(Face face, int size, const std::string& text, int& w, int& h);

// Paints text with its ink box anchored at (x, cy): ax 0 puts the ink's left edge at x,
// 0.5 centres it on x; the ink is centred vertically on cy.
void PaintText(Canvas& c, const std::string& text, const TextLook& look, int size, float x, float cy,
               float ax = 0.5f);

// Word-wrapped text in r, left and top aligned, at the largest size (at most maxSize) whose
// lines fit; '\n' forces a break. Returns the size used.
int PaintParagraph(Canvas& c, Rect r, const std::string& text, const TextLook& look, int maxSize,
                   int margin = 2);
// The size PaintParagraph would use, without painting.
int FitParagraph(Rect r, const std::string& text, const TextLook& look, int maxSize, int margin = 2);
