// Textures from the image archive and DrawRotate. A texture keeps its decoded
// picture, so it can be drawn into the draw log before graphics starts and is
// uploaded to the renderer on first use. Draws are batched into one geometry call
// while texture and blend stay the same, which keeps the painter's order exactly.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "ImageLimits.h"
#include "Internal.h"
#include "luna/LunaTest.h"
#include "luna/Pack.h"

struct LunaTextureObject {
    char entry[LunaPack::kNameSize];
    const char* logName;       // the same name, kept for the draw log beyond Finalize
    SDL_Surface* picture;      // ARGB8888, null when the entry failed to load
    SDL_Texture* uploaded;     // on the current renderer, made on first draw
    int width;
    int height;
};

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

std::vector<LunaTextureObject*> textures;

// Entry names as the draw log hands them out: never freed, so a log read after
// Finalize still names its textures.
std::deque<std::string> logNames;

const char* LogName(const char* entry) {
    for (const std::string& n : logNames)
        if (n == entry) return n.c_str();
    logNames.emplace_back(entry);
    return logNames.back().c_str();
}

bool drawLogOn = false;
bool drawPixels = true;
std::vector<LunaTest::DrawRecord> drawLog;

LunaTextureObject* batchTexture = nullptr;
int batchBlend = 0;
std::vector<SDL_Vertex> batchVertices;
std::vector<int> batchIndices;

SDL_BlendMode addBlend = SDL_BLENDMODE_INVALID;

SDL_BlendMode BlendFor(int blend) {
    switch (blend) {
    case LUNA_BLEND_ADD:
        return addBlend;
    case LUNA_BLEND_MUL:
        return SDL_BLENDMODE_MOD;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

// D = S*a + D: additive with the source's alpha as its weight.
void ChooseAddBlend(SDL_Renderer* renderer, SDL_Texture* probe) {
    SDL_BlendMode composed =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    (void)renderer;
    // Renderers without custom modes (the software one) know the same equation as ADD.
    addBlend = SDL_SetTextureBlendMode(probe, composed) == 0 ? composed : SDL_BLENDMODE_ADD;
}

SDL_Texture* Upload(LunaTextureObject* t) {
    if (t->uploaded != nullptr) return t->uploaded;
    SDL_Renderer* renderer = LunaInternal::Renderer();
    if (renderer == nullptr || t->picture == nullptr) return nullptr;
    t->uploaded = SDL_CreateTextureFromSurface(renderer, t->picture);
    if (t->uploaded == nullptr) return nullptr;
    SDL_SetTextureScaleMode(t->uploaded, SDL_ScaleModeLinear);
    if (addBlend == SDL_BLENDMODE_INVALID) ChooseAddBlend(renderer, t->uploaded);
    return t->uploaded;
}

bool InsideImage(float k) {
    return k >= 0.0f && k <= 1.0f;
}

float ClampToImage(float k) {
    return k < 0.0f ? 0.0f : k > 1.0f ? 1.0f : k;
}

// The cut points along one side, 0 and 1 included, where a texture coordinate
// running linearly from k0 to k1 crosses 0 or 1; returns how many.
int Cuts(float k0, float k1, float out[4]) {
    int n = 0;
    out[n++] = 0.0f;
    if (k0 != k1) {
        float a = (0.0f - k0) / (k1 - k0), b = (1.0f - k0) / (k1 - k0);
        if (a > b) std::swap(a, b);
        if (a > 0.0f && a < 1.0f) out[n++] = a;
        if (b > 0.0f && b < 1.0f && b != out[n - 1]) out[n++] = b;
    }
    out[n++] = 1.0f;
    return n;
}

// One quad into the batch: corners top-left, top-right, bottom-right, bottom-left.
void PushQuad(const float xs[4], const float ys[4], const float us[4], const float vs[4], SDL_Color colour) {
    int base = int(batchVertices.size());
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v;
        v.position.x = xs[i];
        v.position.y = ys[i];
        v.color = colour;
        v.tex_coord.x = us[i];
        v.tex_coord.y = vs[i];
        batchVertices.push_back(v);
    }
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) batchIndices.push_back(base + i);
}

}  // namespace

