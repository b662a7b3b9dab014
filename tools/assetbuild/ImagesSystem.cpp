// The HUD and panel sheet ("systemgraphic") and the menu sheet ("systemgraphic2").
#include <algorithm>
#include <cmath>
#include <string>

#include "Images.h"
#include "Paint.h"

namespace {

const Color kCaption{0.6f, 0.85f, 1.0f};
const Color kGlowBlue{0.1f, 0.35f, 1.0f};

void HudDigits(Canvas& c) {
    // The HUD is added onto whatever passes under it, so it can only ever lighten:
    // a dark edge would add nothing. What keeps it legible over bright chain links and
    // bosses is contrast between the strokes and the gaps between them: bold strokes
    // of full white, which lift any colour towards white, and no halo, so the counters
    // and the space around each digit show the scene unchanged instead of a haze of
    // light that merges the digits into one bright patch.
    TextLook look = AddLook(Pal::kWhite, {0.0f, 0.0f, 0.0f}, Face::SansBold, 0.0f, 0.0f);
    look.bolden = 1.5f;
    look.scaleX = 0.85f;
    std::vector<std::string> digits;
    for (int d = 0; d < 10; ++d) digits.push_back(std::to_string(d));
    // The cells are drawn at 13-pixel pitch, so the glyphs keep to the middle 16 columns
    // (the thickened ink included): narrowed a little, to stand tall within them.
    int big = FitSize(Face::SansBold, digits, 12.5f, 21.0f, look.scaleX);
    for (int d = 0; d < 10; ++d) CellText(c, {32 * d, 0, 32 * d + 32, 32}, digits[d], look, big, 0.5f, 0);
    // Run-total point: small, low and left, between the seconds and the shifted tenths.
    // A solid white dot, as heavy as the strokes.
    for (int y = 16; y < 31; ++y)
        for (int x = 324; x < 343; ++x) {
            const float d = std::hypot(float(x) + 0.5f - 333.0f, float(y) + 0.5f - 23.0f);
            const float cover = std::clamp(3.0f - d, 0.0f, 1.0f);
            if (cover > 0.0f) AddLight(c, x, y, Pal::kWhite, cover);
        }
    int small = FitSize(Face::SansBold, digits, 10.0f, 12.0f);
    TextLook smallLook = AddLook({0.8f, 0.95f, 1.0f}, {0.1f, 0.4f, 1.0f}, Face::SansBold, 2.0f, 0.7f);
    for (int d = 0; d < 10; ++d)
        CellText(c, {352 + 16 * d, 0, 368 + 16 * d, 16}, digits[d], smallLook, small, 0.5f, 0);
    // Pause-time point: in the left half, the tenths digit covers the right half.
    CellNeon(c, {352, 16, 361, 32}, [](float x, float y) { return SdCircle(x, y, 1.3f); },
             NeonFor({0.8f, 0.95f, 1.0f}, 0.8f, 1.0f), -0.5f, 4.0f);
}

void Ring(Canvas& c) {
    Rect r{320, 32, 448, 160};
    Neon n = NeonFor({0.55f, 0.85f, 1.0f}, 1.5f, 0.0f);
    n.glowRadius = 3.0f;
    CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x, y, 55.0f)) - 1.5f; }, n);
    CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x, y, 47.0f)) - 0.5f; },
             NeonFor({0.15f, 0.3f, 0.8f}, 1.0f, 0.0f));
}

