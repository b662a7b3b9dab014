// One textured quad of the CPU drawing path: set up once when it is drawn, then
// filled row by row. Every row is worked out from its own index alone, so any
// split of the rows between threads gives exactly the same pixels.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace LunaInternal {

// Where along a row one of the quad's coordinates (s or t, 0 to 1 across the
// quad) lies in [0, 1).
struct SpanLimits {
    int kind;            // SpanFill.cpp's SpanKind
    int64_t lo0, loDy;   // lines: the first column is (lo0 + y*loDy) >> 20
    int64_t hi0, hiDy;   // lines: the last column is (hi0 + y*hiDy) >> 20
    double k0, kDx, kDy, inv;   // the coordinate at pixel (x, y) is k0 + x*kDx + y*kDy; inv = 1 / kDx
};

struct QuadSetup {
    int x0, x1, y0, y1;          // the columns and rows it may touch, inside the buffer
    SpanLimits s, t;
    int64_t u0, uDx, uDy;        // texel column at pixel (x, y): u0 + x*uDx + y*uDy, 16.16
    int64_t v0, vDx, vDy;        // texel row
    const uint32_t* texels;
    int pitch, tw, th;
    bool lanes;                  // texel addresses may be worked out four at a time
    uint32_t argb;
    void (*fill)(const QuadSetup& q, uint32_t* pixels, int width, int first, int last);   // a QuadFill
};

// The rows of a buffer `height` rows high that a quad with these corners may
// touch; false when there is none. SetUpQuad keeps to the same rows.
bool QuadRows(const float ys[4], int height, int& first, int& last);

// False when the quad covers no pixel of the width x height buffer.
bool SetUpQuad(QuadSetup& q, const SDL_Surface* picture, const float xs[4], const float ys[4], const float us[4],
               const float vs[4], uint32_t argb, int blend, int width, int height);

using QuadFill = void (*)(const QuadSetup& q, uint32_t* pixels, int width, int first, int last);

// The eight-pixel filler of a blend (LUNA_BLEND_*), tint (SpanKernels.h's Tint) and
// axis (SpanFillWide.cpp); to be used only where the processor has AVX2.
QuadFill WideFill(int blend, int tint, bool axis);

// Whether SetUpQuad picks the eight-pixel fillers where the processor has them
// (on unless a test turns it off); whether the processor has them.
void AllowWideFill(bool on);
bool WideFillAvailable();

// Fills the quad's pixels on rows first..last of the buffer.
inline void FillQuadRows(const QuadSetup& q, uint32_t* pixels, int width, int first, int last) {
    q.fill(q, pixels, width, first, last);
}

}  // namespace LunaInternal
