// The CPU drawing path's quad set-up. A quad is the image of the unit square under
// its corner map; a pixel is drawn when its centre maps inside [0, 1) x [0, 1), and
// takes the nearest texel. Each row finds its span from its own index in fixed
// point, steps texels in 16.16 and blends four pixels at a time in 16-bit lanes
// (SSE2, part of every x86-64), or eight (AVX2) where the processor has it, with
// the same rounding as one pixel at a time (SpanKernels.h).
#include "SpanFill.h"

#include <algorithm>
#include <cmath>

#include "SpanKernels.h"

namespace {

inline int64_t Round(double k) {
    return int64_t(k < 0 ? k - 0.5 : k + 0.5);
}

void SetUpSpan(LunaInternal::SpanLimits& l, double k0, double kDx, double kDy) {
    l.k0 = k0;
    l.kDx = kDx;
    l.kDy = kDy;
    l.inv = kDx != 0 ? 1.0 / kDx : 0.0;
    l.lo0 = l.loDy = l.hi0 = l.hiDy = 0;
    if (kDx == 0) {
        l.kind = kRowTest;
        return;
    }
    // The columns where the coordinate is 0 and 1 on row y: at0 + y*slope, at1 + y*slope.
    double at0 = -k0 * l.inv, at1 = (1.0 - k0) * l.inv, slope = -kDy * l.inv;
    const double farColumn = 1073741824.0, steepest = 2097152.0;
    if (!(std::fabs(at0) < farColumn && std::fabs(at1) < farColumn && std::fabs(slope) < steepest)) {
        l.kind = kRowDivide;
        return;
    }
    l.kind = kLines;
    l.loDy = l.hiDy = Round(slope * double(kLineOne));
    if (kDx > 0) {
        // From the first column at or past 0 to the last one before 1.
        l.lo0 = Round(at0 * double(kLineOne)) + kLineOne - 1;
        l.hi0 = Round(at1 * double(kLineOne)) - 1;
    } else {
        // From the first column past 1 to the last one at or before 0.
        l.lo0 = Round(at1 * double(kLineOne)) + kLineOne;
        l.hi0 = Round(at0 * double(kLineOne));
    }
}

bool wideAllowed = true;

bool UseWide() {
    static const bool available = __builtin_cpu_supports("avx2") != 0;
    return available && wideAllowed;
}

template <int blend, int tint>
void ChooseAxis(bool axis, LunaInternal::QuadSetup& q) {
    if (UseWide()) {
        q.fill = LunaInternal::WideFill(blend, tint, axis);
        return;
    }
    q.fill = axis ? FillRows<blend, tint, true> : FillRows<blend, tint, false>;
}

template <int blend>
void ChooseTint(bool axis, LunaInternal::QuadSetup& q) {
    if (q.argb == 0xFFFFFFFFu) {
        ChooseAxis<blend, kWhite>(axis, q);
    } else if ((q.argb & 0xFFFFFF) == 0xFFFFFF) {
        ChooseAxis<blend, kAlphaOnly>(axis, q);
    } else {
        ChooseAxis<blend, kFull>(axis, q);
    }
}

// A texel coordinate in 16.16, limited so that stepping it over any row and
// column of the buffer stays far inside an int64.
inline int64_t Fixed(double k) {
    k *= 65536.0;
    return int64_t(!(k > -1.0e14) ? -1.0e14 : k > 1.0e14 ? 1.0e14 : k);
}

}  // namespace

namespace LunaInternal {

void AllowWideFill(bool on) {
    wideAllowed = on;
}

bool WideFillAvailable() {
    return __builtin_cpu_supports("avx2") != 0;
}

bool QuadRows(const float ys[4], int height, int& first, int& last) {
    double minY = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
    double maxY = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    first = int(std::max<int64_t>(0, FloorOf(minY)));
    last = int(std::min<int64_t>(height - 1, FloorOf(maxY)));
    return first <= last;
}

bool SetUpQuad(QuadSetup& q, const SDL_Surface* picture, const float xs[4], const float ys[4], const float us[4],
               const float vs[4], uint32_t argb, int blend, int width, int height) {
    // The quad is the image of the unit square under P(s, t) = P0 + s*(P1 - P0) + t*(P3 - P0).
    double e1x = double(xs[1]) - xs[0], e1y = double(ys[1]) - ys[0];
    double e2x = double(xs[3]) - xs[0], e2y = double(ys[3]) - ys[0];
    double det = e1x * e2y - e1y * e2x;
    if (!(det != 0) || !std::isfinite(det)) return false;
    double dsdx = e2y / det, dtdx = -e1y / det;
    double dsdy = -e2x / det, dtdy = e1x / det;

    double minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    double maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    q.x0 = int(std::max<int64_t>(0, FloorOf(minX)));
    q.x1 = int(std::min<int64_t>(width - 1, FloorOf(maxX)));
    if (q.x0 > q.x1 || !QuadRows(ys, height, q.y0, q.y1)) return false;

    // s and t at the centre of pixel (0, 0).
    double qx = 0.5 - xs[0], qy = 0.5 - ys[0];
    double sA = qx * dsdx + qy * dsdy, tA = qx * dtdx + qy * dtdy;
    if (!std::isfinite(sA) || !std::isfinite(tA)) return false;
    SetUpSpan(q.s, sA, dsdx, dsdy);
    SetUpSpan(q.t, tA, dtdx, dtdy);

    q.texels = static_cast<const uint32_t*>(picture->pixels);
    q.pitch = picture->pitch / 4;
    q.tw = picture->w;
    q.th = picture->h;
    // Texel coordinates, linear in s and t, so linear in x and y.
    double tw = q.tw, th = q.th;
    double u0 = double(us[0]) * tw, uS = (double(us[1]) - us[0]) * tw, uT = (double(us[3]) - us[0]) * tw;
    double v0 = double(vs[0]) * th, vS = (double(vs[1]) - vs[0]) * th, vT = (double(vs[3]) - vs[0]) * th;
    q.u0 = Fixed(u0 + sA * uS + tA * uT);
    q.uDx = Fixed(dsdx * uS + dtdx * uT);
    q.uDy = Fixed(dsdy * uS + dtdy * uT);
    q.v0 = Fixed(v0 + sA * vS + tA * vT);
    q.vDx = Fixed(dsdx * vS + dtdx * vT);
    q.vDy = Fixed(dsdy * vS + dtdy * vT);
    q.argb = argb;
    // Texel addresses four at a time need 16-bit columns, rows and pitch, and steps
    // that four of stay inside 32 bits.
    auto small = [](int64_t step) { return step > -(int64_t(1) << 28) && step < (int64_t(1) << 28); };
    q.lanes = q.tw < 32768 && q.th < 32768 && q.pitch < 32768 && small(q.uDx) && small(q.vDx);
    bool axis = q.vDx == 0;
    switch (blend) {
    case LUNA_BLEND_ADD: ChooseTint<LUNA_BLEND_ADD>(axis, q); break;
    case LUNA_BLEND_MUL: ChooseTint<LUNA_BLEND_MUL>(axis, q); break;
    default: ChooseTint<LUNA_BLEND_NORMAL>(axis, q); break;
    }
    return true;
}

}  // namespace LunaInternal
