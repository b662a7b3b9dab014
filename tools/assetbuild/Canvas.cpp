// Canvas painting: every shape is evaluated per pixel at the pixel centre, so a
// picture is a pure function of its parameters (no state, no randomness).
#include "Canvas.h"

#include <algorithm>
#include <cmath>

// Paints into a float buffer and turns it into 8-bit pixels at the end. MakeCanvas comes first,
// since it sizes the buffer and opens the clip that painting is held to. PaintNeon and PaintGlow
// only supply a light function; PaintField walks the clip, fades the result near the border and
// adds it through AddLight. PaintNeon gets its shape as a distance function, for which the Sd
// functions are the building blocks.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Canvas MakeCanvas(int w, int h) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.p.assign(size_t(w) * h * 4, 0.0f);
    c.clip = {0, 0, w, h};
    return c;
}

void SetClip(Canvas& c, Rect r) {
    // Cutting r to the canvas keeps the buffer writes in range, because the painters test only the
    // clip. A rectangle wholly outside ends up with x0 >= x1 or y0 >= y1 and paints nothing.
    c.clip = {std::max(0, r.x0), std::max(0, r.y0), std::min(c.w, r.x1), std::min(c.h, r.y1)};
}
void ClearClip(Canvas& c) { c.clip = {0, 0, c.w, c.h}; }

static bool Inside(const Canvas& c, int x, int y) {
    return x >= c.clip.x0 && x < c.clip.x1 && y >= c.clip.y0 && y < c.clip.y1;
}

void AddLight(Canvas& c, int x, int y, Color col, float k) {
    if (!Inside(c, x, y) || k <= 0.0f) return;
    float* q = &c.p[(size_t(y) * c.w + x) * 4];
    q[0] += col.r * k;
    q[1] += col.g * k;
    q[2] += col.b * k;
    q[3] = 1.0f;
}

void Over(Canvas& c, int x, int y, Color col, float a) {
    if (!Inside(c, x, y) || a <= 0.0f) return;
    // Above 1 the factor 1 - a would turn negative and subtract the old pixel.
    a = std::min(a, 1.0f);
    float* q = &c.p[(size_t(y) * c.w + x) * 4];
    q[0] = col.r * a + q[0] * (1.0f - a);
    q[1] = col.g * a + q[1] * (1.0f - a);
    q[2] = col.b * a + q[2] * (1.0f - a);
    // Coverage builds up without passing 1: 0.5 over 0.5 gives 0.75.
    q[3] = a + q[3] * (1.0f - a);
}

void FillRect(Canvas& c, Rect r, Color col, float a) {
    for (int y = std::max(r.y0, c.clip.y0); y < std::min(r.y1, c.clip.y1); ++y)
        for (int x = std::max(r.x0, c.clip.x0); x < std::min(r.x1, c.clip.x1); ++x) {
            float* q = &c.p[(size_t(y) * c.w + x) * 4];
            // Stored premultiplied, as ToRgba8 divides by alpha again.
            q[0] = col.r * a;
            q[1] = col.g * a;
            q[2] = col.b * a;
            q[3] = a;
        }
}

void ClearRect(Canvas& c, Rect r) {
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, c.h); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, c.w); ++x)
            for (int k = 0; k < 4; ++k) c.p[(size_t(y) * c.w + x) * 4 + k] = 0.0f;
}

