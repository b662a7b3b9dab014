// Textures from the image archive and DrawRotate. A texture keeps its decoded
// picture, so it can be drawn into the draw log before graphics starts and is
// uploaded to the renderer on first use. Draws are batched into one geometry call
// while texture and blend stay the same, which keeps the painter's order exactly.
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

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

}  // namespace

namespace LunaInternal {

void FlushDraws() {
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
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    SDL_Surface* decoded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (decoded == nullptr) {
        std::fprintf(stderr, "luna: image \"%s\" cannot be decoded: %s\n", t->entry, IMG_GetError());
        return t;
    }
    t->picture = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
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
    uint32_t* software = LunaInternal::SoftwarePixels();
    if (software == nullptr) {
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
    if (software != nullptr) {
        float rx[4], ry[4];
        for (int i = 0; i < 4; ++i) {
            float dx = xs[i] - cx, dy = ys[i] - cy;
            rx[i] = cx + dx * c - dy * s;
            ry[i] = cy + dx * s + dy * c;
        }
        LunaInternal::RasterQuad(software, LunaInternal::BufferWidth(), LunaInternal::BufferHeight(),
                                 texture->picture, rx, ry, us, vs, argb, blend);
        return;
    }
    SDL_Color colour{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
    int base = int(batchVertices.size());
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        // Positive angles turn clockwise on the y-down screen: +x goes to (cos, sin).
        SDL_Vertex v;
        v.position.x = cx + dx * c - dy * s;
        v.position.y = cy + dx * s + dy * c;
        v.color = colour;
        v.tex_coord.x = us[i];
        v.tex_coord.y = vs[i];
        batchVertices.push_back(v);
    }
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) batchIndices.push_back(base + i);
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
