// The ending's steps and pictures. Steps 0 to 17 are six triples of fade-in, hold
// and fade-out; 18 to 20 the closing pair, held twice as long. Each test of a
// frame sees the step the one before it left, so a finished fade-in holds at once.
#include "game/ending/Ending.h"

#include "game/draw/Draw.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"

namespace {

// One slide of a triple: the picture on the right, then its credit text centred
// on y 240 (its top is 240 less half its height, rounded down).
struct Slide {
    LTEXTURE* image;
    LunaRect src;
    LunaRect creditsSrc;
};

void DrawCreditsBlock(const LunaRect& src, uint32_t colour)
{
    const int height = src.bottom - src.top;
    const int top = 240 - height / 2;
    DrawPicture(imgCredits, src, LunaRect{0, top, 512, top + height}, colour, BlendType::Normal);
}

}  // namespace

void UpdateEnding()
{
    // The triples: the step's place in its triple picks fade-in, hold or fade-out.
    if (endingStep >= 0 && endingStep <= 17 && endingStep % 3 == 0) {
        endingAlpha += 4;
        if (endingAlpha > 255) {
            endingAlpha = 255;
            endingTimer = 0;
            endingStep += 1;
        }
    }
    if (endingStep >= 0 && endingStep <= 17 && endingStep % 3 == 1) {
        endingTimer += 1;
        if (endingTimer > 500) {
            endingStep += 1;
            endingAlpha = 255;
            endingTimer = 0;
        }
    }
    if (endingStep >= 0 && endingStep <= 17 && endingStep % 3 == 2) {
        endingAlpha -= 4;
        if (endingAlpha < 0) {
            endingAlpha = 0;
            endingStep += 1;
        }
    }

    // The closing pair; step 17's fade-out leads into step 18 in the same frame.
    if (endingStep == 18) {
        endingAlpha += 4;
        if (endingAlpha > 255) {
            endingAlpha = 255;
            endingTimer = 0;
            endingStep = 19;
        }
    }
    if (endingStep == 19) {
        endingTimer += 1;
        if (endingTimer > 1000) {
            endingStep = 20;
            endingAlpha = 255;
            endingTimer = 0;
        }
    }
    if (endingStep == 20) {
        endingAlpha -= 4;
        if (endingAlpha < 0) {
            endingAlpha = 0;
            endingStep = 0;
            ReturnToTitle();
        }
    }
}

void DrawEnding()
{
    const Slide slides[5] = {
        {&imgEnding1, {0, 0, 256, 256}, {0, 60, 512, 150}},
        {&imgEnding1, {256, 0, 512, 256}, {0, 422, 512, 665}},
        {&imgEnding1, {0, 256, 256, 512}, {0, 179, 512, 282}},
        {&imgEnding1, {256, 256, 512, 512}, {0, 288, 512, 402}},
        {&imgEnding2, {256, 256, 512, 512}, {0, 674, 512, 917}},
    };
    const int alpha = endingAlpha < 0 ? 0 : endingAlpha > 255 ? 255 : endingAlpha;
    const uint32_t colour = AlphaColour(alpha);

    if (endingStep >= 0 && endingStep <= 2) {
        DrawPicture(imgCredits, {25, 6, 233, 48}, {216, 219, 424, 261}, colour, BlendType::Normal);
    } else if (endingStep >= 3 && endingStep <= 17) {
        const Slide& slide = slides[endingStep / 3 - 1];
        DrawPicture(*slide.image, slide.src, {352, 112, 608, 368}, colour, BlendType::Add);
        DrawCreditsBlock(slide.creditsSrc, colour);
    } else if (endingStep >= 18 && endingStep <= 20) {
        // Only the upper picture fades; the lower one stays opaque throughout.
        DrawPicture(imgEnding2, {0, 256, 256, 384}, {192, 176, 448, 304}, colour, BlendType::Normal);
        DrawPicture(imgEnding2, {0, 384, 256, 512}, {192, 304, 448, 432}, 0xFFFFFFFFu, BlendType::Normal);
    }
}