namespace LunaInternal {

void FlushDraws(bool sceneEnds) {
    CpuFlush(sceneEnds);   // the CPU path's frame; nothing is pending there on the GPU path
    if (batchTexture == nullptr || batchIndices.empty()) {
        batchTexture = nullptr;
        batchVertices.clear();
        batchIndices.clear();
        return;
    }
    SDL_Renderer* renderer = Renderer();
    SDL_Texture* texture = batchTexture->uploaded;
    if (renderer != nullptr && texture != nullptr) {
        SDL_SetRenderTarget(renderer, BackBuffer());
        SDL_SetTextureBlendMode(texture, BlendFor(batchBlend));
        SDL_RenderGeometry(renderer, texture, batchVertices.data(), int(batchVertices.size()), batchIndices.data(),
                           int(batchIndices.size()));
    }
    batchTexture = nullptr;
    batchVertices.clear();
    batchIndices.clear();
}

void DropTextureUploads() {
    FlushDraws();
    for (LunaTextureObject* t : textures) {
        if (t->uploaded != nullptr) SDL_DestroyTexture(t->uploaded);
        t->uploaded = nullptr;
    }
    addBlend = SDL_BLENDMODE_INVALID;
}

void ReleaseTextures() {
    DropTextureUploads();
    for (LunaTextureObject* t : textures) {
        if (t->picture != nullptr) SDL_FreeSurface(t->picture);
        delete t;
    }
    textures.clear();
}

}  // namespace LunaInternal

