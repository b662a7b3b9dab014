// The CPU drawing path's quad filler. A quad is the image of the unit square under
// its corner map; a pixel is drawn when its centre maps inside [0, 1) x [0, 1), and
// takes the nearest texel. Each row finds its span from its own index in fixed
// point, steps texels in 16.16 and blends four pixels at a time in 16-bit lanes
// (SSE2, part of every x86-64), with the same rounding as one pixel at a time.
#include "SpanFill.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "luna/Luna.h"

namespace {

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// How a draw's colour modulates: not at all (opaque white), alpha only (white with
// an alpha, the game's usual colour), or every channel.
enum Tint { kWhite, kAlphaOnly, kFull };

// One texel onto one destination pixel: the colour's modulation, then the blend;
// the stored alpha stays opaque.
template <int blend, int tint>
[[gnu::always_inline]] inline uint32_t Shade(uint32_t dst, uint32_t texel, uint32_t colour) {
    uint32_t a = texel >> 24, r = texel >> 16 & 0xFF, g = texel >> 8 & 0xFF, b = texel & 0xFF;
    if (tint != kWhite) a = Mul255(a, colour >> 24);
    if (tint == kFull) {
        r = Mul255(r, colour >> 16 & 0xFF);
        g = Mul255(g, colour >> 8 & 0xFF);
        b = Mul255(b, colour & 0xFF);
    }
    uint32_t dr = dst >> 16 & 0xFF, dg = dst >> 8 & 0xFF, db = dst & 0xFF;
    if (blend == LUNA_BLEND_MUL) {
        dr = Mul255(dr, r);
        dg = Mul255(dg, g);
        db = Mul255(db, b);
    } else if (blend == LUNA_BLEND_ADD) {
        dr = std::min(255u, dr + Mul255(r, a));
        dg = std::min(255u, dg + Mul255(g, a));
        db = std::min(255u, db + Mul255(b, a));
    } else {
        dr = Mul255(r, a) + Mul255(dr, 255 - a);
        dg = Mul255(g, a) + Mul255(dg, 255 - a);
        db = Mul255(b, a) + Mul255(db, 255 - a);
    }
    return 0xFF000000u | dr << 16 | dg << 8 | db;
}

// Mul255 in every 16-bit lane (values up to 255): for t below 65536,
// (t + (t >> 8)) >> 8 is (t * 257) >> 16.
[[gnu::always_inline]] inline __m128i Mul255x8(__m128i a, __m128i b) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Each pixel's alpha lane copied into its four lanes.
[[gnu::always_inline]] inline __m128i SpreadAlpha(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

// Shade for four pixels: destination and texels as 0xAARRGGBB each. colour holds
// the draw's colour in 16-bit lanes, twice.
template <int blend, int tint>
[[gnu::always_inline]] inline __m128i Shade4(__m128i dst, __m128i texels, __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sl = _mm_unpacklo_epi8(texels, zero), sh = _mm_unpackhi_epi8(texels, zero);
    if (tint == kFull) {
        sl = Mul255x8(sl, colour);
        sh = Mul255x8(sh, colour);
    }
    __m128i al = SpreadAlpha(sl), ah = SpreadAlpha(sh);
    if (tint == kAlphaOnly) {
        __m128i ca = SpreadAlpha(colour);
        al = Mul255x8(al, ca);
        ah = Mul255x8(ah, ca);
    }
    __m128i out;
    if (blend == LUNA_BLEND_MUL) {
        out = _mm_packus_epi16(Mul255x8(_mm_unpacklo_epi8(dst, zero), sl), Mul255x8(_mm_unpackhi_epi8(dst, zero), sh));
    } else if (blend == LUNA_BLEND_ADD) {
        out = _mm_adds_epu8(dst, _mm_packus_epi16(Mul255x8(sl, al), Mul255x8(sh, ah)));
    } else {
        const __m128i full = _mm_set1_epi16(255);
        __m128i dl = _mm_unpacklo_epi8(dst, zero), dh = _mm_unpackhi_epi8(dst, zero);
        __m128i lo = _mm_add_epi16(Mul255x8(sl, al), Mul255x8(dl, _mm_sub_epi16(full, al)));
        __m128i hi = _mm_add_epi16(Mul255x8(sh, ah), Mul255x8(dh, _mm_sub_epi16(full, ah)));
        out = _mm_packus_epi16(lo, hi);
    }
    return _mm_or_si128(out, _mm_set1_epi32(int(0xFF000000u)));
}

// Shade4 onto the four pixels at `at`, which four texels with no alpha leave as
// they are under every blend but Mul (the stored alpha is opaque already).
template <int blend, int tint>
[[gnu::always_inline]] inline void Put4(uint32_t* at, __m128i texels, __m128i colour) {
    if (blend != LUNA_BLEND_MUL) {
        __m128i alpha = _mm_srli_epi32(texels, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) return;
    }
    auto* p = reinterpret_cast<__m128i*>(at);
    _mm_storeu_si128(p, Shade4<blend, tint>(_mm_loadu_si128(p), texels, colour));
}

inline int64_t Limit(int64_t k, int64_t hi) {
    return k < 0 ? 0 : k > hi ? hi : k;
}

// One row of a quad from column lo to hi; u and v are the texel coordinates at lo.
// axis: the row keeps one texel row (no turn). clamp: texels past the image's
// edges take the edge texels.
template <int blend, int tint, bool axis, bool clamp>
[[gnu::always_inline]] inline void FillRow(uint32_t* row, int lo, int hi, int width, int64_t u, int64_t v,
                                           const LunaInternal::QuadSetup& q) {
    const uint32_t* texels = q.texels;
    const int64_t du = q.uDx, dv = q.vDx;
    const int64_t pitch = q.pitch, lastU = q.tw - 1, lastV = q.th - 1;
    const uint32_t* line = texels + (axis ? (clamp ? Limit(v >> 16, lastV) : v >> 16) * pitch : 0);
    auto fetch = [&]() __attribute__((always_inline)) {
        uint32_t texel;
        if (axis) {
            texel = line[clamp ? Limit(u >> 16, lastU) : u >> 16];
        } else {
            int64_t tu = clamp ? Limit(u >> 16, lastU) : u >> 16, tv = clamp ? Limit(v >> 16, lastV) : v >> 16;
            texel = texels[tv * pitch + tu];
            v += dv;
        }
        u += du;
        return texel;
    };
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(q.argb)), _mm_setzero_si128());
    int x = lo;
    if (axis && !clamp && du == 65536) {
        // One texel per pixel: the texels of four pixels lie side by side.
        const uint32_t* from = line + (u >> 16);
        for (; x + 3 <= hi; x += 4)
            Put4<blend, tint>(row + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (x - lo))), colour);
        u += int64_t(x - lo) * 65536;
    }
    if (!axis && !clamp && q.lanes && x + 3 <= hi) {
        // Four texel addresses at once: column and row as 16-bit halves of each
        // lane, multiplied by (1, pitch) and added in one step.
        const __m128i step = _mm_set1_epi32(int(du * 4)), rowStep = _mm_set1_epi32(int(dv * 4));
        const __m128i rowMask = _mm_set1_epi32(int(0xFFFF0000u)), weights = _mm_set1_epi32(int(pitch << 16 | 1));
        __m128i us4 = _mm_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du));
        __m128i vs4 = _mm_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv));
        alignas(16) int32_t index[4];
        for (; x + 3 <= hi; x += 4) {
            __m128i at4 = _mm_or_si128(_mm_and_si128(vs4, rowMask), _mm_srli_epi32(us4, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(at4, weights));
            us4 = _mm_add_epi32(us4, step);
            vs4 = _mm_add_epi32(vs4, rowStep);
            __m128i t = _mm_setr_epi32(int(texels[index[0]]), int(texels[index[1]]), int(texels[index[2]]),
                                       int(texels[index[3]]));
            Put4<blend, tint>(row + x, t, colour);
        }
        u += int64_t(x - lo) * du;
        v += int64_t(x - lo) * dv;
    }
    for (; x + 3 <= hi; x += 4) {
        uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
        Put4<blend, tint>(row + x, _mm_setr_epi32(int(t0), int(t1), int(t2), int(t3)), colour);
    }
    int left = hi - x + 1;
    if (left > 0 && x + 3 < width) {
        // The last one to three pixels as four, the row's pixels past the span kept.
        uint32_t t0 = fetch(), t1 = left > 1 ? fetch() : 0, t2 = left > 2 ? fetch() : 0;
        auto* at = reinterpret_cast<__m128i*>(row + x);
        __m128i old = _mm_loadu_si128(at);
        __m128i shaded = Shade4<blend, tint>(old, _mm_setr_epi32(int(t0), int(t1), int(t2), 0), colour);
        __m128i keep = _mm_cmpgt_epi32(_mm_setr_epi32(1, 2, 3, 4), _mm_set1_epi32(left));
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, shaded)));
        return;
    }
    for (; x <= hi; ++x) row[x] = Shade<blend, tint>(row[x], fetch(), q.argb);
}

