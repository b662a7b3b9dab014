// The earlier CPU filler, one draw at a time on the calling thread: each quad is
// filled span by span through the inverse of its corner map, sampling the nearest
// texel. The CPU drawing path now fills through CpuDraw.cpp; this one stays for
// the benchmark's comparison, and for the loading text's surface.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Internal.h"

namespace {

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

struct Rgba {
    uint32_t r, g, b, a;
};

inline Rgba Unpack(uint32_t argb) {
    return Rgba{argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24};
}

// One fragment onto the destination pixel by the blend type; the stored alpha stays opaque.
template <int blend>
inline void Blend(uint32_t& dst, Rgba s) {
    uint32_t dr = dst >> 16 & 0xFF, dg = dst >> 8 & 0xFF, db = dst & 0xFF;
    switch (blend) {
    case LUNA_BLEND_ADD: {
        dr += Mul255(s.r, s.a);
        dg += Mul255(s.g, s.a);
        db += Mul255(s.b, s.a);
        dr = dr > 255 ? 255 : dr;
        dg = dg > 255 ? 255 : dg;
        db = db > 255 ? 255 : db;
        break;
    }
    case LUNA_BLEND_MUL:
        dr = Mul255(dr, s.r);
        dg = Mul255(dg, s.g);
        db = Mul255(db, s.b);
        break;
    default: {
        uint32_t ia = 255 - s.a;
        dr = Mul255(s.r, s.a) + Mul255(dr, ia);
        dg = Mul255(s.g, s.a) + Mul255(dg, ia);
        db = Mul255(s.b, s.a) + Mul255(db, ia);
        break;
    }
    }
    dst = 0xFF000000u | dr << 16 | dg << 8 | db;
}

// How a draw's colour modulates: not at all (opaque white), alpha only (white with
// an alpha, the game's usual colour), or every channel.
enum Tint { kWhite, kAlphaOnly, kFull };

template <int tint>
inline Rgba Modulate(uint32_t texel, Rgba c) {
    Rgba t = Unpack(texel);
    if (tint == kWhite) return t;
    if (tint == kAlphaOnly) return Rgba{t.r, t.g, t.b, Mul255(t.a, c.a)};
    return Rgba{Mul255(t.r, c.r), Mul255(t.g, c.g), Mul255(t.b, c.b), Mul255(t.a, c.a)};
}

inline int Clamp(int64_t v, int hi) {
    return v < 0 ? 0 : v > hi ? hi : int(v);
}

// The columns [lo, hi] of a row where k0 + x*dk lies in [0, 1).
void Span(double k0, double dk, int& lo, int& hi) {
    if (dk > 0) {
        lo = std::max(lo, int(std::ceil(-k0 / dk)));
        hi = std::min(hi, int(std::ceil((1.0 - k0) / dk)) - 1);
    } else if (dk < 0) {
        lo = std::max(lo, int(std::floor((1.0 - k0) / dk)) + 1);
        hi = std::min(hi, int(std::floor(-k0 / dk)));
    } else if (k0 < 0 || k0 >= 1) {
        hi = lo - 1;
    }
}

// One row of a quad: texels stepped in 16.16 fixed point, nearest sampled.
template <int blend, int tint>
void FillSpan(uint32_t* row, int lo, int hi, const uint32_t* texels, int pitch, int tw, int th, int64_t fu,
              int64_t fv, int64_t fdu, int64_t fdv, Rgba colour) {
    for (int x = lo; x <= hi; ++x, fu += fdu, fv += fdv) {
        uint32_t texel = texels[Clamp(fv >> 16, th - 1) * pitch + Clamp(fu >> 16, tw - 1)];
        Blend<blend>(row[x], Modulate<tint>(texel, colour));
    }
}

using SpanFiller = void (*)(uint32_t*, int, int, const uint32_t*, int, int, int, int64_t, int64_t, int64_t, int64_t,
                            Rgba);

template <int blend>
SpanFiller ChooseTint(uint32_t argb) {
    if (argb == 0xFFFFFFFFu) return FillSpan<blend, kWhite>;
    if ((argb & 0xFFFFFF) == 0xFFFFFF) return FillSpan<blend, kAlphaOnly>;
    return FillSpan<blend, kFull>;
}

SpanFiller ChooseFiller(int blend, uint32_t argb) {
    switch (blend) {
    case LUNA_BLEND_ADD: return ChooseTint<LUNA_BLEND_ADD>(argb);
    case LUNA_BLEND_MUL: return ChooseTint<LUNA_BLEND_MUL>(argb);
    default: return ChooseTint<LUNA_BLEND_NORMAL>(argb);
    }
}

}  // namespace

