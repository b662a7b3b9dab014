// Graphics on an SDL renderer: the back buffer is a render-target texture of the
// screen size that keeps its content across Present, so an undrawn frame shows the
// last drawn one again. Present scales it into the window (4:3 letterboxed when
// the window is larger), screenshots read it back into a 24-bit BMP.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Internal.h"
#include "luna/LunaTest.h"
#include "luna/File.h"

struct LunaSurfaceObject {
    int width;
    int height;
};

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* backBuffer = nullptr;   // the render target, or on the software renderer the upload of softPixels
std::vector<uint32_t> softPixels;    // the back buffer itself on the software renderer
bool software = false;
int bufferWidth = 640;
int bufferHeight = 480;

int presents = 0;
int clears = 0;
int beginScenes = 0;
int failBeginScenes = 0;

int renderStates[256];
int textureStageStates[8][32];

std::vector<LunaSurfaceObject*> surfaces;
LSURFACE depthBuffer = nullptr;

bool MakeBackBuffer() {
    if (software) {
        softPixels.assign(size_t(bufferWidth) * size_t(bufferHeight), 0xFF000000u);
        backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bufferWidth,
                                       bufferHeight);
        if (backBuffer != nullptr) SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
        return backBuffer != nullptr;
    }
    backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bufferWidth,
                                   bufferHeight);
    if (backBuffer == nullptr) return false;
    SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, backBuffer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

// The back buffer's pixels as 0xAARRGGBB, rows top-down.
bool ReadPixels(std::vector<uint32_t>& pixels) {
    if (renderer == nullptr || backBuffer == nullptr) return false;
    LunaInternal::FlushDraws();
    if (software) {
        pixels = softPixels;
        return true;
    }
    pixels.resize(size_t(bufferWidth) * size_t(bufferHeight));
    SDL_SetRenderTarget(renderer, backBuffer);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), bufferWidth * 4) == 0;
}

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

}  // namespace

