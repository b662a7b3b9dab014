// The image table (entry names, sizes, painters) and the labelled atlas cells that
// the contact sheet outlines.
#include "Images.h"

#include <deque>
#include <string>

// Keeps two tables that are built on first use: the size and painter for each picture name, and
// the labelled rectangles on those pictures. BuildLabels goes through the pictures in turn,
// computing regular grids in loops and writing irregular cells out as plain numbers. The tables
// are tied together only by the picture name, so a renamed or resized picture has to be changed in
// both by hand. Both accessors return references to static vectors, which callers can hold on to.
const std::vector<ImageSpec>& ImageTable() {
    static const std::vector<ImageSpec> table = {
        {"systemgraphic", 512, 512, PaintSystemGraphic}, {"systemgraphic2", 512, 512, PaintSystemGraphic2},
        {"sword", 64, 64, PaintSword},                   {"nuvelta", 128, 128, PaintNuvelta},
        {"enemy", 512, 512, PaintEnemy},                 {"effect", 32, 32, PaintEffect},
        {"waku", 512, 384, PaintWaku},                   {"game-options", 512, 1024, PaintGameOptions},
        {"ending1", 512, 512, PaintEnding1},             {"ending2", 512, 512, PaintEnding2},
        {"credits", 512, 1024, PaintCredits},            {"zulogo", 512, 512, PaintZulogo},
        {"staticbg", 640, 480, PaintStaticBg},
    };
    return table;
}