namespace LunaTexture {

LTEXTURE CreateFromPack(const char* archive, const char* entry, int, void*) {
    auto* t = new LunaTextureObject{};
    std::snprintf(t->entry, sizeof t->entry, "%s", entry != nullptr ? entry : "");
    t->logName = LogName(t->entry);
    textures.push_back(t);

    std::vector<uint8_t> data;
    LunaPack::Result read = LunaPack::ReadEntry(archive, entry, data);
    if (read != LunaPack::Result::Ok) {
        std::fprintf(stderr, "luna: image \"%s\" of %s: %s\n", t->entry, archive != nullptr ? archive : "(none)",
                     LunaPack::ResultText(read));
        return t;
    }
    std::string why;
    t->picture = LunaInternal::DecodePicture(data.data(), data.size(), why);
    if (t->picture == nullptr) {
        std::fprintf(stderr, "luna: image \"%s\" cannot be decoded: %s\n", t->entry, why.c_str());
        return t;
    }
    if (t->picture != nullptr) {
        t->width = t->picture->w;
        t->height = t->picture->h;
    }
    return t;
}

void DrawRotate(LTEXTURE texture, const LunaRect* dst, float z, const LunaRect* src, int angle, uint32_t argb,
                int blend) {
    if (texture == nullptr || dst == nullptr || src == nullptr) return;
    if (drawLogOn) drawLog.push_back(LunaTest::DrawRecord{texture->logName, *dst, z, *src, angle, argb, blend});

    // Zero width or height: a quad of no area. Reversed rectangles keep each corner
    // with its own texture coordinate, so they draw mirrored.
    if (dst->right == dst->left || dst->bottom == dst->top) return;
    if (texture->picture == nullptr || LunaInternal::Renderer() == nullptr || !drawPixels) return;
    bool cpu = LunaInternal::SoftwarePixels() != nullptr;
    if (!cpu) {
        if (Upload(texture) == nullptr) return;
        if (batchTexture != texture || batchBlend != blend) {
            LunaInternal::FlushDraws();
            batchTexture = texture;
            batchBlend = blend;
        }
    }

    float l = float(dst->left), t = float(dst->top), r = float(dst->right), b = float(dst->bottom);
    float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
    float xs[4] = {l, r, r, l};
    float ys[4] = {t, t, b, b};
    float w = float(texture->width), h = float(texture->height);
    float us[4] = {float(src->left) / w, float(src->right) / w, float(src->right) / w, float(src->left) / w};
    float vs[4] = {float(src->top) / h, float(src->top) / h, float(src->bottom) / h, float(src->bottom) / h};

    int steps = angle & 0xFFFF;   // angles count modulo one turn
    float c = 1.0f, s = 0.0f;
    if (steps != 0) {
        double theta = double(steps) * (kTwoPi / 65536.0);
        c = float(std::cos(theta));
        s = float(std::sin(theta));
    }
    if (cpu) {
        float rx[4], ry[4];
        for (int i = 0; i < 4; ++i) {
            float dx = xs[i] - cx, dy = ys[i] - cy;
            rx[i] = cx + dx * c - dy * s;
            ry[i] = cy + dx * s + dy * c;
        }
        LunaInternal::CpuQuad(texture->picture, rx, ry, us, vs, argb, blend);
        return;
    }
    SDL_Color colour{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        // Positive angles turn clockwise on the y-down screen: +x goes to (cos, sin).
        px[i] = cx + dx * c - dy * s;
        py[i] = cy + dx * s + dy * c;
    }
    if (InsideImage(us[0]) && InsideImage(us[1]) && InsideImage(vs[0]) && InsideImage(vs[2])) {
        PushQuad(px, py, us, vs, colour);
        return;
    }
    // The geometry call refuses texture coordinates outside the image, and with them
    // the whole batch. The quad is cut where its source crosses an image edge; the
    // pieces beyond it keep the edge's coordinate, which samples the edge texels as
    // clamped edges do.
    float sCuts[4], tCuts[4];
    int sCount = Cuts(us[0], us[1], sCuts), tCount = Cuts(vs[0], vs[2], tCuts);
    for (int i = 0; i + 1 < sCount; ++i) {
        for (int j = 0; j + 1 < tCount; ++j) {
            const float sa = sCuts[i], sb = sCuts[i + 1], ta = tCuts[j], tb = tCuts[j + 1];
            const float cs[4] = {sa, sb, sb, sa}, ct[4] = {ta, ta, tb, tb};
            float qx[4], qy[4], qu[4], qv[4];
            for (int k = 0; k < 4; ++k) {
                qx[k] = px[0] + cs[k] * (px[1] - px[0]) + ct[k] * (px[3] - px[0]);
                qy[k] = py[0] + cs[k] * (py[1] - py[0]) + ct[k] * (py[3] - py[0]);
                qu[k] = ClampToImage(us[0] + cs[k] * (us[1] - us[0]));
                qv[k] = ClampToImage(vs[0] + ct[k] * (vs[2] - vs[0]));
            }
            PushQuad(qx, qy, qu, qv, colour);
        }
    }
}

}  // namespace LunaTexture

namespace LunaMath {

int DegToAngle(int degrees) {
    return int(int64_t(degrees) * 65536 / 360);
}

}  // namespace LunaMath

namespace LunaTest {

void SetDrawLog(bool on) {
    drawLogOn = on;
    if (on && drawLog.capacity() < 16384) drawLog.reserve(16384);
}

void SetDrawPixels(bool on) {
    LunaInternal::FlushDraws();
    drawPixels = on;
}

void ClearDrawLog() {
    drawLog.clear();
}

int DrawLogCount() {
    return int(drawLog.size());
}

const DrawRecord* DrawLog() {
    return drawLog.data();
}

const char* TextureEntryName(LTEXTURE texture) {
    return texture != nullptr ? texture->entry : "";
}

bool TextureLoaded(LTEXTURE texture) {
    return texture != nullptr && texture->picture != nullptr;
}

int TextureWidth(LTEXTURE texture) {
    return texture != nullptr ? texture->width : 0;
}

int TextureHeight(LTEXTURE texture) {
    return texture != nullptr ? texture->height : 0;
}

}  // namespace LunaTest