float Smoothstep(float e0, float e1, float x) {
    // The edges must differ, or this divides by zero.
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fades light to nothing over the last pixels inside the clip (one pixel stays empty).
static float EdgeFade(const Canvas& c, int x, int y) {
    // Distance to the nearest clip edge, 0 on the border pixel. Distances 0, 1, 2, 3 and 4 give
    // fades of 0, 0.07, 0.5, 0.93 and 1.
    int d = std::min({x - c.clip.x0, c.clip.x1 - 1 - x, y - c.clip.y0, c.clip.y1 - 1 - y});
    return Smoothstep(0.5f, 3.5f, float(d));
}

void PaintField(Canvas& c, float cx, float cy, const std::function<Color(float, float)>& f) {
    for (int y = c.clip.y0; y < c.clip.y1; ++y)
        for (int x = c.clip.x0; x < c.clip.x1; ++x) {
            float fade = EdgeFade(c, x, y);
            if (fade <= 0.0f) continue;
            Color col = f(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            float m = std::max({col.r, col.g, col.b});
            // Under half an 8-bit step, so it would round to black. Skipping it also keeps the
            // pixel transparent, since AddLight would set its alpha to 1.
            if (m < 1.0f / 512.0f) continue;
            AddLight(c, x, y, col, fade);
        }
}

void PaintNeon(Canvas& c, float cx, float cy, const Sdf& sdf, const Neon& n) {
    PaintField(c, cx, cy, [&](float u, float v) {
        float d = sdf(u, v);
        // A one-pixel ramp across the edge: 1 at d = -0.5, 0.5 at d = 0, 0 at d = 0.5.
        float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
        float rim = std::exp(-(d / n.rimWidth) * (d / n.rimWidth));
        float halo = d > 0.0f ? n.glow * std::exp(-d / n.glowRadius) : 0.0f;
        Color col = Scale(n.fill, n.fillLevel * inside);
        col = {col.r + n.rim.r * (rim + halo), col.g + n.rim.g * (rim + halo), col.b + n.rim.b * (rim + halo)};
        // Cubing narrows the white to the middle of the line: one rimWidth away rim is 0.37, but
        // its cube only 0.05.
        float w = n.core * rim * rim * rim;
        return Color{col.r + w, col.g + w, col.b + w};
    });
}

void PaintGlow(Canvas& c, float cx, float cy, float radius, Color col, float k, float power) {
    PaintField(c, cx, cy, [&](float u, float v) {
        float d = std::sqrt(u * u + v * v) / radius;
        return Scale(col, k * std::exp(-std::pow(d, power)));
    });
}

float SdCircle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }

float SdBox(float x, float y, float hx, float hy, float round) {
    // The inner box shrinks by round, so hx and hy remain the outer half-sizes. With hx = 10 and
    // round = 3, the point (10, 0) gives 3 - 3 = 0.
    float qx = std::fabs(x) - hx + round, qy = std::fabs(y) - hy + round;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A segment of zero length becomes a circle of radius r around its start.
    float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - r;
}

float SdPolygon(float x, float y, const std::vector<float>& xy) {
    size_t n = xy.size() / 2;
    float d = (x - xy[0]) * (x - xy[0]) + (y - xy[1]) * (y - xy[1]);
    float s = 1.0f;
    // j trails i and starts at the last vertex, which brings in the closing edge. xy needs at
    // least one point, and neighbouring points must differ because the edge length is a divisor.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float vix = xy[2 * i], viy = xy[2 * i + 1], vjx = xy[2 * j], vjy = xy[2 * j + 1];
        float ex = vjx - vix, ey = vjy - viy, wx = x - vix, wy = y - viy;
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= viy, c2 = y < vjy, c3 = ex * wy > ey * wx;
        // Flips the sign for each edge crossed on one side of the point; an odd count means
        // inside. Testing all true and all false covers rising and falling edges, so either
        // winding works.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdEllipse(float x, float y, float a, float b) {
    // k is 1 on the outline. The result is an estimate that runs short along the longer axis: with
    // a = 10 and b = 5, the point (20, 0) gives 5, not 10.
    float k = std::sqrt((x / a) * (x / a) + (y / b) * (y / b));
    return (k - 1.0f) * std::min(a, b);
}

void Rotate(float& x, float& y, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Both results are taken before x and y are overwritten, as each needs both old values.
    float nx = c * x - s * y, ny = s * x + c * y;
    x = nx;
    y = ny;
}

std::vector<float> RegularPolygon(int n, float r, float phase) {
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) {
        float a = phase + 6.2831853f * float(i) / float(n);
        xy.push_back(r * std::cos(a));
        xy.push_back(r * std::sin(a));
    }
    return xy;
}

std::vector<uint8_t> ToRgba8(const Canvas& c) {
    std::vector<uint8_t> out(size_t(c.w) * c.h * 4);
    for (size_t i = 0; i < size_t(c.w) * c.h; ++i) {
        const float* q = &c.p[i * 4];
        float a = std::clamp(q[3], 0.0f, 1.0f);
        uint8_t a8 = uint8_t(std::lround(a * 255.0f));
        // Leaves before the division by a, which may be zero here.
        if (a8 == 0) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
            continue;
        }
        float v[3] = {q[0] / a, q[1] / a, q[2] / a};
        // Light brighter than a channel can hold spills into the others, so hot
        // cores turn white instead of flattening into a pure hue.
        float over = std::max({v[0], v[1], v[2]}) - 1.0f;
        // Example: (2, 0.5, 0) has over = 1, becomes (2.6, 1.1, 0.6) and is clamped to (1, 1,
        // 0.6).
        for (int k = 0; k < 3; ++k) {
            if (over > 0.0f) v[k] += over * 0.6f;
            out[i * 4 + k] = uint8_t(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
        }
        out[i * 4 + 3] = a8;
    }
    return out;
}
