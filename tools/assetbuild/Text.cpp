// Text rendering: SDL_ttf gives an anti-aliased coverage mask; the glow is a blurred
// copy of it. Fonts are found through fontconfig, falling back to Debian's paths.
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace {

// Turns strings into glowing letters on a canvas. InitText must succeed first, since it fills the
// font paths that Font opens from; opened fonts are then shared by all calls until QuitText.
// Painting runs from Render, which makes a coverage mask and its ink box, through StretchX to
// Composite, which blurs a copy for the halo and blends both. Sizes are found by trial from large
// to small: FitSize measures ink, while Paragraph wraps words at each size and paints at the first
// that fits.
struct FaceFile {
    const char* family;
    const char* style;
    const char* fallback;
};
// Indexed by int(Face), so the order must match the enum; facePaths and the loop in InitText rely
// on the same count of four.
const FaceFile kFaces[] = {
    {"Liberation Sans", "Regular", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"Liberation Sans", "Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"Liberation Serif", "Bold", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf"},
    {"Liberation Mono", "Bold", "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"},
};
std::string facePaths[4];
// Keyed by face and pixel size. The size searches ask for the same fonts again and again, so each
// is opened once and owned here.
std::map<std::pair<int, int>, TTF_Font*> fonts;

std::string FindFont(const FaceFile& f) {
    std::string found;
    FcPattern* pat = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, f.family, FC_STYLE, FcTypeString, f.style,
                                    (char*)nullptr);
    if (pat) {
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // Fontconfig answers with its nearest font even when the family isn't installed, so the
        // family name is compared before the file is accepted; otherwise the fixed path is used.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string((const char*)family) == f.family)
            found = (const char*)file;
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    if (found.empty()) found = f.fallback;
    return found;
}

// Never returns null: a font that can't be opened ends the program with a message.
TTF_Font* Font(Face face, int size) {
    auto key = std::make_pair(int(face), size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(facePaths[int(face)].c_str(), size);
    if (!font) {
        std::fprintf(stderr, "assetbuild: cannot open font %s: %s\n", facePaths[int(face)].c_str(), TTF_GetError());
        std::exit(1);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts[key] = font;
    return font;
}

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;  // ink box
};

Mask Render(Face face, int size, const std::string& text) {
    Mask m;
    // Empty text, like a failed rendering below, gives a mask of size 0 by 0, which the later
    // steps turn into no pixels.
    if (text.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(Font(face, size), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    m.w = conv->w;
    m.h = conv->h;
    m.a.resize(size_t(m.w) * m.h);
    // The box starts inside out, with its left and top at the far edges and its right and bottom
    // at 0, so the first ink pixel sets all four sides.
    m.ix0 = m.w;
    m.iy0 = m.h;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // RGBA32 fixes the byte order in memory, so alpha is the fourth byte on any platform.
            // Rows are stepped by pitch, which may be wider than the pixels.
            uint8_t a = static_cast<uint8_t*>(conv->pixels)[y * conv->pitch + x * 4 + 3];
            m.a[size_t(y) * m.w + x] = a / 255.0f;
            // Faint edge pixels, up to 24 of 255, stay in the mask but don't widen the ink box, so
            // alignment follows the visible letter shapes.
            if (a > 24) {
                m.ix0 = std::min(m.ix0, x);
                m.iy0 = std::min(m.iy0, y);
                m.ix1 = std::max(m.ix1, x + 1);
                m.iy1 = std::max(m.iy1, y + 1);
            }
        }
    SDL_FreeSurface(conv);
    // No ink at all, for instance only spaces: the box collapses to zero instead of staying inside
    // out.
    if (m.ix1 <= m.ix0) m.ix0 = m.iy0 = m.ix1 = m.iy1 = 0;
    return m;
}

// Stretches the mask horizontally by scaleX (linear interpolation).
Mask StretchX(const Mask& m, float scaleX) {
    if (scaleX == 1.0f) return m;
    Mask o;
    o.w = std::max(1, int(std::lround(m.w * scaleX)));
    o.h = m.h;
    o.a.resize(size_t(o.w) * o.h);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            // Maps pixel centres back to the source. With scaleX 2, x=0 gives -0.25, which blends
            // a quarter of the empty outside with three quarters of source pixel 0.
            float sx = (x + 0.5f) / scaleX - 0.5f;
            int x0 = int(std::floor(sx));
            float t = sx - x0;
            auto at = [&](int xx) { return xx < 0 || xx >= m.w ? 0.0f : m.a[size_t(y) * m.w + xx]; };
            o.a[size_t(y) * o.w + x] = at(x0) * (1 - t) + at(x0 + 1) * t;
        }
    // Rounded outwards so that no stretched ink falls outside the box.
    o.ix0 = int(std::floor(m.ix0 * scaleX));
    o.ix1 = int(std::ceil(m.ix1 * scaleX));
    o.iy0 = m.iy0;
    o.iy1 = m.iy1;
    return o;
}

// Thickens the ink by b pixels on every side (a round pen, its edge anti-aliased);
// the mask grows by ceil(b) on every side.
Mask Bolden(const Mask& m, float b) {
    if (b <= 0.0f) return m;
    const int pad = int(std::ceil(b));
    Mask o;
    o.w = m.w + 2 * pad;
    o.h = m.h + 2 * pad;
    o.a.assign(size_t(o.w) * o.h, 0.0f);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            float most = 0.0f;
            for (int dy = -pad; dy <= pad; ++dy)
                for (int dx = -pad; dx <= pad; ++dx) {
                    const int mx = x - pad + dx, my = y - pad + dy;
                    if (mx < 0 || mx >= m.w || my < 0 || my >= m.h) continue;
                    const float reach = std::clamp(b + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    most = std::max(most, m.a[size_t(my) * m.w + mx] * reach);
                }
            o.a[size_t(y) * o.w + x] = most;
        }
    // The ink box moves by pad and widens by pad on each side.
    o.ix0 = m.ix0;
    o.iy0 = m.iy0;
    o.ix1 = m.ix1 + 2 * pad;
    o.iy1 = m.iy1 + 2 * pad;
    return o;
}

// Three box blurs of radius r approximate a Gaussian; the result is padded by 3r.
std::vector<float> Blur(const Mask& m, int r, int& pw, int& ph) {
    // Each pass spreads the ink by r pixels, so three passes need 3r of room on every side.
    int pad = 3 * r;
    pw = m.w + 2 * pad;
    ph = m.h + 2 * pad;
    std::vector<float> a(size_t(pw) * ph, 0.0f), t(a.size());
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) a[size_t(y + pad) * pw + x + pad] = m.a[size_t(y) * m.w + x];
    // Without a radius the result is a plain copy of the mask with no padding.
    if (r <= 0) return a;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < ph; ++y) {
            float sum = 0;
            // A running sum over 2r+1 pixels: moving one step adds the pixel entering and drops
            // the one leaving, so the cost doesn't grow with r. Pixels beyond the edge count as 0.
            for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < pw) ? a[size_t(y) * pw + x] : 0.0f;
            for (int x = 0; x < pw; ++x) {
                t[size_t(y) * pw + x] = sum / float(2 * r + 1);
                int add = x + r + 1, sub = x - r;
                if (add < pw) sum += a[size_t(y) * pw + add];
                if (sub >= 0) sum -= a[size_t(y) * pw + sub];
            }
        }
        // The vertical half reads t and writes back to a, leaving a ready for the next pass.
        for (int x = 0; x < pw; ++x) {
            float sum = 0;
            for (int y = -r; y <= r; ++y) sum += (y >= 0 && y < ph) ? t[size_t(y) * pw + x] : 0.0f;
            for (int y = 0; y < ph; ++y) {
                a[size_t(y) * pw + x] = sum / float(2 * r + 1);
                int add = y + r + 1, sub = y - r;
                if (add < ph) sum += t[size_t(add) * pw + x];
                if (sub >= 0) sum -= t[size_t(sub) * pw + x];
            }
        }
    }
    return a;
}

