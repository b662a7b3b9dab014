// Graphics on an SDL renderer, on one of two paths: the GPU path draws into a
// render-target texture, the CPU path (no graphics card, or OpenGL on a processor
// rasteriser) into a pixel array of its own that Present uploads once. Either back
// buffer keeps its content across Present, so an undrawn frame shows the last drawn
// one again. Present scales it into the window (4:3 letterboxed when the window is
// larger), screenshots read it back into a 24-bit BMP.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Internal.h"
#include "PathProbe.h"
#include "WindowCopy.h"
#include "luna/LunaTest.h"
#include "luna/File.h"

struct LunaSurfaceObject {
    int width;
    int height;
};

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* backBuffer = nullptr;   // the render target, or on the CPU path the upload of softPixels
std::vector<uint32_t> softPixels;    // the back buffer itself on the CPU path
bool software = false;               // the CPU path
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

// The window's pixels into which the fill of the frame copied it strip by strip
// (CpuFlush), while nothing has changed the frame or the window since; Present
// then shows them as they are. Null otherwise.
const uint32_t* copiedAhead = nullptr;

bool MakeBackBuffer() {
    copiedAhead = nullptr;
    if (software) {
        softPixels.assign(size_t(bufferWidth) * size_t(bufferHeight), 0xFF000000u);
        // Opaque 0xAARRGGBB pixels are also 0x00RRGGBB ones: in the window's own
        // format when it is that one, the copy into the window is a plain copy.
        Uint32 format = SDL_GetWindowPixelFormat(LunaInternal::SdlWindow());
        if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
        backBuffer = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, bufferWidth, bufferHeight);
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

// The variable that forces a drawing path: "cpu" or "gpu"; anything else chooses by itself.
constexpr const char* kPathVariable = "VESPRA_DRAW";

bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b))) return false;
    return *a == *b;
}

bool ContainsText(const char* text, const char* part) {
    std::string t = text, p = part;
    for (char& c : t) c = char(std::tolower(uint8_t(c)));
    for (char& c : p) c = char(std::tolower(uint8_t(c)));
    return t.find(p) != std::string::npos;
}

// OpenGL renderer strings of rasterisers that run on the processor.
bool ProcessorRasteriser(const char* glRenderer) {
    static const char* const names[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer",
                                        "lavapipe", "swiftshader"};
    if (glRenderer == nullptr) return false;
    for (const char* n : names)
        if (ContainsText(glRenderer, n)) return true;
    return false;
}

// The path for a renderer: the CPU path on SDL's software renderer, on a renderer
// without hardware and on OpenGL over a processor rasteriser, unless the variable
// forces one.
bool CpuPathFor(const char* rendererName, bool accelerated, const char* glRenderer, const char* forced) {
    // SDL's own software renderer is no graphics card, whatever the variable says.
    if (rendererName == nullptr || std::strcmp(rendererName, "software") == 0) return true;
    if (SameText(forced, "cpu")) return true;
    if (SameText(forced, "gpu")) return false;
    return !accelerated || ProcessorRasteriser(glRenderer);
}

// The OpenGL renderer string behind an OpenGL SDL renderer just made (its context
// is current), or "".
std::string GlRendererOf(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return "";
    const unsigned char* text = getString(0x1F01);   // GL_RENDERER
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// SDL's software renderer, whatever SDL_RENDER_DRIVER says, showing the window's
// pixels through the window system itself rather than through an OpenGL texture.
SDL_Renderer* MakeSoftwareRenderer(SDL_Window* sdl) {
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) index = i;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* made = SDL_CreateRenderer(sdl, index, SDL_RENDERER_SOFTWARE);
    if (made == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        made = SDL_CreateRenderer(sdl, index, SDL_RENDERER_SOFTWARE);
    }
    return made;
}

