// The CPU drawing path's copy into the window. The filter, per channel: the frame
// coordinate of a window pixel's centre, c = (i + 0.5) * frame / place - 0.5,
// limited to [0, frame - 1], in 256ths; first the two frame rows around it are
// mixed, A*(256 - w) + B*w, rounded to 8 bits, then the two columns the same way.
// Four pixels a step in 16-bit lanes (SSE2).
#include "WindowCopy.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace {

// Source index and next-index weight for each of `place` destination positions.
void Taps(int frame, int place, std::vector<int>& at, std::vector<int>& weight) {
    // A place of zero or less leaves both tables empty, and the loop below does not run.
    at.resize(size_t(std::max(place, 0)));
    weight.resize(at.size());
    for (int i = 0; i < place; ++i) {
        // The 2i + 1 and the 128 carry the half-pixel centre in whole numbers, and the product is
        // 64-bit because large sizes would overflow an int. For frame 640 and place 1280, i = 1
        // gives 3 * 64 - 128 = 64: index 0, weight 64.
        int64_t c = (int64_t(2 * i + 1) * frame * 128) / place - 128;   // 256ths
        if (c < 0) c = 0;
        int64_t index = c >> 8, w = c & 255;
        // At the far edge there is no next pixel to mix in, so the weight drops to 0. In the same
        // example i = 1279 gives 163648, index 639 with weight 64, which becomes weight 0.
        if (index >= frame - 1) {
            index = frame - 1;
            w = 0;
        }
        at[size_t(i)] = int(index);
        weight[size_t(i)] = int(w);
    }
}

// out = (a*(256 - w) + b*w + 128) >> 8 per channel, for n pixels.
void MixRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int w, int n) {
    // The largest sum, 255 * 256 + 128 = 65408, still fits an unsigned 16-bit lane, so the low
    // half of each product is enough. The shift down must be the logical one, since such sums have
    // the top bit set.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i wa = _mm_set1_epi16(short(256 - w)), wb = _mm_set1_epi16(short(w));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
    // The zero to three pixels left over get the same rounding as the lanes, so no seam shows at
    // the right end.
    for (; x < n; ++x) {
        uint32_t p = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t ca = a[x] >> shift & 0xFF, cb = b[x] >> shift & 0xFF;
            p |= ((ca * uint32_t(256 - w) + cb * uint32_t(w) + 128) >> 8) << shift;
        }
        out[x] = p;
    }
}

// One pixel mixed from line[at] and line[at + 1] by the column's multipliers, as
// 16-bit lanes in the low half.
inline __m128i MixPair(const uint32_t* line, int at, const uint16_t* lanes, int last) {
    // Eight bytes at the last column would read past the line. One pixel is loaded there instead;
    // the missing neighbour reads as zero, and its weight is 0 anyway.
    __m128i pair = at < last ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + at))
                             : _mm_cvtsi32_si128(int(line[at]));
    __m128i m = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, _mm_setzero_si128()),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)));
    // Folds the weighted neighbour onto the pixel. The upper half still holds leftovers, so
    // callers use the low four lanes only, and they add the rounding.
    return _mm_add_epi16(m, _mm_srli_si128(m, 8));
}

// The window's columns of the frame's place from one (row-mixed) frame line.
void MixColumns(uint32_t* out, const uint32_t* line, const LunaInternal::WindowCopy& copy) {
    const int n = copy.dst.w, last = copy.frameWidth - 1;
    const int* at = copy.columns.data();
    const uint16_t* lanes = copy.columnLanes.data();
    const __m128i half = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 2 <= n; x += 2) {
        __m128i p0 = MixPair(line, at[x], lanes + 8 * x, last), p1 = MixPair(line, at[x + 1], lanes + 8 * x + 8, last);
        __m128i both = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), half), 8);
        // Stores exactly two pixels, so nothing beyond the frame's place is touched.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(both, both));
    }
    for (; x < n; ++x) {
        __m128i p = _mm_srli_epi16(_mm_add_epi16(MixPair(line, at[x], lanes + 8 * x, last), half), 8);
        out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
    }
}

}  // namespace

