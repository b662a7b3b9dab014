// Seams for tests: scripted input, posted messages, pacing, and logs of what the
// game drew and played. The game never includes this header.
#pragma once
#include <cstddef>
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
    const char* entry;  // the texture's archive entry name ("" for none), valid for the whole process
    LunaRect dst;
    float z;
    LunaRect src;
    int angle;
    uint32_t argb;
    int blend;
};
void SetDrawLog(bool on);
// Off: DrawRotate only records (into the log, when on) and leaves the back buffer
// alone, for tests that run many frames and read no pixels. On by default.
void SetDrawPixels(bool on);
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

// The drawing path: true while graphics runs on the CPU path.
bool DrawsOnCpu();
// The path choice for a renderer described by hand: SDL's renderer name, whether
// it reports hardware acceleration, its OpenGL renderer string (null when it is
// not OpenGL) and the VESPRA_DRAW value (null when unset). True: the CPU path.
bool ChoosesCpuPath(const char* rendererName, bool accelerated, const char* glRenderer, const char* forced);
// What a child process finds when it makes the renderer SDL makes by itself on
// this display (the question the automatic path choice asks), the child told to
// act out `fault` first ("crash", "hang", "garble"; null for none) and given
// timeoutMs to answer. `outcome`: "made", "none" (it made no renderer) or
// "failed" (no answer); texts end at their buffers.
struct RendererProbe {
    char outcome[8];
    char rendererName[64];
    bool accelerated;
    char glRenderer[256];
    char detail[256];
};
RendererProbe ProbeRenderer(const char* fault, int timeoutMs);
// 1 when the window's X display offers direct rendering, 0 when it offers none,
// -1 when there is no window on X to ask about.
int DisplayOffersDirectRendering();
// Threads that fill the CPU path's frame, the calling one included; 0 lets the
// machine decide. On the direct filler each draw is filled at once on the calling
// thread, by the earlier span filler, for comparison. Both hold until Finalize.
void SetDrawThreads(int threads);
void SetDirectSpanFiller(bool on);
// Off: the spans are filled four pixels a step even where the processor could take
// eight (AVX2). Holds until Finalize. Available: the processor has the eight.
void SetWideSpanFill(bool on);
bool WideSpanFillAvailable();
// The CPU path's copy of a frame into a window's pixels as Present makes it (the
// frame scaled into the largest rectangle of its shape, black around it): frame
// and window as 0x..RRGGBB rows, each as wide as it is, on `threads` threads (the
// fill workers, as Present does; 1: the calling thread alone).
void CopyFrameToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* window, int windowWidth,
                       int windowHeight, int threads);
// The window's own pixels on the CPU path (the last frame Present showed), rows
// top-down, into `pixels` when it holds `capacity` of them; false without them.
bool ReadWindowPixels(uint32_t* pixels, int capacity, int* width, int* height);

const char* TextureEntryName(LTEXTURE texture);
bool TextureLoaded(LTEXTURE texture);
int TextureWidth(LTEXTURE texture);
int TextureHeight(LTEXTURE texture);

// The clock behind pacing, Win::TimeGetTime and Luna::GetFPS. While set, SyncFrame
// reads now() and waits only through sleep(ns), which is expected to advance what
// now() returns. Null for either restores the real monotonic clock.
using ClockNow = uint64_t (*)();            // nanoseconds
using ClockSleep = void (*)(uint64_t ns);
void SetClock(ClockNow now, ClockSleep sleep);

// Called on the main thread once per turn of SyncFrame's wait while the window is
// inactive (turn 0, 1, ...), before it waits for the next event; a test posts or
// pushes the event that ends the wait from here. Null for none.
using InactiveHook = void (*)(int turn);
void SetInactiveHook(InactiveHook hook);

// The sound thread: while held it takes no commands, so the 64-slot queue fills.
void HoldSoundThread(bool hold);
// Blocks until the sound thread has taken every queued command and pending load
// (returns at once when it is held or not running).
void WaitForSoundThread();
bool SoundLoaded(LSOUND sound);              // the entry decoded into a playable voice
int SoundQueueMerged();                      // Plays merged into a queued one since Initialize
int SoundQueueDropped();                     // commands dropped on a full queue since Initialize
int SoundCommandsTaken();                    // commands the sound thread has taken since Initialize

// While set, LunaPath::Open of this one game path for reading gives a stream over
// a copy of the bytes instead of the file, so a reader can be fed without the file
// system (a fuzz target runs it that way). A null path serves nothing again. Set
// it only while no other thread opens files.
void ServeFileFromMemory(const char* path, const void* bytes, size_t size);

// Back to the start-up defaults: every setting, the message-callback table, the
// quit flag and the test seams above (scripted input off, pacing on, no hooks,
// logs off and empty, pixels drawn, the real clock).
void ResetSettings();

}  // namespace LunaTest