// The choice made before any OpenGL context exists in this process: the CPU path
// when SDL has no renderer but its software one, on the dummy video driver (no
// OpenGL at all), on an X display that offers no direct rendering, or when a
// child process that made SDL's own renderer found it to be one for the CPU path.
// True with `what` saying why when the CPU path is chosen so; false when the
// renderer is to be made here and looked at (the child found a graphics card, or
// could not be started).
bool CpuPathChosenBeforehand(SDL_Window* sdl, std::string& what) {
    bool other = false;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") != 0) other = true;
    }
    if (!other) {
        what = "SDL has only its software renderer";
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        what = "dummy video driver";
        return true;
    }
    if (LunaInternal::DisplayOffersDirectRendering(sdl) == 0) {
        what = "x11: the display offers no direct rendering";
        return true;
    }
    LunaInternal::ProbeAnswer probe = LunaInternal::ProbeRenderer();
    if (!probe.started) return false;
    if (!probe.answered) {
        what = probe.detail;
        return true;
    }
    if (!probe.made) {
        what = "no renderer: " + probe.detail;
        return true;
    }
    const char* gl = probe.glRenderer.empty() ? nullptr : probe.glRenderer.c_str();
    if (!CpuPathFor(probe.rendererName.c_str(), probe.accelerated, gl, nullptr)) return false;
    what = probe.rendererName + (gl != nullptr ? ": " + probe.glRenderer : std::string()) + ", asked in a child process";
    return true;
}

// One line as graphics starts: which path draws, and on what.
void SayPath(bool cpu, const std::string& what) {
    std::string line = std::string("luna: drawing on the ") + (cpu ? "processor" : "graphics card") + " (" + what +
                       "); " + kPathVariable + "=" + (cpu ? "gpu" : "cpu") + " forces the other path\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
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
    const char* forced = std::getenv(kPathVariable);
    std::string what;
    software = true;
    if (SameText(forced, "cpu")) {
        what = std::string(kPathVariable) + "=" + forced;
    } else if (!SameText(forced, "gpu") && CpuPathChosenBeforehand(sdl, what)) {
        // The CPU path, and no OpenGL driver was ever loaded here.
    } else {
        renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info;
        bool known = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
        if (known) {
            std::string gl = GlRendererOf(info);
            software = CpuPathFor(info.name, (info.flags & SDL_RENDERER_ACCELERATED) != 0,
                                  gl.empty() ? nullptr : gl.c_str(), forced);
            what = gl.empty() ? info.name : std::string(info.name) + ": " + gl;
        }
        if (renderer != nullptr && software && (!known || std::strcmp(info.name, "software") != 0)) {
            SDL_DestroyRenderer(renderer);   // made again as SDL's software renderer below
            renderer = nullptr;
        }
    }
    if (software && renderer == nullptr) {
        renderer = MakeSoftwareRenderer(sdl);
        if (renderer == nullptr) {
            // No software renderer for this window: whatever SDL offers, on the GPU path.
            renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_TARGETTEXTURE);
            what = "no software renderer for this window";
            SDL_RendererInfo info;
            software = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                       std::strcmp(info.name, "software") == 0;
        }
    }
    if (renderer == nullptr) return false;
    SayPath(software, what.empty() ? "software" : what);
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
    StopCpuDrawing();
    DropTextureUploads();
    if (backBuffer != nullptr) SDL_DestroyTexture(backBuffer);
    backBuffer = nullptr;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    software = false;
    softPixels.clear();
    softPixels.shrink_to_fit();
    copiedAhead = nullptr;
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
    copiedAhead = nullptr;   // asked for to change the frame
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

// The copy of the CPU path's frame into the window's own pixels (under X the
// server's shared memory) as they are now; null when they are not 32-bit RGB.
static WindowCopy* WindowSurfaceCopy() {
    SDL_Window* sdl = SdlWindow();
    SDL_Surface* surface = sdl != nullptr ? SDL_GetWindowSurface(sdl) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000u ||
        surface->format->Gmask != 0xFF00u || surface->format->Bmask != 0xFFu || SDL_MUSTLOCK(surface))
        return nullptr;
    static WindowCopy copy;
    if (copy.pixels != surface->pixels || copy.pitch != surface->pitch / 4 || copy.width != surface->w ||
        copy.height != surface->h || copy.frameWidth != bufferWidth || copy.frameHeight != bufferHeight) {
        copiedAhead = nullptr;   // other pixels than the ones copied into
        SetUpWindowCopy(copy, bufferWidth, bufferHeight, static_cast<uint32_t*>(surface->pixels), surface->pitch,
                        surface->w, surface->h);
    }
    return &copy;
}

