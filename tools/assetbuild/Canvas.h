// Float RGBA canvas for painting the game's pictures: premultiplied colour, a clip
// rectangle, signed-distance shapes painted as neon (rim, fill, halo), soft glows,
// and export to 8-bit straight-alpha RGBA.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Rect {
    int x0, y0, x1, y1;  // right and bottom exclusive
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
    float Cx() const { return 0.5f * float(x0 + x1); }
    float Cy() const { return 0.5f * float(y0 + y1); }
};

struct Color {
    float r, g, b;
};
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);

struct Canvas {
    int w = 0, h = 0;
    std::vector<float> p;  // 4 floats a pixel, premultiplied
    Rect clip{0, 0, 0, 0};
};

Canvas MakeCanvas(int w, int h);
// Limits painting to r (intersected with the canvas); ClearClip paints anywhere.
void SetClip(Canvas& c, Rect r);
void ClearClip(Canvas& c);

// Light for additive pictures: adds colour and makes the pixel opaque.
void AddLight(Canvas& c, int x, int y, Color col, float k);
// Source-over with straight colour col and coverage a.
void Over(Canvas& c, int x, int y, Color col, float a);
// Fills r with straight colour col at alpha a, replacing what was there.
void FillRect(Canvas& c, Rect r, Color col, float a);
// Makes r fully transparent (ignores the clip).
void ClearRect(Canvas& c, Rect r);

// Signed distance in pixels, negative inside, in cell-local coordinates.
using Sdf = std::function<float(float, float)>;

struct Neon {
    Color rim;            // colour of the bright edge line and the halo
    Color fill;           // colour of the interior
    float fillLevel;      // interior brightness
    float rimWidth;       // half-width of the edge line
    float glow;           // halo brightness just outside the edge
    float glowRadius;     // halo fall-off distance
    float core;           // white added on the brightest part of the edge
};

// Paints sdf centred on (cx, cy) as additive neon light, faded out towards the clip's
// border so nothing bleeds into a neighbouring cell.
void PaintNeon(Canvas& c, float cx, float cy, const Sdf& sdf, const Neon& n);
// Additive radial glow: k * exp(-(d/radius)^power).
void PaintGlow(Canvas& c, float cx, float cy, float radius, Color col, float k, float power = 2.0f);
// Arbitrary additive field: f returns the light at a cell-local point.
void PaintField(Canvas& c, float cx, float cy, const std::function<Color(float, float)>& f);

// Shapes.
float SdCircle(float x, float y, float r);
float SdBox(float x, float y, float hx, float hy, float round = 0.0f);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
float SdPolygon(float x, float y, const std::vector<float>& xy);
float SdEllipse(float x, float y, float a, float b);
void Rotate(float& x, float& y, float angle);
std::vector<float> RegularPolygon(int n, float r, float phase);
float Smoothstep(float e0, float e1, float x);

// 8-bit RGBA, straight alpha, row-major.
std::vector<uint8_t> ToRgba8(const Canvas& c);