void PauseTexts(Canvas& c) {
    TextLook label = AddLook({0.8f, 0.92f, 1.0f}, kGlowBlue, Face::SansBold, 2.0f, 0.6f);
    const char* rows[9] = {"STAGE1", "STAGE2", "STAGE3", "STAGE4", "STAGE5", "STAGE6", "STAGE7", "STAGE8", "TOTAL"};
    const int rowTop[9] = {32, 53, 75, 96, 118, 139, 161, 182, 204};
    int size = 96;
    for (int i = 0; i < 9; ++i) size = std::min(size, FitSize(Face::SansBold, {rows[i]}, 44.0f, 11.0f));
    for (int i = 0; i < 9; ++i) {
        Rect cell{464, rowTop[i], 512, rowTop[i] + 16};
        TextLook l = label;
        if (i == 8) l.color = {1.0f, 0.9f, 0.5f};
        CellText(c, cell, rows[i], l, size, 0.0f, 2);
    }
    TextLook caption = AddLook(kCaption, kGlowBlue, Face::SansBold, 3.0f, 0.8f);
    caption.scaleX = 1.25f;  // shown squeezed to 128 pixels wide
    CellText(c, {0, 128, 160, 152}, "STAGE TIMES", caption, 0, 0.5f, 3);
    int head = CommonSize(Face::SansBold, {"BEST", "THIS RUN"}, {{160, 128, 224, 144}, {160, 160, 224, 176}}, 2);
    CellText(c, {160, 128, 224, 144}, "BEST", AddLook({1.0f, 0.85f, 0.4f}, {0.8f, 0.4f, 0.0f}), head);
    CellText(c, {160, 160, 224, 176}, "THIS RUN", AddLook({0.6f, 1.0f, 0.75f}, {0.0f, 0.6f, 0.3f}), head);
    CellText(c, {0, 154, 90, 190}, "PAUSE", AlphaLook(Pal::kWhite, {0.2f, 0.55f, 1.0f}, Face::SansBold, 4.0f, 1.6f),
             0, 0.5f, 4);
    // Cursor: a small arrow pointing at the entry to its right.
    CellNeon(c, {128, 160, 144, 176},
             [](float x, float y) { return SdPolygon(x, y, {5.0f, 0.0f, -3.5f, -5.0f, -3.5f, 5.0f}); },
             NeonFor({1.0f, 0.85f, 0.35f}, 0.7f, 0.8f));
    // Confirmation: a question, then NO on rows 22..38 and YES on rows 42..58.
    TextLook q = AddLook({1.0f, 0.8f, 0.5f}, {0.8f, 0.3f, 0.0f}, Face::SansBold, 2.0f, 0.7f);
    TextLook a = AddLook({0.85f, 0.95f, 1.0f}, kGlowBlue, Face::SansBold, 2.0f, 0.7f);
    int qs = FitSize(Face::SansBold, {"QUIT?", "YES", "NO"}, 60.0f, 12.0f);
    CellText(c, {224, 128, 320, 146}, "QUIT?", q, qs, 0.0f, 2);
    CellText(c, {224, 148, 320, 164}, "NO", a, qs, 0.0f, 2);
    CellText(c, {224, 168, 320, 184}, "YES", a, qs, 0.0f, 2);
}

void Bombs(Canvas& c) {
    // Blast: a hot star that pushes the mesh away.
    Rect blast{0, 192, 32, 224};
    CellGlow(c, blast, 8.0f, {1.0f, 0.35f, 0.05f}, 0.6f);
    CellNeon(c, blast,
             [](float x, float y) {
                 float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
                 return r - (8.0f + 3.5f * std::pow(std::fabs(std::cos(4.0f * a)), 6.0f));
             },
             NeonFor({1.0f, 0.55f, 0.15f}, 0.9f, 0.5f));
    CellGlow(c, blast, 3.5f, Pal::kWhite, 0.9f);
    // Lure: a violet well with rings drawn inward.
    Rect lure{32, 192, 64, 224};
    CellGlow(c, lure, 9.0f, {0.45f, 0.2f, 1.0f}, 0.45f);
    CellNeon(c, lure, [](float x, float y) { return std::fabs(SdCircle(x, y, 11.0f)) - 0.6f; },
             NeonFor({0.7f, 0.45f, 1.0f}, 0.8f, 0.0f));
    CellNeon(c, lure, [](float x, float y) { return std::fabs(SdCircle(x, y, 6.5f)) - 0.5f; },
             NeonFor({0.55f, 0.6f, 1.0f}, 0.7f, 0.0f));
    CellGlow(c, lure, 2.8f, {0.85f, 0.8f, 1.0f}, 1.0f);
}