namespace LunaInternal {

void RasterQuad(uint32_t* pixels, int width, int height, const SDL_Surface* picture, const float xs[4],
                const float ys[4], const float us[4], const float vs[4], uint32_t argb, int blend) {
    // The quad is the image of the unit square under P(s, t) = P0 + s*(P1 - P0) + t*(P3 - P0).
    double e1x = double(xs[1]) - xs[0], e1y = double(ys[1]) - ys[0];
    double e2x = double(xs[3]) - xs[0], e2y = double(ys[3]) - ys[0];
    double det = e1x * e2y - e1y * e2x;
    if (det == 0) return;
    double dsdx = e2y / det, dtdx = -e1y / det;
    double dsdy = -e2x / det, dtdy = e1x / det;

    float minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    float maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    float minY = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
    float maxY = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width - 1, int(std::ceil(maxX)));
    int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height - 1, int(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    const auto* texels = static_cast<const uint32_t*>(picture->pixels);
    int pitch = picture->pitch / 4, tw = picture->w, th = picture->h;
    // Texture coordinates in texels, linear in s and t.
    double u0 = double(us[0]) * tw, du_s = (double(us[1]) - us[0]) * tw, du_t = (double(us[3]) - us[0]) * tw;
    double v0 = double(vs[0]) * th, dv_s = (double(vs[1]) - vs[0]) * th, dv_t = (double(vs[3]) - vs[0]) * th;
    double dudx = dsdx * du_s + dtdx * du_t, dvdx = dsdx * dv_s + dtdx * dv_t;

    Rgba colour = Unpack(argb);
    SpanFiller fill = ChooseFiller(blend, argb);
    for (int y = y0; y <= y1; ++y) {
        // s and t at the centre of column 0 of this row.
        double qx = 0.5 - xs[0], qy = y + 0.5 - ys[0];
        double s0 = qx * dsdx + qy * dsdy, t0 = qx * dtdx + qy * dtdy;
        int lo = x0, hi = x1;
        Span(s0, dsdx, lo, hi);
        Span(t0, dtdx, lo, hi);
        if (lo > hi) continue;
        double u = u0 + s0 * du_s + t0 * du_t + lo * dudx;
        double v = v0 + s0 * dv_s + t0 * dv_t + lo * dvdx;
        uint32_t* row = pixels + size_t(y) * size_t(width);
        // 16.16 fixed point along the span, wide enough for any source rectangle.
        auto fixed = [](double k) {
            k *= 65536.0;
            return int64_t(k > 1.0e15 ? 1.0e15 : k < -1.0e15 ? -1.0e15 : k);
        };
        fill(row, lo, hi, texels, pitch, tw, th, fixed(u), fixed(v), fixed(dudx), fixed(dvdx), colour);
    }
}

void RasterSurface(uint32_t* pixels, int width, int height, const SDL_Surface* picture, int left, int top,
                   uint32_t argb) {
    CpuFlush();   // the draws before the text go under it
    const auto* texels = static_cast<const uint32_t*>(picture->pixels);
    int pitch = picture->pitch / 4;
    Rgba colour = Unpack(argb);
    for (int y = 0; y < picture->h; ++y) {
        int py = top + y;
        if (py < 0 || py >= height) continue;
        for (int x = 0; x < picture->w; ++x) {
            int px = left + x;
            if (px < 0 || px >= width) continue;
            Blend<LUNA_BLEND_NORMAL>(pixels[size_t(py) * size_t(width) + size_t(px)],
                                     Modulate<kFull>(texels[y * pitch + x], colour));
        }
    }
}

}  // namespace LunaInternal