// Declared early because PaintParagraph and FitParagraph call it ahead of its definition.
int Paragraph(Canvas* c, Rect r, const std::string& text, const TextLook& look, int maxSize, int margin);

// Paints mask m with its top-left at (ox, oy).
void Composite(Canvas& c, const Mask& m, const TextLook& look, int ox, int oy) {
    // The box radius is half the look's radius, rounded: 3.0 gives r=2 and a padding of 6.
    int r = int(std::lround(look.glowRadius / 2.0f));
    int pw, ph;
    std::vector<float> glow = Blur(m, r, pw, ph);
    int pad = 3 * r;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            int mx = x - pad, my = y - pad;
            // The loop covers the padded area, so letters have no coverage in the border, where
            // only the halo shows.
            float cov = (mx >= 0 && mx < m.w && my >= 0 && my < m.h) ? m.a[size_t(my) * m.w + mx] : 0.0f;
            float g = std::min(1.0f, glow[size_t(y) * pw + x] * look.glowStrength);
            int px = ox + mx, py = oy + my;
            if (look.additive) {
                Color col = {look.color.r * cov + look.glow.r * g, look.color.g * cov + look.glow.g * g,
                             look.color.b * cov + look.glow.b * g};
                // Skips light weaker than half an 8-bit step.
                if (std::max({col.r, col.g, col.b}) > 1.0f / 512.0f) AddLight(c, px, py, col, 1.0f);
            } else {
                // Halo first, so that the letters lie on top of it.
                Over(c, px, py, look.glow, g);
                Over(c, px, py, look.color, cov);
            }
        }
}

}  // namespace

