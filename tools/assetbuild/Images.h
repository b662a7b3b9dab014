// The game's thirteen pictures and the window icon: their sizes, painters and the
// list of atlas cells (for the contact sheet).
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

struct ImageSpec {
    const char* name;  // entry name in image_p.vsx
    int w, h;
    void (*paint)(Canvas&);
};

// In the order the game loads them.
const std::vector<ImageSpec>& ImageTable();

struct CellLabel {
    const char* image;
    const char* label;
    Rect r;
};
const std::vector<CellLabel>& CellLabels();

void PaintSystemGraphic(Canvas& c);
void PaintSystemGraphic2(Canvas& c);
void PaintSword(Canvas& c);
void PaintNuvelta(Canvas& c);
void PaintEnemy(Canvas& c);
void PaintEffect(Canvas& c);
void PaintWaku(Canvas& c);
void PaintGameOptions(Canvas& c);
void PaintEnding1(Canvas& c);
void PaintEnding2(Canvas& c);
void PaintCredits(Canvas& c);
void PaintZulogo(Canvas& c);
void PaintStaticBg(Canvas& c);
void PaintIcon(Canvas& c);  // 64x64 window icon
