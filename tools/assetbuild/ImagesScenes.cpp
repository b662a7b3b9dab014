// Full pictures: the frame overlay ("waku"), the still mesh ("staticbg"), the maker
// logo ("zulogo"), the ending pictures ("ending1", "ending2"), the credits and the
// window icon.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Images.h"
#include "Paint.h"

namespace {

// Builds whole pictures from formulas: shapes are distance functions turned into light, layered
// from back to front on the caller's canvas. The painters share helpers for the creature, star
// fields, a perspective mesh and credit blocks. The canvas clip is shared state: Stars and
// PerspectiveGrid set their own and clear it on return, so a painter must set its clip again after
// calling them, while Creature draws inside whatever clip its caller has set. The logo and the
// icon collect their light on a second canvas and then add it to an opaque or rounded base. Random
// details come from fixed seeds, so each run repeats the same picture.
constexpr float kPi = 3.14159265f;

// Deterministic pseudo-random numbers for star fields and sparks.
struct Lcg {
    uint32_t s;
    // Returns a value from 0 up to but not including 1. The unsigned product wraps at 32 bits by
    // design; the top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216.
    // Each call advances the state, so an extra call shifts everything drawn after it.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / 16777216.0f;
    }
};

// Bell-shaped brightness across a line: 1 at d = 0, about 0.37 at one width and 0.02 at two. The
// square makes the sign of d irrelevant; width must not be 0.
float Line(float d, float width) { return std::exp(-(d / width) * (d / width)); }

// The creature as a chain of five glowing segments along a gentle curve.
void Creature(Canvas& c, float x0, float y0, float scale, float heading) {
    SetClip(c, c.clip);
    float hx = x0, hy = y0;
    Neon body = NeonFor(Pal::kPlayer, 1.0f, 0.3f);
    body.fill = Pal::kPlayerFill;
    PaintNeon(c, hx, hy,
              [=](float x, float y) {
                  // Turns the point into the creature's own axes, nose on +x, and into unscaled
                  // units. The result is multiplied by scale again so that it is a distance in
                  // canvas pixels, as the neon edge expects.
                  Rotate(x, y, -heading);
                  x /= scale;
                  y /= scale;
                  float head = std::min(SdEllipse(x, y, 9.0f, 7.0f), SdPolygon(x, y, {6.0f, -4.5f, 14.0f, 0.0f, 6.0f, 4.5f}));
                  return head * scale;
              },
              body);
    PaintGlow(c, hx + std::cos(heading) * 3.0f * scale, hy + std::sin(heading) * 3.0f * scale, 1.6f * scale,
              {0.6f, 1.0f, 1.0f}, 0.9f);
    for (int i = 1; i <= 2; ++i) {
        // The two body segments trail 17 and 34 units behind the head; at scale 2 that is 34 and
        // 68 pixels.
        float bx = hx - std::cos(heading) * 17.0f * scale * float(i), by = hy - std::sin(heading) * 17.0f * scale * float(i);
        float rr = (i == 1 ? 6.5f : 4.5f) * scale;
        PaintNeon(c, bx, by, [=](float x, float y) { return SdCircle(x, y, rr); }, body);
    }
    // Limbs sweep back from beside the head, like fins.
    for (int side = -1; side <= 1; side += 2) {
        // An offset of 2 radians is more than a quarter turn, so each limb sits about 7 units
        // behind the head's centre and 15 to the side.
        float a = heading + float(side) * 2.0f;
        float lx = hx + std::cos(a) * 17.0f * scale, ly = hy + std::sin(a) * 17.0f * scale;
        PaintNeon(c, lx, ly,
                  [=](float x, float y) {
                      Rotate(x, y, -(heading + float(side) * 0.6f));
                      return SdEllipse(x, y, 5.0f * scale, 2.0f * scale);
                  },
                  body);
    }
}

void Stars(Canvas& c, Rect r, int count, uint32_t seed) {
    Lcg rng{seed};
    SetClip(c, r);
    for (int i = 0; i < count; ++i) {
        // Keeps star centres 4 pixels inside the rectangle, so their glow is not cut at the edge.
        float x = r.x0 + 4 + rng.Next() * (r.W() - 8), y = r.y0 + 4 + rng.Next() * (r.H() - 8);
        // The product of two random numbers leans towards 0, which makes most stars dim and a few
        // bright; k stays between 0.15 and 0.75.
        float k = 0.15f + 0.6f * rng.Next() * rng.Next();
        PaintGlow(c, x, y, 0.9f, {0.7f, 0.8f, 1.0f}, k);
    }
    ClearClip(c);
}

