// What the modules of the game library share among themselves: the SDL objects
// of the window and renderer, the clock, and the start/stop hooks each module
// offers to Luna::Initialize and Luna::Finalize. Never included by the game.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "luna/Luna.h"

struct LunaWindowObject {
    SDL_Window* sdl;
    WNDPROC proc;
    bool destroyed;         // DefWindowProc took WM_CLOSE (the window is hidden, then freed by Finalize)
    bool destroyNotified;   // the procedure has received WM_DESTROY
    bool ownedByLibrary;    // made by Luna::Initialize itself, with the built-in procedure
};

namespace LunaInternal {

// Settings kept for the pump (Settings.cpp).
void SetQuitFlag(int on);
void SetMessageWParam(WPARAM wParam);
void ClearMessageCallbacks();
void ResetSettingsStore();

// Window and pump (Window.cpp).
LunaWindowObject* Window();          // the one window, or null
SDL_Window* SdlWindow();             // its SDL window, or null
bool VideoStarted();
void StopVideo();
// The procedure for a window nobody registered a class for: the same handling a
// game shell gives its main window (activation, close, key callbacks).
LRESULT BuiltInWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
void ResetRunState();
// Whether asking the window system for full screen makes the window cover the
// desktop (Desktop.cpp).
bool WindowSystemDoesFullScreen(SDL_Window* sdl);

// Clock and pacing (Pacing.cpp). Nanoseconds of a monotonic clock.
uint64_t NowNs();
void SleepNs(uint64_t ns);
bool ClockInjected();
void PaceFrame(bool reactivated);
void ResetPacing();
void CountPresent();
void ResetPresentTimes();

// Graphics (Graphics.cpp).
bool StartGraphics();
void StopGraphics();
bool GraphicsStarted();
SDL_Renderer* Renderer();
SDL_Texture* BackBuffer();
void OnRenderReset();               // the renderer lost its targets or its device
void ShowBackBuffer();              // into the window, without counting a frame

// The CPU back buffer of the CPU drawing path (Graphics.cpp), null on the GPU path.
// Whoever changes the frame asks for it here: asking forgets that the window
// already holds the frame (WindowCopy.h's WindowCopyAhead).
uint32_t* SoftwarePixels();
void ForgetWindowCopiedAhead();   // the window's pixels may be others now (a window event)
int BufferWidth();
int BufferHeight();

// The earlier CPU filler, each draw at once (Raster.cpp): kept for the benchmark's
// comparison. RasterSurface (the loading text) fills the pending frame first.
void RasterQuad(uint32_t* pixels, int width, int height, const SDL_Surface* picture, const float xs[4],
                const float ys[4], const float us[4], const float vs[4], uint32_t argb, int blend);
void RasterSurface(uint32_t* pixels, int width, int height, const SDL_Surface* picture, int left, int top,
                   uint32_t argb);

// The CPU drawing path's frame (CpuDraw.cpp): the clear and the draws in call
// order, filled by band-threaded workers when flushed.
void CpuClear(uint32_t argb);
void CpuQuad(const SDL_Surface* picture, const float xs[4], const float ys[4], const float us[4], const float vs[4],
             uint32_t argb, int blend);
// sceneEnds: EndScene's flush, after which the frame is most likely shown as it
// is; the workers then also copy it into the window as they fill it.
void CpuFlush(bool sceneEnds = false);
void StopCpuDrawing();               // drops the frame, ends the workers, test seams back to defaults

// Textures and draws (Texture.cpp).
void FlushDraws(bool sceneEnds = false);   // sends the pending batch; call before any other render operation
void ReleaseTextures();
void DropTextureUploads();           // forgets every SDL texture (the renderer is going away)

// Fonts and surfaces (Font.cpp, Graphics.cpp).
void ReleaseFonts();
void ReleaseSurfaces();

// Input (Input.cpp).
bool StartInput();
void StopInput();
void OnJoystickAdded(int deviceIndex);
void OnJoystickRemoved(SDL_JoystickID id);

// Sound effects (Sound.cpp).
bool StartSound();
void StopSound();
void ReleaseSounds();

// Icons, locks and message boxes (WinSystem.cpp).
SDL_Surface* IconSurface(HICON icon);
void ReleaseIcons();
// Shows a message box from a new process of this program and waits until it is
// dismissed; false when none could be shown.
bool ShowBoxInOwnProcess(bool error, const char* caption, const char* text);

}  // namespace LunaInternal