bool InitText() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetbuild: TTF_Init failed: %s\n", TTF_GetError());
        return false;
    }
    FcInit();
    for (int i = 0; i < 4; ++i) {
        facePaths[i] = FindFont(kFaces[i]);
        // Opening each file here reports a missing font before any painting starts; the fallback
        // path in particular hasn't been checked until now.
        FILE* f = std::fopen(facePaths[i].c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "assetbuild: font %s %s not found (install fonts-liberation2)\n", kFaces[i].family,
                         kFaces[i].style);
            return false;
        }
        std::fclose(f);
    }
    return true;
}

void QuitText() {
    // Fonts must be closed before TTF_Quit shuts the library down, and the map is emptied so that
    // no closed pointer can be reused.
    for (auto& f : fonts) TTF_CloseFont(f.second);
    fonts.clear();
    TTF_Quit();
}

// Measures by rendering the text in full, so the result is the visible ink, not the font's advance
// width.
void InkSize(Face face, int size, const std::string& text, int& w, int& h) {
    Mask m = Render(face, size, text);
    w = m.ix1 - m.ix0;
    h = m.iy1 - m.iy0;
}

int FitSize(Face face, const std::vector<std::string>& texts, float w, float h, float scaleX) {
    // One text that is too large rules the size out for all, so the texts share a size. An empty
    // list returns 96.
    for (int size = 96; size > 5; --size) {
        bool fits = true;
        for (const std::string& t : texts) {
            int iw, ih;
            InkSize(face, size, t, iw, ih);
            if (iw * scaleX > w || ih > h) {
                fits = false;
                break;
            }
        }
        if (fits) return size;
    }
    // Also reached when even size 6 doesn't fit, so the text may then overflow.
    return 6;
}

void PaintText(Canvas& c, const std::string& text, const TextLook& look, int size, float x, float cy, float ax) {
    Mask m = Bolden(StretchX(Render(look.face, size, text), look.scaleX), look.bolden);
    float inkW = float(m.ix1 - m.ix0), inkH = float(m.iy1 - m.iy0);
    int ox = int(std::lround(x - ax * inkW)) - m.ix0;
    int oy = int(std::lround(cy - 0.5f * inkH)) - m.iy0;
    Composite(c, m, look, ox, oy);
}

int PaintParagraph(Canvas& c, Rect r, const std::string& text, const TextLook& look, int maxSize, int margin) {
    return Paragraph(&c, r, text, look, maxSize, margin);
}

int FitParagraph(Rect r, const std::string& text, const TextLook& look, int maxSize, int margin) {
    // Without a canvas, Paragraph does the same layout and stops before painting, so both calls
    // agree on the size.
    return Paragraph(nullptr, r, text, look, maxSize, margin);
}

namespace {

int Paragraph(Canvas* c, Rect r, const std::string& text, const TextLook& look, int maxSize, int margin) {
    float availW = float(r.W() - 2 * margin), availH = float(r.H() - 2 * margin);
    // Each size wraps the text afresh, because the line breaks depend on it. If no size down to 6
    // fits, nothing is painted and the result is 0.
    for (int size = maxSize; size > 5; --size) {
        TTF_Font* font = Font(look.face, size);
        std::vector<std::string> lines;
        std::string line, word;
        bool fits = true;
        auto width = [&](const std::string& s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
            return float(w) * look.scaleX;
        };
        // Adds the pending word to the line if both fit, otherwise starts a new line with it. A
        // single word wider than the box rejects this size, since words are never split.
        auto flushWord = [&]() {
            if (word.empty()) return;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (width(candidate) <= availW) {
                line = candidate;
            } else {
                if (!line.empty()) lines.push_back(line);
                line = word;
                if (width(line) > availW) fits = false;
            }
            word.clear();
        };
        // The added line break flushes the last word and line. Repeated spaces collapse, because
        // flushing an empty word does nothing, but an empty line is kept as vertical space.
        for (char ch : text + "\n") {
            if (ch == ' ') {
                flushWord();
            } else if (ch == '\n') {
                flushWord();
                lines.push_back(line);
                line.clear();
            } else {
                word.push_back(ch);
            }
        }
        int skip = TTF_FontLineSkip(font);
        // SDL_ttf gives the descent as a negative number, so it is turned positive here.
        int ascent = TTF_FontAscent(font), descent = -TTF_FontDescent(font);
        // Lines stack at the font's own line distance, trimmed to the letters' height.
        int pitch = std::min(skip, ascent + descent);
        // Only the gaps between lines use the pitch. Three lines at pitch 20 with ascent 16 and
        // descent 4 need 2 * 20 + 20 = 60 pixels.
        float total = float(pitch * int(lines.size() - 1) + ascent + descent);
        if (!fits || total > availH) continue;
        if (!c) return size;
        // Top aligned: every description starts at the same place on screen.
        float top = float(r.y0 + margin);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Empty lines paint nothing but still count in i, which keeps their gap.
            if (lines[i].empty()) continue;
            Mask m = StretchX(Render(look.face, size, lines[i]), look.scaleX);
            int ox = r.x0 + margin;
            int oy = int(std::lround(top + float(pitch * int(i))));
            Composite(*c, m, look, ox, oy);
        }
        return size;
    }
    return 0;
}

}  // namespace