namespace LunaInternal {

bool StartGraphics() {
    if (renderer != nullptr) return true;
    SDL_Window* sdl = SdlWindow();
    if (sdl == nullptr) return false;
    Luna::GetScreenSize(&bufferWidth, &bufferHeight);
    if (bufferWidth <= 0 || bufferHeight <= 0) {
        bufferWidth = 640;
        bufferHeight = 480;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return false;
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    if (!MakeBackBuffer()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return false;
    }
    presents = 0;
    clears = 0;
    beginScenes = 0;
    std::memset(renderStates, 0, sizeof renderStates);
    std::memset(textureStageStates, 0, sizeof textureStageStates);
    return true;
}

void StopGraphics() {
    DropTextureUploads();
    if (backBuffer != nullptr) SDL_DestroyTexture(backBuffer);
    backBuffer = nullptr;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    software = false;
    softPixels.clear();
    softPixels.shrink_to_fit();
}

bool GraphicsStarted() {
    return renderer != nullptr;
}

SDL_Renderer* Renderer() {
    return renderer;
}

SDL_Texture* BackBuffer() {
    return backBuffer;
}

uint32_t* SoftwarePixels() {
    return software && !softPixels.empty() ? softPixels.data() : nullptr;
}

int BufferWidth() {
    return bufferWidth;
}

int BufferHeight() {
    return bufferHeight;
}

// The renderer lost its target textures (its content is gone) or its whole device
// (every texture must be made again): a black back buffer, textures re-uploaded on use.
void OnRenderReset() {
    if (renderer == nullptr) return;
    DropTextureUploads();
    if (software) return;   // the pixels are ours; the upload is made again at every Present
    if (backBuffer != nullptr) SDL_DestroyTexture(backBuffer);
    backBuffer = nullptr;
    MakeBackBuffer();
}

// Copies the back buffer into the window and shows it.
void ShowBackBuffer() {
    if (renderer == nullptr) return;
    FlushDraws();
    if (software) SDL_UpdateTexture(backBuffer, nullptr, softPixels.data(), bufferWidth * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_Rect dst{0, 0, outW, outH};
    // Largest rectangle of the back buffer's shape, centred: bars left and right or
    // above and below when the window is not 4:3.
    if (int64_t(outW) * bufferHeight > int64_t(outH) * bufferWidth) {
        dst.w = int(int64_t(outH) * bufferWidth / bufferHeight);
        dst.x = (outW - dst.w) / 2;
    } else {
        dst.h = int(int64_t(outW) * bufferHeight / bufferWidth);
        dst.y = (outH - dst.h) / 2;
    }
    SDL_RenderCopy(renderer, backBuffer, nullptr, &dst);
    SDL_RenderPresent(renderer);
    if (!software) SDL_SetRenderTarget(renderer, backBuffer);
}

void ReleaseSurfaces() {
    for (LunaSurfaceObject* s : surfaces) delete s;
    surfaces.clear();
    depthBuffer = nullptr;
}

}  // namespace LunaInternal

namespace LunaGraphics {

void Clear(uint32_t argb) {
    ++clears;
    if (renderer == nullptr) return;
    if (software) {
        std::fill(softPixels.begin(), softPixels.end(), argb | 0xFF000000u);
        return;
    }
    LunaInternal::FlushDraws();
    SDL_SetRenderTarget(renderer, backBuffer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24));
    SDL_RenderClear(renderer);
}

bool BeginScene() {
    ++beginScenes;
    if (failBeginScenes > 0) {
        --failBeginScenes;
        return false;
    }
    return true;
}

void EndScene() {
    LunaInternal::FlushDraws();
}

void Present() {
    ++presents;
    LunaInternal::CountPresent();
    LunaInternal::ShowBackBuffer();
}

void SetRenderState(int state, int value) {
    if (state >= 0 && state < 256) renderStates[state] = value;
}

void SetTextureStageState(int stage, int type, int value) {
    if (stage >= 0 && stage < 8 && type >= 0 && type < 32) textureStageStates[stage][type] = value;
}

// Textures are always kept at 8 bits a channel.
void UseFullColorTexture() {}

void SaveScreenShot(const char* path) {
    std::vector<uint32_t> pixels;
    if (!ReadPixels(pixels)) return;
    uint32_t rowBytes = uint32_t(bufferWidth) * 3;
    uint32_t padded = (rowBytes + 3) & ~3u;
    uint32_t imageBytes = padded * uint32_t(bufferHeight);
    std::vector<uint8_t> file(54 + size_t(imageBytes), 0);
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h + 2, uint32_t(file.size()));
    PutU32(h + 10, 54);
    PutU32(h + 14, 40);
    PutU32(h + 18, uint32_t(bufferWidth));
    PutU32(h + 22, uint32_t(bufferHeight));   // positive: rows bottom-up
    PutU16(h + 26, 1);
    PutU16(h + 28, 24);
    PutU32(h + 30, 0);   // BI_RGB
    PutU32(h + 34, imageBytes);
    for (int y = 0; y < bufferHeight; ++y) {
        const uint32_t* src = pixels.data() + size_t(bufferHeight - 1 - y) * size_t(bufferWidth);
        uint8_t* dst = file.data() + 54 + size_t(y) * padded;
        for (int x = 0; x < bufferWidth; ++x) {
            dst[x * 3 + 0] = uint8_t(src[x]);
            dst[x * 3 + 1] = uint8_t(src[x] >> 8);
            dst[x * 3 + 2] = uint8_t(src[x] >> 16);
        }
    }
    // A new file, whole or not at all: without the ss folder, on a full disk or
    // when the name is taken (by a link too), nothing is written.
    LunaFile::WriteNew(path, file.data(), file.size());
}

}  // namespace LunaGraphics

namespace LunaSurface {

// The depth test is always off; the surface is only kept and released.
LSURFACE CreateDepthBuffer(int width, int height, void*) {
    auto* surface = new LunaSurfaceObject{width, height};
    surfaces.push_back(surface);
    return surface;
}

void SetDepthBuffer(LSURFACE surface) {
    depthBuffer = surface;
}

}  // namespace LunaSurface

namespace LunaTest {

int PresentCount() {
    return presents;
}

int ClearCount() {
    return clears;
}

int BeginSceneCount() {
    return beginScenes;
}

void FailBeginScene(int n) {
    failBeginScenes = n > 0 ? n : 0;
}

bool ReadBackBuffer(uint32_t* pixels) {
    std::vector<uint32_t> read;
    if (pixels == nullptr || !ReadPixels(read)) return false;
    std::memcpy(pixels, read.data(), read.size() * sizeof(uint32_t));
    return true;
}

}  // namespace LunaTest