// A mesh seen in perspective: horizontal lines crowding towards the horizon.
void PerspectiveGrid(Canvas& c, Rect r, float horizon, Color col, float bend) {
    SetClip(c, r);
    float cx = r.Cx();
    PaintField(c, cx, horizon, [=](float u, float v) {
        // Here v counts rows below the horizon. Stopping at half a row keeps the division below
        // away from zero and leaves everything above the horizon unlit.
        if (v <= 0.5f) return Color{0, 0, 0};
        float depth = 60.0f / v;  // distance into the picture
        float lane = u * depth / 60.0f;
        // Zero where depth is a whole number and a half, so cross lines fall at v = 120, 40, 24
        // and so on, closing up towards the horizon.
        float h = std::fabs(std::fmod(depth + 100.0f, 1.0f) - 0.5f);
        // Lane equals u / v, so each line of constant lane runs straight to the vanishing point.
        // Lines lie at multiples of 0.35: 35 pixels apart at v = 100. A bend of 0, which both
        // callers pass, keeps them straight.
        float w = std::fabs(std::fmod(lane / 0.35f + 100.5f + bend * std::sin(depth * 0.6f), 1.0f) - 0.5f);
        float fade = Smoothstep(0.0f, 70.0f, v);
        // Widths grow with depth because one mesh cell covers fewer pixels far away; fade hides
        // the crowded rows near the horizon.
        float k = (Line(h, 0.05f + 0.004f * depth) + Line(w, 0.03f * depth + 0.02f)) * fade * 0.6f;
        return Scale(col, k);
    });
    ClearClip(c);
}

void CreditsBlock(Canvas& c, Rect r, const char* role, const std::vector<const char*>& lines) {
    TextLook roleLook = AlphaLook({1.0f, 0.85f, 0.5f}, {0.9f, 0.4f, 0.0f}, Face::SansBold, 3.0f, 1.3f);
    TextLook lineLook = AlphaLook(Pal::kWhite, {0.2f, 0.5f, 1.0f}, Face::Sans, 2.0f, 1.0f);
    // Text keeps to columns 0..340; the ending picture lies to the right.
    const int right = 336;
    float roleH = 26.0f, lineH = 20.0f;
    float total = roleH + lineH * float(lines.size());
    float top = r.Cy() - total / 2.0f;
    CellText(c, {16, int(top), right, int(top + roleH)}, role, roleLook, 20, 0.5f, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        int y = int(top + roleH + lineH * float(i));
        CellText(c, {16, y, right, y + int(lineH)}, lines[i], lineLook, 15, 0.5f, 1);
    }
}

}  // namespace