void BossBar(Canvas& c) {
    // Even along its whole length: the game reveals it by cropping, and draws the
    // health part twice, so mid brightness keeps the doubled part from clipping.
    SetClip(c, {64, 208, 384, 224});
    for (int y = 208; y < 224; ++y) {
        float v = (float(y) + 0.5f - 216.0f) / 8.0f;
        float k = std::exp(-v * v * 3.0f) * 0.42f + (std::fabs(v) < 0.3f ? 0.12f : 0.0f);
        if (y == 208 || y == 223) continue;
        for (int x = 64; x < 384; ++x) AddLight(c, x, y, {1.0f, 0.3f, 0.4f}, k);
    }
    ClearClip(c);
}

void PauseBox(Canvas& c) {
    // Multiplied over the play scene: dark grey dims it, the lighter rim frames it.
    Rect box{0, 224, 300, 424};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            float ex = std::min(x - box.x0, box.x1 - 1 - x) / 1.0f;
            float ey = std::min(y - box.y0, box.y1 - 1 - y) / 1.0f;
            float e = std::min(ex, ey);
            float rim = std::exp(-(e - 4.0f) * (e - 4.0f) / 4.0f);
            float base = 0.22f + 0.06f * float(y - box.y0) / 200.0f;
            float v = std::min(1.0f, base + 0.45f * rim + (e < 2.0f ? 0.25f : 0.0f));
            Color col{v * 0.9f, v * 0.95f, v};
            FillRect(c, {x, y, x + 1, y + 1}, col, 1.0f);
        }
}

void Plates(Canvas& c) {
    TextLook stage = AlphaLook(Pal::kWhite, {0.25f, 0.6f, 1.0f}, Face::SansBold, 3.0f, 1.6f);
    const int right[8] = {399, 401, 401, 402, 401, 402, 401, 401};
    std::vector<std::string> names;
    std::vector<Rect> rects;
    for (int i = 0; i < 8; ++i) {
        names.push_back("STAGE " + std::to_string(i + 1));
        rects.push_back({314, 224 + 32 * i, right[i], 249 + 32 * i});
    }
    int size = CommonSize(Face::SansBold, names, rects, 3);
    for (int i = 0; i < 8; ++i) CellText(c, rects[i], names[i], stage, size, 0.5f, 3);
    CellText(c, {314, 480, 435, 505}, "GAME OVER",
             AlphaLook({1.0f, 0.9f, 0.9f}, {1.0f, 0.15f, 0.2f}, Face::SansBold, 3.0f, 1.8f), size, 0.5f, 3);
    // Lives: the creature's head; gauge: a life orb. Added onto the scene like the HUD
    // digits: solid bright shapes without a halo, so their outline stays sharp over
    // anything bright.
    Rect lives{416, 256, 442, 282};
    Neon head = NeonFor(Pal::kPlayer, 0.9f, 0.75f);
    head.glow = 0.0f;
    CellNeon(c, lives,
             [](float x, float y) {
                 return SdPolygon(x, y, {9.0f, 0.0f, -6.0f, -8.0f, -3.0f, 0.0f, -6.0f, 8.0f}) - 0.5f;
             },
             head);
    Rect gauge{448, 256, 474, 282};
    Neon orb = NeonFor({0.4f, 1.0f, 0.55f}, 0.9f, 0.75f);
    orb.glow = 0.0f;
    CellNeon(c, gauge, [](float x, float y) { return SdCircle(x, y, 7.5f); }, orb);
    CellGlow(c, gauge, 2.5f, Pal::kWhite, 0.8f, -1.5f, -1.5f);
}

// Shown 1:1 before the title: what crushes an enemy, then the keys.
void Notice(Canvas& c) {
    Rect r{0, 444, 280, 512};
    TextLook head = AddLook({1.0f, 0.85f, 0.45f}, {0.7f, 0.3f, 0.0f}, Face::SansBold, 2.0f, 0.5f);
    TextLook body = AddLook({0.8f, 0.92f, 1.0f}, {0.1f, 0.3f, 0.9f}, Face::SansBold, 2.0f, 0.45f);
    const char* lines[3] = {"BLAST + LURE AT ONCE CRUSH A FOE AHEAD", "ARROWS STEER   Z BLAST   X LURE   C PAUSE",
                            "F1  WINDOW / FULL SCREEN     ESC  QUIT"};
    int size = CommonSize(Face::SansBold, {lines[0], lines[1], lines[2]}, {{0, 0, 278, 18}, {0, 0, 278, 18}, {0, 0, 278, 18}}, 1);
    CellText(c, {r.x0, r.y0 + 2, r.x1, r.y0 + 24}, lines[0], head, size);
    CellText(c, {r.x0, r.y0 + 24, r.x1, r.y0 + 44}, lines[1], body, size);
    CellText(c, {r.x0, r.y0 + 44, r.x1, r.y0 + 64}, lines[2], body, size);
}