// How a row finds where s or t lies in [0, 1): lines (the span's ends move along
// straight lines down the rows, kept in fixed point), a row test (the coordinate
// does not change along a row) or a division on each row (lines too steep or too
// far out for fixed point).
enum SpanKind { kLines, kRowTest, kRowDivide };

constexpr int kLineBits = 20;
constexpr int64_t kLineOne = int64_t(1) << kLineBits;

// The integer at or below k, and at or above k, for k limited to a column range
// that always holds every column.
constexpr double kFar = 1048576.0;

inline int64_t FloorOf(double k) {
    k = !(k > -kFar) ? -kFar : k > kFar ? kFar : k;
    int64_t i = int64_t(k);
    return double(i) > k ? i - 1 : i;
}

inline int64_t CeilOf(double k) {
    k = !(k > -kFar) ? -kFar : k > kFar ? kFar : k;
    int64_t i = int64_t(k);
    return double(i) < k ? i + 1 : i;
}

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

// Narrows [lo, hi] to the columns of row y where the coordinate lies in [0, 1),
// for the kinds other than lines (those are worked out in FillRows itself); false
// when none is left.
bool Narrow(const LunaInternal::SpanLimits& l, int64_t y, int64_t& lo, int64_t& hi) {
    double k = l.k0 + double(y) * l.kDy;
    if (l.kind == kRowTest) return k >= 0 && k < 1 && lo <= hi;
    if (l.kDx > 0) {
        lo = std::max(lo, CeilOf(-k * l.inv));
        hi = std::min(hi, CeilOf((1.0 - k) * l.inv) - 1);
    } else {
        lo = std::max(lo, FloorOf((1.0 - k) * l.inv) + 1);
        hi = std::min(hi, FloorOf(-k * l.inv));
    }
    return lo <= hi;
}