void PaintWaku(Canvas& c) {
    // The play-field walls fall at source x 21.6 and 490.4, y 19.3 and 364.7: a neon
    // rail runs along them, with a dim technical border outside; the inside stays black.
    const float cx = 256.0f, cy = 192.0f, hx = 234.4f, hy = 172.7f;
    PaintField(c, cx, cy, [=](float u, float v) {
        float d = SdBox(u, v, hx, hy, 6.0f);  // > 0 outside the walls
        Color col{0, 0, 0};
        // The rail peaks 1.5 pixels outside the wall, as a narrow core plus a wider, weaker halo.
        float rail = Line(d - 1.5f, 1.6f) + 0.35f * Line(d - 1.5f, 5.0f);
        col = Scale(Pal::kMesh, rail * 1.2f);
        col = {col.r + rail * 0.25f, col.g + rail * 0.35f, col.b + rail * 0.4f};
        if (d > 4.0f) {
            // Outside: faint diagonal hatching and tick marks every 32 pixels.
            float hatch = Line(std::fabs(std::fmod(u + v + 1000.0f, 12.0f) - 6.0f), 0.9f) * 0.12f;
            // Both are 0 on a tick. Adding 1024, a multiple of 32, keeps the fmod argument
            // positive without moving the ticks; a negative argument would give a negative
            // remainder.
            float tx = std::fabs(std::fmod(u + 1024.0f, 32.0f) - 16.0f), ty = std::fabs(std::fmod(v + 1024.0f, 32.0f) - 16.0f);
            float ticks = (std::fabs(v) > hy + 6.0f ? Line(tx, 0.8f) : 0.0f) + (std::fabs(u) > hx + 6.0f ? Line(ty, 0.8f) : 0.0f);
            float k = hatch + ticks * 0.3f * Smoothstep(4.0f, 8.0f, d);
            col = {col.r + 0.25f * k, col.g + 0.45f * k, col.b + 0.9f * k};
            // An outer rail near the image edge.
            float e = SdBox(u, v, 251.0f, 187.0f, 3.0f);
            float outer = Line(e, 1.0f) * 0.5f;
            col = {col.r + 0.2f * outer, col.g + 0.4f * outer, col.b + 0.9f * outer};
        }
        // Corner brackets, brighter.
        float ax = std::fabs(u) - hx, ay = std::fabs(v) - hy;
        if (ax > -28.0f && ay > -28.0f && d > -6.0f) {
            float br = std::min(SdBox(ax + 14.0f, ay - 6.0f, 14.0f, 1.2f), SdBox(ax - 6.0f, ay + 14.0f, 1.2f, 14.0f));
            float k = Line(std::max(br, 0.0f), 1.2f);
            col = {col.r + 0.9f * k, col.g + 0.6f * k, col.b + 0.3f * k};
        }
        return col;
    });
}

void PaintStaticBg(Canvas& c) {
    // The mesh at rest on the play field (16..624 by 16..464, a node every 32/3 pixels),
    // over deep blue; fully opaque.
    const float pitch = 32.0f / 3.0f;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float vx = (fx - 320.0f) / 420.0f, vy = (fy - 240.0f) / 320.0f;
            float vignette = 1.0f - 0.5f * (vx * vx + vy * vy);
            Color col{0.006f, 0.01f, 0.03f};
            // Reaches one pixel past the field so that the outermost mesh lines keep light on both
            // sides.
            bool inField = fx >= 15.0f && fx <= 625.0f && fy >= 15.0f && fy <= 465.0f;
            if (inField) {
                // Largest, half a pitch, on a mesh line, hence the subtraction that follows: fx =
                // 16.5 gives 4.83 here and a dx of 0.5. The field is exactly 57 by 42 cells, so
                // lines land on all four borders.
                float gx = std::fabs(std::fmod(fx - 16.0f + 100.0f * pitch, pitch) - pitch / 2.0f);
                float gy = std::fabs(std::fmod(fy - 16.0f + 100.0f * pitch, pitch) - pitch / 2.0f);
                float dx = pitch / 2.0f - gx, dy = pitch / 2.0f - gy;  // distance to the nearest line
                float k = Line(dx, 0.7f) + 0.3f * Line(dx, 2.2f) + Line(dy, 0.7f) + 0.3f * Line(dy, 2.2f);
                k *= 0.32f * vignette;
                col = {col.r + Pal::kMesh.r * k, col.g + Pal::kMesh.g * k, col.b + Pal::kMesh.b * k};
            }
            // Measures to four endless lines; the test below ends them, so they run up to 6 pixels
            // past the corners.
            float wall = std::min({std::fabs(fx - 16.0f), std::fabs(fx - 624.0f), std::fabs(fy - 16.0f),
                                   std::fabs(fy - 464.0f)});
            bool nearField = fx > 10.0f && fx < 630.0f && fy > 10.0f && fy < 470.0f;
            if (nearField) {
                float k = Line(wall, 1.2f) * 0.7f;
                col = {col.r + 0.3f * k, col.g + 0.55f * k, col.b + 1.0f * k};
            }
            FillRect(c, {x, y, x + 1, y + 1}, {std::min(col.r, 1.0f), std::min(col.g, 1.0f), std::min(col.b, 1.0f)},
                     1.0f);
        }
}