void TitlePicture(Canvas& c) {
    Rect r{0, 64, 256, 128};
    TextLook look = AlphaLook(Pal::kWhite, {0.2f, 0.55f, 1.0f}, Face::SansBold, 6.0f, 1.5f);
    look.scaleX = 1.15f;
    CellText(c, {r.x0, r.y0, r.x1, r.y1 - 8}, "VESPRA", look, 0, 0.5f, 6);
    // A thin glowing line under the name.
    SetClip(c, {r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 2});
    for (int y = r.y1 - 9; y < r.y1 - 2; ++y)
        for (int x = r.x0 + 20; x < r.x1 - 20; ++x) {
            float t = std::fabs((x - r.Cx()) / (r.W() * 0.5f - 20.0f));
            float v = std::exp(-std::pow((y + 0.5f - (r.y1 - 5.5f)) / 1.4f, 2.0f)) * (1.0f - t * t);
            Over(c, x, y, {0.6f, 0.85f, 1.0f}, v);
        }
    ClearClip(c);
}

}  // namespace

void PaintSystemGraphic(Canvas& c) {
    HudDigits(c);
    Ring(c);
    PauseTexts(c);
    Bombs(c);
    BossBar(c);
    PauseBox(c);
    Plates(c);
    Notice(c);
    TitlePicture(c);
    // The confirmation entries overlap four other cells by a band: keep the bands empty.
    ClearRect(c, {222, 126, 256, 128});
    ClearRect(c, {222, 128, 224, 144});
    ClearRect(c, {222, 160, 224, 176});
    ClearRect(c, {320, 126, 322, 160});
}