namespace {

std::vector<CellLabel> BuildLabels() {
    std::vector<CellLabel> v;
    // A deque does not move its elements when it grows at the end, so earlier c_str() pointers
    // stay valid. In a vector, growth would move short strings and leave those pointers dangling.
    static std::deque<std::string> names;  // keeps generated labels alive
    auto add = [&](const char* img, const std::string& label, Rect r) {
        names.push_back(label);
        // Only the label is copied; img goes in as given, which works because the calls below pass
        // string literals.
        v.push_back({img, names.back().c_str(), r});
    };
    const char* sg = "systemgraphic";
    for (int d = 0; d < 10; ++d) add(sg, std::to_string(d), {32 * d, 0, 32 * d + 32, 32});
    add(sg, "pt", {320, 0, 352, 32});
    // Ten 16-pixel cells from x = 352; the last spans 496 to 512 and so ends on the picture's
    // right edge.
    for (int d = 0; d < 10; ++d) add(sg, "", {352 + 16 * d, 0, 368 + 16 * d, 16});
    add(sg, "", {352, 16, 368, 32});
    add(sg, "ring", {320, 32, 448, 160});
    add(sg, "rows", {464, 32, 512, 224});
    add(sg, "title", {0, 64, 256, 128});
    add(sg, "caption", {0, 128, 160, 152});
    add(sg, "best", {160, 128, 224, 144});
    add(sg, "run", {160, 160, 224, 176});
    add(sg, "pause", {0, 154, 90, 190});
    add(sg, "cur", {128, 160, 144, 176});
    add(sg, "confirm", {222, 126, 322, 194});
    add(sg, "blast", {0, 192, 32, 224});
    add(sg, "lure", {32, 192, 64, 224});
    add(sg, "boss bar", {64, 208, 384, 224});
    add(sg, "pause box (mul)", {0, 224, 300, 424});
    // The left edge and the 32-pixel step are shared, but the right edge differs by row. For i = 2
    // the cell is {314, 288, 401, 313}.
    const int right[8] = {399, 401, 401, 402, 401, 402, 401, 401};
    for (int i = 0; i < 8; ++i) add(sg, "stage" + std::to_string(i), {314, 224 + 32 * i, right[i], 249 + 32 * i});
    add(sg, "game over", {314, 480, 435, 505});
    add(sg, "lives", {416, 256, 442, 282});
    add(sg, "gauge", {448, 256, 474, 282});
    add(sg, "notice", {0, 444, 280, 512});

    const char* s2 = "systemgraphic2";
    add(s2, "menu", {0, 0, 128, 122});
    // This row and the next lie inside the menu rectangle, so cells may overlap and must not be
    // taken as a partition of the picture.
    add(s2, "", {0, 28, 128, 56});
    add(s2, "", {0, 56, 128, 84});
    add(s2, "corner", {256, 32, 292, 48});
    for (int k = 0; k < 10; ++k) add(s2, "", {256 + 16 * k, 0, 272 + 16 * k, 16});
    add(s2, "confirm", {254, 14, 383, 30});
    add(s2, "heading", {31, 328, 219, 360});
    add(s2, "A", {72, 372, 227, 397});
    add(s2, "B", {71, 404, 196, 429});
    add(s2, "C", {72, 434, 136, 456});
    add(s2, "music heading", {12, 134, 260, 166});
    add(s2, "m0", {68, 174, 193, 212});
    add(s2, "m1", {50, 221, 211, 258});
    add(s2, "m2", {56, 267, 204, 305});
    add(s2, "pause menu", {303, 458, 503, 510});

    add("sword", "strand", {0, 0, 64, 64});

    const char* nv = "nuvelta";
    // The empty name holds slot 6, so the later names keep their grid positions; the loop skips
    // it.
    const char* nvNames[12] = {"head", "tail", "end", "piece", "limb3", "limb4", "", "flake", "orb0", "orb1", "orb2", "orb3"};
    // Four columns, row by row: i = 9 is column 1, row 2, giving {32, 64, 64, 96} for "orb1".
    for (int i = 0; i < 12; ++i)
        if (i != 6) add(nv, nvNames[i], {32 * (i % 4), 32 * (i / 4), 32 * (i % 4) + 32, 32 * (i / 4) + 32});

    const char* en = "enemy";
    struct E {
        const char* n;
        int x, y, s;
    } enemies[] = {{"wander", 0, 0, 32},   {"snakeB", 256, 160, 128}, {"snakeL", 128, 224, 32}, {"armB", 0, 288, 128},
                   {"link", 128, 160, 32}, {"ringB", 384, 32, 128},   {"circleB", 256, 288, 128}, {"sprayB", 384, 288, 128},
                   {"tail", 160, 160, 32}, {"formB", 384, 160, 128},  {"spiralB", 128, 288, 128}, {"giantB", 0, 160, 128},
                   {"blob", 192, 192, 32}, {"flock", 160, 32, 32},    {"shy", 160, 64, 32},     {"wobble", 160, 96, 32},
                   {"sniper", 224, 32, 32}, {"cross", 224, 64, 32},   {"fan", 224, 96, 32},     {"spin", 192, 32, 32},
                   {"hop", 32, 96, 32},    {"wormS", 96, 64, 32},     {"wormC", 96, 32, 32},    {"wormO", 96, 96, 32},
                   {"glow", 320, 0, 64},   {"flash", 256, 0, 64},     {"plain", 128, 192, 32},  {"drag", 160, 192, 32},
                   {"dart", 224, 224, 32}};
    // Enemy cells are square, so one side length is enough: "snakeB" at (256, 160) with side 128
    // becomes {256, 160, 384, 288}.
    for (const E& e : enemies) add(en, e.n, {e.x, e.y, e.x + e.s, e.y + e.s});

    // The picture splits into four 16-pixel quarters, of which the lower right gets no label.
    add("effect", "spark", {0, 0, 16, 16});
    add("effect", "debris", {16, 0, 32, 16});
    add("effect", "glint", {0, 16, 16, 32});
    add("waku", "frame", {0, 0, 512, 384});

    const char* go = "game-options";
    add(go, "heading", {8, 1, 115, 33});
    const Rect labels[7] = {{14, 92, 178, 110},  {13, 121, 147, 139}, {14, 148, 187, 166}, {14, 176, 150, 194},
                            {13, 203, 181, 221}, {14, 228, 145, 246}, {14, 252, 51, 270}};
    // Names count from 1, so row1 to row7 pair with desc1 to desc7 below.
    for (int i = 0; i < 7; ++i) add(go, "row" + std::to_string(i + 1), labels[i]);
    add(go, "on", {242, 93, 266, 111});
    add(go, "ON", {352, 89, 384, 115});
    add(go, "off", {286, 93, 319, 111});
    add(go, "OFF", {396, 89, 437, 115});
    // px, pw and ph run in parallel with left edge, width and height for the same n, so an added
    // cell needs a value in all three and a higher loop limit.
    const int px[9] = {47, 78, 109, 140, 171, 203, 234, 266, 297}, pw[9] = {9, 12, 12, 13, 13, 13, 13, 12, 13};
    const int ph[9] = {17, 17, 18, 17, 18, 18, 17, 18, 18};
    for (int n = 0; n < 9; ++n) {
        add(go, "", {px[n], 38, px[n] + pw[n], 38 + ph[n]});
        // The second row repeats each cell 4 pixels wider on both sides and 8 taller. For n = 0
        // the pair is {47, 38, 56, 55} and {43, 60, 60, 85}.
        add(go, "", {px[n] - 4, 60, px[n] + pw[n] + 4, 60 + ph[n] + 8});
    }
    const Rect descs[7] = {{9, 287, 466, 346}, {9, 346, 235, 366}, {9, 366, 263, 386}, {9, 384, 441, 471},
                           {9, 472, 493, 549}, {9, 552, 346, 592}, {9, 593, 196, 612}};
    for (int i = 0; i < 7; ++i) add(go, "desc" + std::to_string(i + 1), descs[i]);
    add(go, "footer", {92, 626, 420, 638});

    // A two by two grid that fills the 512-pixel picture: i = 3 gives "pic4" at {256, 256, 512,
    // 512}.
    for (int i = 0; i < 4; ++i)
        add("ending1", "pic" + std::to_string(i + 1), {256 * (i % 2), 256 * (i / 2), 256 * (i % 2) + 256, 256 * (i / 2) + 256});
    // The numbering carries on from ending1. The lower left quarter is split into two strips of
    // 128 rows, and the top half has no label.
    add("ending2", "pic5", {256, 256, 512, 512});
    add("ending2", "upper", {0, 256, 256, 384});
    add("ending2", "lower", {0, 384, 256, 512});
    add("credits", "title", {25, 6, 233, 48});
    // These bands follow their position down the picture, not the alphabet, which is why B comes
    // after D.
    add("credits", "A", {0, 60, 512, 150});
    add("credits", "C", {0, 179, 512, 282});
    add("credits", "D", {0, 288, 512, 402});
    add("credits", "B", {0, 422, 512, 665});
    add("credits", "E", {0, 674, 512, 917});
    // Cells that cover a whole picture repeat its size from ImageTable and must change with it.
    add("zulogo", "logo", {0, 0, 512, 512});
    add("staticbg", "static", {0, 0, 640, 480});
    return v;
}

}  // namespace

const std::vector<CellLabel>& CellLabels() {
    // The static runs BuildLabels just once; another run would append a second set of strings to
    // its names deque.
    static const std::vector<CellLabel> labels = BuildLabels();
    return labels;
}