void PaintZulogo(Canvas& c) {
    // Opaque black: the logo fades in and out over a black screen.
    FillRect(c, {0, 0, 512, 512}, {0, 0, 0}, 1.0f);
    // Light is gathered apart and added to the colours afterwards, leaving the alpha of the base
    // alone. Both canvases must have the same size, because one index walks through both.
    Canvas light = MakeCanvas(512, 512);
    SetClip(light, {0, 0, 512, 512});
    PaintGlow(light, 256.0f, 220.0f, 70.0f, {0.1f, 0.25f, 0.7f}, 0.5f);
    PaintNeon(light, 256.0f, 220.0f, [](float x, float y) { return std::fabs(SdPolygon(x, y, RegularPolygon(6, 70.0f, 0.5236f))) - 2.0f; },
              NeonFor(Pal::kMesh, 1.5f, 0.0f));
    PaintNeon(light, 256.0f, 220.0f, [](float x, float y) { return std::fabs(SdPolygon(x, y, RegularPolygon(6, 56.0f, 0.5236f))) - 0.5f; },
              NeonFor({0.2f, 0.35f, 0.8f}, 1.0f, 0.0f));
    ClearClip(light);
    SetClip(light, {150, 120, 362, 320});
    // The creature trails to the left of its head, so the head is placed right of centre to
    // balance the body around column 256.
    Creature(light, 282.0f, 220.0f, 1.9f, 0.0f);
    ClearClip(light);
    for (size_t i = 0; i < c.p.size(); i += 4)
        for (int k = 0; k < 3; ++k) c.p[i + k] = std::min(1.0f, c.p[i + k] + light.p[i + k]);
    CellText(c, {96, 320, 416, 372}, "THE VESPRA TEAM",
             AlphaLook(Pal::kWhite, {0.2f, 0.5f, 1.0f}, Face::SansBold, 5.0f, 1.2f), 0, 0.5f, 6);
    CellText(c, {156, 376, 356, 400}, "PRESENTS", AlphaLook({0.6f, 0.75f, 1.0f}, {0.1f, 0.3f, 0.8f}, Face::Sans, 2.0f, 0.8f), 0,
             0.5f, 4);
    // Transparent letters would show the screen behind: keep every pixel opaque.
    for (size_t i = 3; i < c.p.size(); i += 4) c.p[i] = 1.0f;
}