// The frame in the window's own pixels, copied or scaled there by the fill
// workers unless the fill already copied it, then shown. False when the window's
// pixels are not 32-bit RGB, or the window would not show them; nothing is shown then.
static bool ShowOnWindowSurface() {
    WindowCopy* copy = WindowSurfaceCopy();
    if (copy == nullptr) return false;
    bool copied = copiedAhead != nullptr && copiedAhead == copy->pixels;
    copiedAhead = nullptr;   // shown once: a later Present copies again
    if (!copied && !CpuShowOnWorkers(softPixels.data(), *copy))
        CopyRowsToWindow(*copy, softPixels.data(), 0, copy->height - 1);
    return SDL_UpdateWindowSurface(SdlWindow()) == 0;
}

WindowCopy* WindowCopyAhead() {
    if (!software || softPixels.empty()) return nullptr;
    WindowCopy* copy = WindowSurfaceCopy();
    if (copy == nullptr || copy->width != bufferWidth || copy->height != bufferHeight ||
        copy->dst.w != bufferWidth || copy->dst.h != bufferHeight)
        return nullptr;
    return copy;
}

void NoteWindowCopiedAhead(const WindowCopy& copy) {
    copiedAhead = copy.pixels;
}

void ForgetWindowCopiedAhead() {
    copiedAhead = nullptr;
}

// Copies the back buffer into the window and shows it.
void ShowBackBuffer() {
    if (renderer == nullptr) return;
    FlushDraws();
    if (software && ShowOnWindowSurface()) return;
    if (software) SDL_UpdateTexture(backBuffer, nullptr, softPixels.data(), bufferWidth * 4);
    SDL_SetRenderTarget(renderer, nullptr);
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
    // The bars are cleared; on the CPU path a copy over the whole window needs none.
    if (!software || dst.w != outW || dst.h != outH) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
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
        LunaInternal::CpuClear(argb);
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
    LunaInternal::FlushDraws(true);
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

bool DrawsOnCpu() {
    return renderer != nullptr && software;
}

bool ChoosesCpuPath(const char* rendererName, bool accelerated, const char* glRenderer, const char* forced) {
    return CpuPathFor(rendererName, accelerated, glRenderer, forced);
}

RendererProbe ProbeRenderer(const char* fault, int timeoutMs) {
    LunaInternal::SetProbeFault(fault);
    LunaInternal::SetProbeTimeout(timeoutMs);
    LunaInternal::ProbeAnswer answer = LunaInternal::ProbeRenderer();
    LunaInternal::SetProbeFault(nullptr);
    LunaInternal::SetProbeTimeout(0);
    RendererProbe probe{};
    auto put = [](char* to, size_t size, const std::string& text) { std::snprintf(to, size, "%s", text.c_str()); };
    put(probe.outcome, sizeof probe.outcome, !answer.answered ? "failed" : answer.made ? "made" : "none");
    put(probe.rendererName, sizeof probe.rendererName, answer.rendererName);
    probe.accelerated = answer.accelerated;
    put(probe.glRenderer, sizeof probe.glRenderer, answer.glRenderer);
    put(probe.detail, sizeof probe.detail, answer.detail);
    return probe;
}

int DisplayOffersDirectRendering() {
    return LunaInternal::DisplayOffersDirectRendering(LunaInternal::SdlWindow());
}

bool ReadWindowPixels(uint32_t* pixels, int capacity, int* width, int* height) {
    SDL_Window* sdl = LunaInternal::SdlWindow();
    SDL_Surface* surface = software && sdl != nullptr ? SDL_GetWindowSurface(sdl) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
    *width = surface->w;
    *height = surface->h;
    if (pixels == nullptr || int64_t(surface->w) * surface->h > capacity) return false;
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(pixels + size_t(y) * size_t(surface->w),
                    static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    size_t(surface->w) * 4);
    return true;
}

bool ReadBackBuffer(uint32_t* pixels) {
    std::vector<uint32_t> read;
    if (pixels == nullptr || !ReadPixels(read)) return false;
    std::memcpy(pixels, read.data(), read.size() * sizeof(uint32_t));
    return true;
}

}  // namespace LunaTest
