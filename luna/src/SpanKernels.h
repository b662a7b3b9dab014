// The CPU drawing path's span kernels, compiled in two units: SpanFill.cpp for
// every x86-64 processor (four pixels a step in 16-bit lanes, SSE2) and
// SpanFillWide.cpp for processors with AVX2, where the rows also go eight pixels
// a step. Both give exactly the same pixels. Everything here is private to the
// unit that includes it, and uses no shared library template, so no code built
// for AVX2 is ever picked for the other unit.
#pragma once
#include <emmintrin.h>
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include <cstdint>

#include "SpanFill.h"
#include "luna/Luna.h"

namespace {

inline int64_t Least(int64_t a, int64_t b) {
    return a < b ? a : b;
}

inline int64_t Most(int64_t a, int64_t b) {
    return a > b ? a : b;
}

inline uint32_t Least255(uint32_t a) {
    return a < 255u ? a : 255u;
}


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
        dr = Least255(dr + Mul255(r, a));
        dg = Least255(dg + Mul255(g, a));
        db = Least255(db + Mul255(b, a));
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

#ifdef __AVX2__
// Mul255x8, Shade4 and Put4 for eight pixels: the same 16-bit lanes, twice.
[[gnu::always_inline]] inline __m256i Mul255x16(__m256i a, __m256i b) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

[[gnu::always_inline]] inline __m256i SpreadAlpha8(__m256i lanes) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

template <int blend, int tint>
[[gnu::always_inline]] inline __m256i Shade8(__m256i dst, __m256i texels, __m256i colour) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i sl = _mm256_unpacklo_epi8(texels, zero), sh = _mm256_unpackhi_epi8(texels, zero);
    if (tint == kFull) {
        sl = Mul255x16(sl, colour);
        sh = Mul255x16(sh, colour);
    }
    __m256i al = SpreadAlpha8(sl), ah = SpreadAlpha8(sh);
    if (tint == kAlphaOnly) {
        __m256i ca = SpreadAlpha8(colour);
        al = Mul255x16(al, ca);
        ah = Mul255x16(ah, ca);
    }
    __m256i out;
    if (blend == LUNA_BLEND_MUL) {
        out = _mm256_packus_epi16(Mul255x16(_mm256_unpacklo_epi8(dst, zero), sl),
                                  Mul255x16(_mm256_unpackhi_epi8(dst, zero), sh));
    } else if (blend == LUNA_BLEND_ADD) {
        out = _mm256_adds_epu8(dst, _mm256_packus_epi16(Mul255x16(sl, al), Mul255x16(sh, ah)));
    } else {
        const __m256i full = _mm256_set1_epi16(255);
        __m256i dl = _mm256_unpacklo_epi8(dst, zero), dh = _mm256_unpackhi_epi8(dst, zero);
        __m256i lo = _mm256_add_epi16(Mul255x16(sl, al), Mul255x16(dl, _mm256_sub_epi16(full, al)));
        __m256i hi = _mm256_add_epi16(Mul255x16(sh, ah), Mul255x16(dh, _mm256_sub_epi16(full, ah)));
        out = _mm256_packus_epi16(lo, hi);
    }
    return _mm256_or_si256(out, _mm256_set1_epi32(int(0xFF000000u)));
}

template <int blend, int tint>
[[gnu::always_inline]] inline void Put8(uint32_t* at, __m256i texels, __m256i colour) {
    if (blend != LUNA_BLEND_MUL) {
        __m256i alpha = _mm256_srli_epi32(texels, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1) return;
    }
    auto* p = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(p, Shade8<blend, tint>(_mm256_loadu_si256(p), texels, colour));
}
#endif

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
#ifdef __AVX2__
    const __m256i colour8 = _mm256_broadcastsi128_si256(colour);
#endif
    int x = lo;
    if (axis && !clamp && du == 65536) {
        // One texel per pixel: the texels of four (eight) pixels lie side by side.
        const uint32_t* from = line + (u >> 16);
#ifdef __AVX2__
        for (; x + 7 <= hi; x += 8)
            Put8<blend, tint>(row + x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + (x - lo))),
                              colour8);
#endif
        for (; x + 3 <= hi; x += 4)
            Put4<blend, tint>(row + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (x - lo))), colour);
        u += int64_t(x - lo) * 65536;
    }
#ifdef __AVX2__
    if (!axis && !clamp && q.lanes && x + 7 <= hi) {
        // Eight texel addresses at once, as below, and the texels gathered.
        const int start = x;
        const __m256i step = _mm256_set1_epi32(int(du * 8)), rowStep = _mm256_set1_epi32(int(dv * 8));
        const __m256i rowMask = _mm256_set1_epi32(int(0xFFFF0000u));
        const __m256i weights = _mm256_set1_epi32(int(pitch << 16 | 1));
        __m256i us8 = _mm256_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du), int(u + 4 * du),
                                        int(u + 5 * du), int(u + 6 * du), int(u + 7 * du));
        __m256i vs8 = _mm256_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv), int(v + 4 * dv),
                                        int(v + 5 * dv), int(v + 6 * dv), int(v + 7 * dv));
        const int* base = reinterpret_cast<const int*>(texels);
        for (; x + 7 <= hi; x += 8) {
            __m256i at8 = _mm256_or_si256(_mm256_and_si256(vs8, rowMask), _mm256_srli_epi32(us8, 16));
            __m256i index = _mm256_madd_epi16(at8, weights);
            us8 = _mm256_add_epi32(us8, step);
            vs8 = _mm256_add_epi32(vs8, rowStep);
            Put8<blend, tint>(row + x, _mm256_i32gather_epi32(base, index, 4), colour8);
        }
        u += int64_t(x - start) * du;
        v += int64_t(x - start) * dv;
    }