void PaintEnding1(Canvas& c) {
    // 1: the creature gliding over the mesh towards the horizon.
    Rect a{0, 0, 256, 256};
    Stars(c, {0, 0, 256, 110}, 60, 11u);
    PerspectiveGrid(c, a, 110.0f, Pal::kMesh, 0.0f);
    // PerspectiveGrid has cleared the clip; without this the creature's glow could reach the
    // neighbouring pictures.
    SetClip(c, a);
    Creature(c, 150.0f, 175.0f, 2.0f, -0.45f);
    ClearClip(c);
    // 2: a boss breaking apart in a ring of sparks.
    Rect b{256, 0, 512, 256};
    SetClip(c, b);
    PaintGlow(c, b.Cx(), b.Cy(), 40.0f, {1.0f, 0.3f, 0.2f}, 0.5f);
    PaintNeon(c, b.Cx(), b.Cy(), [](float x, float y) { return std::fabs(SdCircle(x, y, 70.0f)) - 1.0f; },
              NeonFor({1.0f, 0.5f, 0.3f}, 1.5f, 0.0f));
    PaintNeon(c, b.Cx(), b.Cy(), [](float x, float y) { return std::fabs(SdCircle(x, y, 100.0f)) - 0.5f; },
              NeonFor({0.6f, 0.3f, 1.0f}, 1.0f, 0.0f));
    Lcg rng{23u};
    for (int i = 0; i < 90; ++i) {
        // A spark starts less than 110 pixels from the centre and is under 14 long, so its tip
        // stays within 124 of the 128 available.
        float ang = rng.Next() * 2 * kPi, r0 = 20.0f + rng.Next() * 90.0f, len = 4.0f + rng.Next() * 10.0f;
        float x = b.Cx() + std::cos(ang) * r0, y = b.Cy() + std::sin(ang) * r0;
        PaintNeon(c, x, y,
                  [=](float u, float v) { return SdSegment(u, v, 0, 0, std::cos(ang) * len, std::sin(ang) * len, 0.6f); },
                  NeonFor(i % 3 == 0 ? Color{1.0f, 0.9f, 0.5f} : Color{1.0f, 0.4f, 0.3f}, 0.8f, 0.5f));
    }
    PaintGlow(c, b.Cx(), b.Cy(), 10.0f, Pal::kWhite, 1.0f);
    ClearClip(c);
    // 3: the mesh rippling under a field of stars.
    Rect d{0, 256, 256, 512};
    Stars(c, d, 120, 37u);
    SetClip(c, d);
    PaintField(c, d.Cx(), d.Cy(), [](float u, float v) {
        float k = 0.0f;
        // Thirteen waves, 18 pixels apart and each shifted in phase; their weight falls from 1 in
        // the middle to 1/7 at the outermost.
        for (int i = -6; i <= 6; ++i) {
            float y0 = float(i) * 18.0f + 14.0f * std::sin(u * 0.035f + float(i) * 0.5f);
            k += Line(v - y0, 1.0f) * (1.0f - std::fabs(float(i)) / 7.0f);
        }
        float fade = 1.0f - Smoothstep(90.0f, 124.0f, std::fabs(u));
        return Scale(Mix(Pal::kMesh, {0.5f, 0.3f, 1.0f}, 0.5f + 0.5f * std::sin(u * 0.02f)), k * 0.6f * fade);
    });
    ClearClip(c);
    // 4: a city at night, windows lit.
    Rect e{256, 256, 512, 512};
    Stars(c, {256, 256, 512, 380}, 50, 51u);
    SetClip(c, e);
    Lcg city{77u};
    float x = 262.0f;
    while (x < 506.0f) {
        float w = 14.0f + city.Next() * 22.0f, h = 40.0f + city.Next() * 110.0f;
        // Cuts the last building at column 506: one starting at 490 with a width of 30 becomes 16
        // wide.
        float bx = x, bw = std::min(w, 506.0f - x);
        float top = 500.0f - h;
        Color col = city.Next() < 0.5f ? Color{0.3f, 0.6f, 1.0f} : Color{1.0f, 0.45f, 0.8f};
        PaintNeon(c, bx + bw / 2, top + h / 2, [=](float u, float v) { return SdBox(u, v, bw / 2 - 1.0f, h / 2); },
                  NeonFor(col, 0.7f, 0.05f));
        // Each window position draws a number from the same generator as the buildings, so
        // changing this spacing also changes every later building.
        for (float wy = top + 8.0f; wy < 494.0f; wy += 9.0f)
            for (float wx = bx + 4.0f; wx < bx + bw - 3.0f; wx += 6.0f)
                if (city.Next() < 0.45f) PaintGlow(c, wx, wy, 1.1f, {1.0f, 0.85f, 0.5f}, 0.7f);
        // Advances by the uncut width, at least 17 pixels with the gap, so the loop is sure to
        // end.
        x += w + 3.0f;
    }
    PaintField(c, e.Cx(), 500.0f, [](float, float v) { return Scale({1.0f, 0.4f, 0.6f}, 0.5f * Line(v, 2.0f)); });
    ClearClip(c);
}

void PaintEnding2(Canvas& c) {
    // The last picture: dawn over the mesh, the creature flying into it.
    Rect a{256, 256, 512, 512};
    Stars(c, {256, 256, 512, 360}, 40, 91u);
    SetClip(c, a);
    PaintGlow(c, a.Cx(), 400.0f, 60.0f, {1.0f, 0.55f, 0.25f}, 0.6f);
    // The maximum intersects the disc with the half-plane above its centre, leaving a half sun
    // that rests on the horizon at row 400, where the mesh begins.
    PaintNeon(c, a.Cx(), 400.0f, [](float x, float y) { return std::max(SdCircle(x, y, 34.0f), y); },
              NeonFor({1.0f, 0.75f, 0.35f}, 1.2f, 0.6f));
    ClearClip(c);
    PerspectiveGrid(c, {256, 400, 512, 512}, 400.0f, {0.5f, 0.4f, 1.0f}, 0.0f);
    // The clip is set again because PerspectiveGrid cleared it.
    SetClip(c, a);
    Creature(c, 330.0f, 330.0f, 1.2f, -0.5f);
    ClearClip(c);
    // The closing pair: the upper half fades, the lower half stays until the title.
    TextLook big = AlphaLook(Pal::kWhite, {0.25f, 0.55f, 1.0f}, Face::SansBold, 5.0f, 1.4f);
    CellText(c, {0, 276, 256, 320}, "THANK YOU", big, 0, 0.5f, 6);
    CellText(c, {0, 320, 256, 364}, "FOR PLAYING", big, 0, 0.5f, 6);
    TextLook title = AlphaLook(Pal::kWhite, {1.0f, 0.55f, 0.1f}, Face::SansBold, 6.0f, 1.5f);
    title.scaleX = 1.15f;
    CellText(c, {0, 392, 256, 462}, "VESPRA", title, 0, 0.5f, 6);
    CellText(c, {0, 462, 256, 496}, "THE END", AlphaLook({0.8f, 0.9f, 1.0f}, {0.1f, 0.3f, 0.9f}, Face::Sans, 3.0f, 1.0f), 0,
             0.5f, 6);
}

