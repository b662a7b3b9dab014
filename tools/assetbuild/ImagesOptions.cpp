// The options screen and title footer sheet ("game-options").
#include <algorithm>
#include <string>

#include "Images.h"
#include "Paint.h"

// Paints the options sheet: a title, seven item labels, ON and OFF, the digits 1 to 9, seven
// descriptions and a footer, each in a fixed rectangle. Each repeated group takes two steps: one
// text size is worked out for the whole group, then its pieces are drawn at that size so that
// neighbours match. Words and digits exist twice, in the plain look and in a larger warm one. The
// footer plate comes before its text, and the row clearing comes last.
void PaintGameOptions(Canvas& c) {
    const Color glow{0.2f, 0.55f, 1.0f};
    TextLook ui = AlphaLook(Pal::kWhite, glow, Face::SansBold, 3.0f, 1.3f);
    TextLook emph = AlphaLook({1.0f, 0.95f, 0.7f}, {1.0f, 0.5f, 0.05f}, Face::SansBold, 3.0f, 1.8f);
    CellText(c, {8, 1, 115, 33}, "OPTIONS", ui, 0, 0.5f, 3);

    std::vector<std::string> labels = {"FULL SCREEN", "SOUND EFFECTS", "MUSIC", "FRAME SKIP",
                                       "BACKGROUND",  "BUTTON CONFIG", "EXIT"};
    // Paired with labels by index. The drawing loop counts labels only, so a label added without a
    // rectangle would read past the end of this list.
    std::vector<Rect> rects = {{14, 92, 178, 110},  {13, 121, 147, 139}, {14, 148, 187, 166}, {14, 176, 150, 194},
                               {13, 203, 181, 221}, {14, 228, 145, 246}, {14, 252, 51, 270}};
    int ls = CommonSize(Face::SansBold, labels, rects, 2);
    for (size_t i = 0; i < labels.size(); ++i) CellText(c, rects[i], labels[i], ui, ls, 0.0f, 2);

    // The word pair: the first word stands for value 0, the second for value 1.
    int plain = CommonSize(Face::SansBold, {"ON", "OFF"}, {{242, 93, 266, 111}, {286, 93, 319, 111}}, 2);
    int big = CommonSize(Face::SansBold, {"ON", "OFF"}, {{352, 89, 384, 115}, {396, 89, 437, 115}}, 3);
    CellText(c, {242, 93, 266, 111}, "ON", ui, plain, 0.5f, 2);
    CellText(c, {352, 89, 384, 115}, "ON", emph, big, 0.5f, 3);
    CellText(c, {286, 93, 319, 111}, "OFF", ui, plain, 0.5f, 2);
    CellText(c, {396, 89, 437, 115}, "OFF", emph, big, 0.5f, 3);

    const Rect plainDigit[9] = {{47, 38, 56, 55},    {78, 38, 90, 55},    {109, 38, 121, 56},
                                {140, 38, 153, 55},  {171, 38, 184, 56},  {203, 38, 216, 56},
                                {234, 38, 247, 55},  {266, 38, 278, 56},  {297, 38, 310, 56}};
    const Rect emphDigit[9] = {{43, 60, 60, 85},    {74, 60, 94, 85},    {105, 60, 125, 86},
                               {136, 60, 157, 85},  {167, 60, 188, 86},  {199, 60, 220, 86},
                               {230, 60, 251, 85},  {262, 60, 282, 86},  {293, 60, 314, 86}};
    std::vector<std::string> digits;
    std::vector<Rect> pr, er;
    // Index n stands for the digit n + 1: entry 0 is "1" and entry 8 is "9".
    for (int n = 0; n < 9; ++n) {
        digits.push_back(std::to_string(n + 1));
        pr.push_back(plainDigit[n]);
        er.push_back(emphDigit[n]);
    }
    int ps = CommonSize(Face::SansBold, digits, pr, 1);
    int es = CommonSize(Face::SansBold, digits, er, 3);
    for (int n = 0; n < 9; ++n) {
        CellText(c, plainDigit[n], digits[n], ui, ps, 0.5f, 1);
        CellText(c, emphDigit[n], digits[n], emph, es, 0.5f, 3);
    }

    TextLook desc = AlphaLook({0.9f, 0.95f, 1.0f}, {0.1f, 0.3f, 0.8f}, Face::Sans, 2.0f, 1.0f);
    struct Desc {
        Rect r;
        const char* text;
    } descs[7] = {
        {{9, 287, 466, 346},
         "ON: the game fills the whole screen. OFF: it runs in a window. The display changes at once, "
         "and the choice is kept for the next start."},
        {{9, 346, 235, 366}, "Sound effects on or off."},
        {{9, 366, 263, 384}, "Music on or off."},
        {{9, 386, 441, 471},
         "Frame skip: only one frame in every (n + 1) is drawn. Raise it when the game runs slowly; "
         "the speed of play itself does not change. F2 and F3 also change it."},
        {{9, 472, 493, 549},
         "OFF shows a still picture in place of the moving mesh behind the title and the play field, "
         "for slow machines. The mesh still pushes and crushes in play. F4 also switches it."},
        {{9, 552, 346, 592}, "Assign the joystick buttons to the actions A, B and C."},
        {{9, 593, 196, 612}, "Save the settings and return."},
    };
    // One size for every description: they take turns in the same place on screen.
    int size = 18;
    // Starts at the cap of 18 and keeps the smallest fit: results of 18, 15 and 17 would give 15.
    // Drawing waits for a second loop because the size is final only after all seven are measured.
    for (const Desc& d : descs) size = std::min(size, FitParagraph(d.r, d.text, desc, 18, 2));
    for (const Desc& d : descs) PaintParagraph(c, d.r, d.text, desc, size, 2);

    // The footer sits on the frame overlay's bottom rail: a dark plate keeps the
    // rail from running through the letters.
    FillRect(c, {92, 626, 420, 638}, {0.0f, 0.01f, 0.03f}, 0.85f);
    CellText(c, {92, 626, 420, 638}, "VESPRA  -  ALL ART, SOUND AND MUSIC BY THE VESPRA TEAM",
             AlphaLook({0.75f, 0.85f, 1.0f}, {0.1f, 0.3f, 0.8f}, Face::SansBold, 1.0f, 0.6f), 0, 0.5f, 1);
    // Descriptions 3 and 4 overlap by two rows: keep them empty.
    ClearRect(c, {9, 384, 263, 386});
}