void PaintSystemGraphic2(Canvas& c) {
    // Title menu: four items, each centred where the cursor ripples expect it.
    struct Item {
        const char* text;
        float cx, cy;
        Rect strip;
    } items[4] = {{"START", 58.0f, 14.0f, {0, 0, 128, 28}},
                  {"OPTIONS", 58.0f, 42.0f, {0, 28, 128, 56}},
                  {"MUSIC", 58.0f, 70.0f, {0, 56, 128, 84}},
                  {"EXIT", 55.5f, 101.0f, {0, 84, 128, 122}}};
    TextLook menu = AlphaLook(Pal::kWhite, {0.2f, 0.6f, 1.0f}, Face::SansBold, 3.0f, 1.3f);
    int size = FitSize(Face::SansBold, {"OPTIONS"}, 72.0f, 17.0f);
    for (const Item& it : items) {
        // A faint bar behind each item: doubled when the strip is drawn selected.
        SetClip(c, {it.strip.x0 + 1, it.strip.y0 + 1, it.strip.x1 - 1, it.strip.y1 - 1});
        for (int y = it.strip.y0; y < it.strip.y1; ++y)
            for (int x = 0; x < 128; ++x) {
                float d = SdBox(x + 0.5f - 58.0f, y + 0.5f - it.cy, 54.0f, 9.5f, 6.0f);
                // Dark inside, so the letters stand out from the moving mesh; a blue rim.
                float a = d < 0.0f ? 0.75f : 0.75f * std::exp(-d / 1.5f);
                Over(c, x, y, {0.01f, 0.03f, 0.09f}, a);
                Over(c, x, y, {0.15f, 0.4f, 0.9f}, 0.6f * std::exp(-(d * d) / 0.8f));
            }
        PaintText(c, it.text, menu, size, it.cx, it.cy, 0.5f);
        ClearClip(c);
    }
    // The corner mark sits on the frame overlay's corner bracket: a dark plate under it.
    FillRect(c, {256, 32, 292, 48}, {0.0f, 0.01f, 0.03f}, 0.85f);
    CellText(c, {256, 32, 292, 48}, "v1.0", AlphaLook({0.8f, 0.9f, 1.0f}, {0.1f, 0.3f, 0.8f}, Face::SansBold, 2.0f, 0.8f));
    // Button cells: rows 14 and 15 stay empty (the confirmation overlaps them).
    TextLook button = AlphaLook(Pal::kWhite, {1.0f, 0.6f, 0.1f}, Face::SansBold, 2.0f, 1.2f);
    std::vector<std::string> numbers;
    for (int k = 0; k < 10; ++k) numbers.push_back(std::to_string(k + 1));
    int bs = FitSize(Face::SansBold, numbers, 13.0f, 10.0f);
    for (int k = 0; k < 10; ++k) CellText(c, {256 + 16 * k, 0, 272 + 16 * k, 14}, numbers[k], button, bs, 0.5f, 1);
    TextLook ui = AlphaLook(Pal::kWhite, {0.2f, 0.55f, 1.0f}, Face::SansBold, 3.0f, 1.3f);
    CellText(c, {254, 16, 383, 30}, "PRESS ANY BUTTON",
             AlphaLook({1.0f, 0.9f, 0.6f}, {1.0f, 0.45f, 0.0f}, Face::SansBold, 2.0f, 1.2f), 0, 0.5f, 1);
    CellText(c, {31, 328, 219, 360}, "BUTTON CONFIG", ui, 0, 0.5f, 3);
    std::vector<std::string> rows = {"A  PUSH BOMB", "B  PULL BOMB", "C  PAUSE"};
    std::vector<Rect> rowRects = {{72, 372, 227, 397}, {71, 404, 196, 429}, {72, 434, 136, 456}};
    int rs = CommonSize(Face::SansBold, rows, rowRects, 2);
    for (int i = 0; i < 3; ++i) CellText(c, rowRects[i], rows[i], ui, rs, 0.0f, 2);
    CellText(c, {12, 134, 260, 166}, "MUSIC SELECT", ui, 0, 0.5f, 3);
    // Music choices: the title, and under it a word on the mood.
    struct Choice {
        const char* title;
        const char* mood;
        Rect r;
    } choices[3] = {{"BLACK OUT", "dark and driving", {68, 174, 193, 212}},
                    {"REST ROOM", "laid-back groove", {50, 221, 211, 258}},
                    {"LOST SPACE", "drifting in deep space", {56, 267, 204, 305}}};
    int ts = 96, ms = 96;
    for (const Choice& ch : choices) {
        ts = std::min(ts, FitSize(Face::SansBold, {ch.title}, float(ch.r.W() - 6), 17.0f));
        ms = std::min(ms, FitSize(Face::Sans, {ch.mood}, float(ch.r.W() - 6), 10.0f));
    }
    for (const Choice& ch : choices) {
        CellText(c, {ch.r.x0, ch.r.y0, ch.r.x1, ch.r.y0 + 24}, ch.title, ui, ts, 0.5f, 2);
        CellText(c, {ch.r.x0, ch.r.y0 + 23, ch.r.x1, ch.r.y1}, ch.mood,
                 AlphaLook({0.7f, 0.85f, 1.0f}, {0.1f, 0.3f, 0.8f}, Face::Sans, 2.0f, 0.8f), ms, 0.5f, 1);
    }
    // Pause menu, drawn additively: RESUME on rows 2..18, QUIT on rows 22..38.
    TextLook entry = AddLook({0.85f, 0.95f, 1.0f}, {0.1f, 0.4f, 1.0f}, Face::SansBold, 2.0f, 0.7f);
    int es = FitSize(Face::SansBold, {"RESUME", "QUIT"}, 120.0f, 12.0f);
    CellText(c, {303, 460, 503, 476}, "RESUME", entry, es, 0.0f, 2);
    CellText(c, {303, 480, 503, 496}, "QUIT", entry, es, 0.0f, 2);
}