void PaintCredits(Canvas& c) {
    CellText(c, {25, 6, 233, 48}, "CREDITS", AlphaLook(Pal::kWhite, {0.25f, 0.55f, 1.0f}, Face::SansBold, 4.0f, 1.5f), 0,
             0.5f, 4);
    CreditsBlock(c, {0, 60, 512, 150}, "GAME DESIGN AND PROGRAM", {"the VESPRA team"});
    CreditsBlock(c, {0, 179, 512, 282}, "GRAPHICS", {"the VESPRA team", "every picture painted by code"});
    CreditsBlock(c, {0, 288, 512, 402}, "SOUND EFFECTS", {"the VESPRA team", "synthesised from scratch"});
    CreditsBlock(c, {0, 422, 512, 665}, "MUSIC",
                 {"LET ME SPACE", "BLACK OUT", "REST ROOM", "LOST SPACE", "PRODUCT LINE", "LOGIC", "CITY",
                  "composed by the VESPRA team"});
    CreditsBlock(c, {0, 674, 512, 917}, "BUILT WITH",
                 {"SDL, SDL_image, SDL_ttf", "Ogg Vorbis", "Liberation fonts", "GoogleTest", "Debian", "",
                  "and thank you for playing"});
}

void PaintIcon(Canvas& c) {
    // A dark rounded tile with the creature's head in gold.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = SdBox(x + 0.5f - 32.0f, y + 0.5f - 32.0f, 31.0f, 31.0f, 10.0f);
            // One pixel of soft edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            float rim = Line(d + 1.5f, 1.2f);
            Color col{0.02f + 0.2f * rim, 0.03f + 0.35f * rim, 0.08f + 0.8f * rim};
            Over(c, x, y, col, a);
        }
    Canvas light = MakeCanvas(64, 64);
    SetClip(light, {4, 4, 60, 60});
    Neon body = NeonFor(Pal::kPlayer, 1.5f, 0.4f);
    body.fill = Pal::kPlayerFill;
    PaintNeon(light, 30.0f, 32.0f,
              [](float x, float y) {
                  x /= 1.7f;
                  y /= 1.7f;
                  // Subtracting 1 grows the outline by one unit and rounds its corners; the factor
                  // 1.7 turns the distance back into pixels.
                  return (SdPolygon(x, y, {12.5f, 0.0f, -7.0f, -10.0f, -3.5f, 0.0f, -7.0f, 10.0f}) - 1.0f) * 1.7f;
              },
              body);
    PaintGlow(light, 34.0f, 26.0f, 2.0f, {0.6f, 1.0f, 1.0f}, 1.0f);
    PaintGlow(light, 34.0f, 38.0f, 2.0f, {0.6f, 1.0f, 1.0f}, 1.0f);
    // Scales the light by the tile's alpha and caps each colour at that alpha, so nothing shows in
    // the transparent corners. With alpha 0.5, colour 0.1 and light 1.0, the sum 0.6 is cut to
    // 0.5.
    for (size_t i = 0; i < c.p.size(); i += 4)
        for (int k = 0; k < 3; ++k) c.p[i + k] = std::min(c.p[i + 3], c.p[i + k] + light.p[i + k] * c.p[i + 3]);
}
