// Seams for tests: scripted input, posted messages, pacing, and logs of what the
// game drew and played. The game never includes this header.
#pragma once
#include <cstdint>

#include "luna/Luna.h"

namespace LunaTest {

// Scripted input: while on, LunaInput::Refresh samples these states instead of
// the devices.
void SetScriptedInput(bool on);
void SetKey(int dikCode, bool down);
void ReleaseAllKeys();
// Null means no joystick (an all-zero record).
void SetJoystick(const LunaJoystickState* state);

// Queues a message for the next Luna::SyncFrame's pump, as if the window system had
// sent it (WM_KEYDOWN with a virtual-key code, WM_CLOSE, WM_ACTIVATEAPP, ...).
void PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam);

// Pacing off: SyncFrame pumps and returns at once instead of holding 60 a second.
void SetPacing(bool on);

// Message boxes: while a hook is set, boxes call it instead of showing anything.
using MessageBoxHook = void (*)(const char* caption, const char* text);
void SetMessageBoxHook(MessageBoxHook hook);

// Every DrawRotate call while the log is on.
struct DrawRecord {
    const char* entry;  // the texture's archive entry name ("" for none)
    LunaRect dst;
    float z;
    LunaRect src;
    int angle;
    uint32_t argb;
    int blend;
};
void SetDrawLog(bool on);
void ClearDrawLog();
int DrawLogCount();
const DrawRecord* DrawLog();

// Counters since Initialize.
int PresentCount();
int ClearCount();
int BeginSceneCount();
// Makes the next n BeginScene calls fail (return false).
void FailBeginScene(int n);

// Sound plays queued since the last clear, by entry name, in order.
void ClearSoundLog();
int SoundLogCount();
const char* SoundLogEntry(int index);

// The back buffer as 640x480 0xAARRGGBB pixels, rows top-down; false without graphics.
bool ReadBackBuffer(uint32_t* pixels);

const char* TextureEntryName(LTEXTURE texture);
bool TextureLoaded(LTEXTURE texture);
int TextureWidth(LTEXTURE texture);
int TextureHeight(LTEXTURE texture);

}  // namespace LunaTest