namespace LunaInternal {

SDL_Rect FramePlace(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    SDL_Rect dst{0, 0, windowWidth, windowHeight};
    if (frameWidth <= 0 || frameHeight <= 0) return dst;
    // Cross-multiplied to compare the shapes without division. A 640x480 frame in a 1920x1080
    // window gives 921600 > 691200, so the width becomes 1440 and x 240; equal shapes take the
    // other branch and fill the window.
    if (int64_t(windowWidth) * frameHeight > int64_t(windowHeight) * frameWidth) {
        dst.w = int(int64_t(windowHeight) * frameWidth / frameHeight);
        dst.x = (windowWidth - dst.w) / 2;
    } else {
        dst.h = int(int64_t(windowWidth) * frameHeight / frameWidth);
        dst.y = (windowHeight - dst.h) / 2;
    }
    return dst;
}

void SetUpWindowCopy(WindowCopy& copy, int frameWidth, int frameHeight, uint32_t* pixels, int pitchBytes,
                     int windowWidth, int windowHeight) {
    // Only the pointer is kept, so the pixels must stay valid while rows are copied, and a new
    // buffer or size needs a new set-up.
    copy.pixels = pixels;
    copy.pitch = pitchBytes / 4;
    copy.width = windowWidth;
    copy.height = windowHeight;
    copy.frameWidth = frameWidth;
    copy.frameHeight = frameHeight;
    copy.dst = FramePlace(frameWidth, frameHeight, windowWidth, windowHeight);
    Taps(frameWidth, copy.dst.w, copy.columns, copy.columnWeights);
    Taps(frameHeight, copy.dst.h, copy.rows, copy.rowWeights);
    // Eight multipliers per column, ready for MixPair: weight 64 is stored as four lanes of 192,
    // then four of 64.
    copy.columnLanes.resize(copy.columnWeights.size() * 8);
    for (size_t i = 0; i < copy.columnWeights.size(); ++i)
        for (size_t lane = 0; lane < 8; ++lane)
            copy.columnLanes[i * 8 + lane] = uint16_t(lane < 4 ? 256 - copy.columnWeights[i] : copy.columnWeights[i]);
}

// Both row numbers are window rows and last is included; rows outside the window are skipped. The
// frame's rows must be packed with no padding.
void CopyRowsToWindow(const WindowCopy& copy, const uint32_t* frame, int first, int last) {
    const SDL_Rect& d = copy.dst;
    // At equal widths each column falls exactly on a frame pixel with weight 0, so the column step
    // can be left out.
    const bool sameWidth = d.w == copy.frameWidth;
    // One scratch line per thread, so calls on separate row ranges do not share it.
    thread_local std::vector<uint32_t> mixed;
    if (!sameWidth && mixed.size() < size_t(copy.frameWidth)) mixed.resize(size_t(copy.frameWidth));
    for (int y = std::max(first, 0); y <= last && y < copy.height; ++y) {
        uint32_t* out = copy.pixels + size_t(y) * size_t(copy.pitch);
        if (y < d.y || y >= d.y + d.h || d.w <= 0) {
            std::memset(out, 0, size_t(copy.width) * 4);   // a bar above or below
            continue;
        }
        if (d.x > 0) std::memset(out, 0, size_t(d.x) * 4);
        int right = copy.width - d.x - d.w;
        if (right > 0) std::memset(out + d.x + d.w, 0, size_t(right) * 4);
        int i = y - d.y, at = copy.rows[size_t(i)], w = copy.rowWeights[size_t(i)];
        const uint32_t* a = frame + size_t(at) * size_t(copy.frameWidth);
        const uint32_t* line = a;
        // Weight 0 also marks the frame's last row, where the row after it must not be read.
        if (w != 0) {
            // With no column step to follow, the mixed row goes straight into the window.
            uint32_t* target = sameWidth ? out + d.x : mixed.data();
            MixRows(target, a, a + copy.frameWidth, w, copy.frameWidth);
            if (sameWidth) continue;
            line = mixed.data();
        }
        if (sameWidth) {
            std::memcpy(out + d.x, line, size_t(copy.frameWidth) * 4);
        } else {
            MixColumns(out + d.x, line, copy);
        }
    }
}

}  // namespace LunaInternal
