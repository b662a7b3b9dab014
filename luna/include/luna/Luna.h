// The game library: settings, window and message pump, frame pacing, drawing,
// input and sound effects. Every object the game creates (texture, sound, font,
// surface) is owned by the library and released by Luna::Finalize; the game only
// holds handles. Everything here is called on the main thread.
#pragma once
#include <cstdint>

#include "luna/Win.h"

struct LunaRect {
    int left, top, right, bottom;
};

using LTEXTURE = struct LunaTextureObject*;
using LSOUND = struct LunaSoundObject*;
using LFONTBUFFER = struct LunaFontBufferObject*;
using LFONTSPRITE = struct LunaFontSpriteObject*;
using LSURFACE = struct LunaSurfaceObject*;
using LunaMessageCallback = void (*)(WPARAM wParam, LPARAM lParam);

// Joystick 0 as sampled by the last LunaInput::Refresh; all zeros without one.
struct LunaJoystickState {
    int32_t x;              // -65535 (left) .. 65535 (right)
    int32_t y;              // -65535 (up) .. 65535 (down)
    uint8_t buttons[16];    // nonzero while held
};

struct LunaFontSpriteDesc {
    LFONTBUFFER buffer;     // the characters the sprite font can draw
    int quadsPerSheet;
    int alpha;
    const char* faceName;   // resolved through fontconfig ("Times New Roman" -> a metric twin)
    int height;             // pixels
    int bold;
    void* callback;         // unused, null
};

// Blend types of LunaTexture::DrawRotate.
constexpr int LUNA_BLEND_NORMAL = 1;  // D = S*a + D*(1-a)
constexpr int LUNA_BLEND_ADD = 2;     // D = S*a + D
constexpr int LUNA_BLEND_MUL = 4;     // D = D*S.rgb, alpha unused

namespace Luna {

// Start-up settings, filled by GameInit before the window exists.
void SetApplicationName(const char* name);   // copied, at most 255 characters
const char* GetApplicationName();
void SetScreenSize(int width, int height);
void GetScreenSize(int* width, int* height);
void SetFrameRate(int framesPerSecond);
void SetWindowMode(int windowed);            // 1 framed window, 0 full screen
int GetWindowMode();
int GetWindowFrame();                        // always 1
void SetShowCursor(int show);
int GetShowCursor();
void SetFrameRateTitle(int on);
void SetUseOption(uint32_t options);
uint32_t GetUseOption();
int IsMessageDriven();                       // always 0
void SetBootLog(int on);
void BootLog(const char* line);
void LogOut(const char* format, ...);

// The registered message callbacks (at most 64), read by the window procedure.
// AddMessageCallback returns false when the table is full.
bool AddMessageCallback(uint32_t message, LunaMessageCallback handler);
int GetMessageCallbackCount();
void GetMessageCallback(int index, uint32_t* message, LunaMessageCallback* handler);

// Window state kept for the window procedure.
HWND GetWindowHandle();                      // null after WM_CLOSE
void SetWindowHandle(HWND window);
int IsActive();
void SetActive(int active);
void SetWindowPosition(int x, int y);
void SetLastFrameTime(uint32_t milliseconds);
int GetQuitFlag();                           // set by Exit
WPARAM GetMessageWParam();                   // the wParam of the last message taken (exit code)

// A message box owned by no window; returns when dismissed.
void MsgBox(uint32_t flags, const char* caption, const char* format, ...);

// Starts graphics (the 640x480 back buffer), input (keyboard, joystick 0) and
// sound effects (with their sound thread) on the created window. Without one (a
// test, no shell) it makes a window of its own whose procedure handles
// activation, close and the message callbacks as a shell would. Nonzero once
// graphics started; input and sound failures are only reported (a machine
// without audio output runs silently). Its own failures show an "Error" box.
int Initialize();
// Stops whatever was started, also after a partial or failed start; releases
// every texture, sound, font, surface and icon; destroys the window if it still
// exists. The run state (quit flag, active flag, window handle, posted messages,
// the quit message taken) goes back to its start value, so the library can be
// started again in the same process; the settings and callbacks stay.
void Finalize();
// Sets the quit flag and posts WM_CLOSE, taken by the next SyncFrame.
void Exit();
// Pumps window messages into the window procedure (the only place callbacks run),
// waits while the window is inactive, then paces to the frame rate with no
// catch-up. 0 once the quit message was taken, else 1.
int SyncFrame();
int GetFPS();                                // presents counted in the last second
void ChangeScreenMode();                     // framed window <-> desktop full screen

}  // namespace Luna

namespace LunaGraphics {
void Clear(uint32_t argb);
bool BeginScene();
void EndScene();
void Present();
void SetRenderState(int state, int value);
void SetTextureStageState(int stage, int type, int value);
void UseFullColorTexture();
// Writes the back buffer as a 640x480 24-bit BMP; nothing when the file cannot be created.
void SaveScreenShot(const char* path);
}  // namespace LunaGraphics

namespace LunaTexture {
// Never null: an entry that fails to load gives a texture that draws nothing.
LTEXTURE CreateFromPack(const char* archive, const char* entry, int flag, void* callback);
// One picture: the source rectangle (the image's own pixels) onto the destination
// rectangle, turned by angle (65536 steps a turn, clockwise on screen) about the
// destination's centre, modulated by argb, blended by blend.
void DrawRotate(LTEXTURE texture, const LunaRect* dst, float z, const LunaRect* src, int angle,
                uint32_t argb, int blend);
}  // namespace LunaTexture

namespace LunaSurface {
LSURFACE CreateDepthBuffer(int width, int height, void* callback);
void SetDepthBuffer(LSURFACE surface);
}  // namespace LunaSurface

namespace LunaFontBuffer {
LFONTBUFFER Create(const char* characters, int flag);
}

namespace LunaFontSprite {
LFONTSPRITE Create(const LunaFontSpriteDesc* desc);
void Begin(LFONTSPRITE font);
// (x, y) is the top-left corner of the text.
void DrawString(LFONTSPRITE font, const char* text, int x, int y, float z, uint32_t argb);
void End(LFONTSPRITE font);
}  // namespace LunaFontSprite

namespace LunaMath {
int DegToAngle(int degrees);  // degrees * 65536 / 360 in 64 bits, truncated
}

namespace LunaSound {
// Returns at once; the entry is loaded on the sound thread. One that fails plays nothing.
LSOUND CreateFromPack(const char* archive, const char* entry);
// Queues the sound to restart from its beginning and returns at once.
void Play(LSOUND sound, int loop);
}  // namespace LunaSound

namespace LunaInput {
void Refresh();
int GetKeyData(int dikCode);  // 1 when down at the last Refresh
bool GetJoystickData(int index, LunaJoystickState* state);
void SetLeftDoubleClick();
void SetRightDoubleClick();
void SetMiddleDoubleClick();
void AddMouseWheel(int delta);
}  // namespace LunaInput

namespace LunaThread {
void SuspendAll();
void ResumeAll();
}  // namespace LunaThread

namespace LunaTextInput {
void AddChar(uint32_t character);
}

namespace LunaMci {
void OnNotify();
}

namespace LunaDirectShow {
void OnGraphEvent();
}

// DirectInput key codes read through LunaInput::GetKeyData.
constexpr int DIK_Z = 44;
constexpr int DIK_X = 45;
constexpr int DIK_C = 46;
constexpr int DIK_UP = 200;
constexpr int DIK_LEFT = 203;
constexpr int DIK_RIGHT = 205;
constexpr int DIK_DOWN = 208;