template <int blend, int tint, bool axis>
void FillRows(const LunaInternal::QuadSetup& q, uint32_t* pixels, int width, int first, int last) {
    first = std::max(first, q.y0);
    last = std::min(last, q.y1);
    const int64_t uEnd = int64_t(q.tw) << 16, vEnd = int64_t(q.th) << 16;
    for (int64_t y = first; y <= last; ++y) {
        int64_t lo = q.x0, hi = q.x1;
        if (q.s.kind == kLines) {
            lo = std::max(lo, (q.s.lo0 + y * q.s.loDy) >> kLineBits);
            hi = std::min(hi, (q.s.hi0 + y * q.s.hiDy) >> kLineBits);
        } else if (!Narrow(q.s, y, lo, hi)) {
            continue;
        }
        if (q.t.kind == kLines) {
            lo = std::max(lo, (q.t.lo0 + y * q.t.loDy) >> kLineBits);
            hi = std::min(hi, (q.t.hi0 + y * q.t.hiDy) >> kLineBits);
        } else if (!Narrow(q.t, y, lo, hi)) {
            continue;
        }
        if (lo > hi) continue;
        int64_t u = q.u0 + y * q.uDy + lo * q.uDx, v = q.v0 + y * q.vDy + lo * q.vDx;
        int64_t u1 = u + (hi - lo) * q.uDx, v1 = v + (hi - lo) * q.vDx;
        uint32_t* row = pixels + size_t(y) * size_t(width);
        if (std::min(u, u1) >= 0 && std::max(u, u1) < uEnd && std::min(v, v1) >= 0 && std::max(v, v1) < vEnd) {
            FillRow<blend, tint, axis, false>(row, int(lo), int(hi), width, u, v, q);
        } else {
            FillRow<blend, tint, axis, true>(row, int(lo), int(hi), width, u, v, q);
        }
    }
}

template <int blend, int tint>
void ChooseAxis(bool axis, LunaInternal::QuadSetup& q) {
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