#endif
    if (!axis && !clamp && q.lanes && x + 3 <= hi) {
        // Four texel addresses at once: column and row as 16-bit halves of each
        // lane, multiplied by (1, pitch) and added in one step.
        const __m128i step = _mm_set1_epi32(int(du * 4)), rowStep = _mm_set1_epi32(int(dv * 4));
        const __m128i rowMask = _mm_set1_epi32(int(0xFFFF0000u)), weights = _mm_set1_epi32(int(pitch << 16 | 1));
        __m128i us4 = _mm_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du));
        __m128i vs4 = _mm_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv));
        alignas(16) int32_t index[4];
        const int start = x;
        for (; x + 3 <= hi; x += 4) {
            __m128i at4 = _mm_or_si128(_mm_and_si128(vs4, rowMask), _mm_srli_epi32(us4, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(at4, weights));
            us4 = _mm_add_epi32(us4, step);
            vs4 = _mm_add_epi32(vs4, rowStep);
            __m128i t = _mm_setr_epi32(int(texels[index[0]]), int(texels[index[1]]), int(texels[index[2]]),
                                       int(texels[index[3]]));
            Put4<blend, tint>(row + x, t, colour);
        }
        u += int64_t(x - start) * du;
        v += int64_t(x - start) * dv;
    }
#ifdef __AVX2__
    for (; x + 7 <= hi; x += 8) {
        uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
        uint32_t t4 = fetch(), t5 = fetch(), t6 = fetch(), t7 = fetch();
        Put8<blend, tint>(row + x,
                          _mm256_setr_epi32(int(t0), int(t1), int(t2), int(t3), int(t4), int(t5), int(t6), int(t7)),
                          colour8);
    }
#endif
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

// Narrows [lo, hi] to the columns of row y where the coordinate lies in [0, 1),
// for the kinds other than lines (those are worked out in FillRows itself); false
// when none is left.
bool Narrow(const LunaInternal::SpanLimits& l, int64_t y, int64_t& lo, int64_t& hi) {
    double k = l.k0 + double(y) * l.kDy;
    if (l.kind == kRowTest) return k >= 0 && k < 1 && lo <= hi;
    if (l.kDx > 0) {
        lo = Most(lo, CeilOf(-k * l.inv));
        hi = Least(hi, CeilOf((1.0 - k) * l.inv) - 1);
    } else {
        lo = Most(lo, FloorOf((1.0 - k) * l.inv) + 1);
        hi = Least(hi, FloorOf(-k * l.inv));
    }
    return lo <= hi;
}

template <int blend, int tint, bool axis>
void FillRows(const LunaInternal::QuadSetup& q, uint32_t* pixels, int width, int first, int last) {
    first = int(Most(first, q.y0));
    last = int(Least(last, q.y1));
    const int64_t uEnd = int64_t(q.tw) << 16, vEnd = int64_t(q.th) << 16;
    for (int64_t y = first; y <= last; ++y) {
        int64_t lo = q.x0, hi = q.x1;
        if (q.s.kind == kLines) {
            lo = Most(lo, (q.s.lo0 + y * q.s.loDy) >> kLineBits);
            hi = Least(hi, (q.s.hi0 + y * q.s.hiDy) >> kLineBits);
        } else if (!Narrow(q.s, y, lo, hi)) {
            continue;
        }
        if (q.t.kind == kLines) {
            lo = Most(lo, (q.t.lo0 + y * q.t.loDy) >> kLineBits);
            hi = Least(hi, (q.t.hi0 + y * q.t.hiDy) >> kLineBits);
        } else if (!Narrow(q.t, y, lo, hi)) {
            continue;
        }
        if (lo > hi) continue;
        int64_t u = q.u0 + y * q.uDy + lo * q.uDx, v = q.v0 + y * q.vDy + lo * q.vDx;
        int64_t u1 = u + (hi - lo) * q.uDx, v1 = v + (hi - lo) * q.vDx;
        uint32_t* row = pixels + size_t(y) * size_t(width);
        if (Least(u, u1) >= 0 && Most(u, u1) < uEnd && Least(v, v1) >= 0 && Most(v, v1) < vEnd) {
            FillRow<blend, tint, axis, false>(row, int(lo), int(hi), width, u, v, q);
        } else {
            FillRow<blend, tint, axis, true>(row, int(lo), int(hi), width, u, v, q);
        }
    }
}

}  // namespace
