// The main window on SDL and the message pump: SDL events become the Windows
// messages the window procedure reads, delivered only from inside Luna::SyncFrame,
// which then waits while the window is inactive and paces the frame. Start-up and
// shutdown of the whole library (Luna::Initialize, Luna::Finalize) live here too.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "Internal.h"
#include "luna/LunaTest.h"

namespace {

// Messages come from two sources, the posted queue and SDL's event queue; Pump drains both, and
// Dispatch hands each one to the window's procedure, by default BuiltInWindowProc, which ends in
// DefWindowProc. Closing runs as a chain: WM_CLOSE reaches DefWindowProc, which sends WM_DESTROY,
// whose built-in handling posts the quit that makes SyncFrame return 0. The functions share one
// window object and plain unlocked globals. Finalize puts the window, queue and quit state back to
// their starting values, while the test hooks and the pacing switch outlive it.
struct PostedMessage {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
};

// True between StartVideo and StopVideo; SDL calls that need the video subsystem are guarded by
// it.
bool videoStarted = false;
bool classRegistered = false;
// Kept from RegisterClass for the next CreateWindowEx; null makes the window fall back to
// BuiltInWindowProc.
WNDPROC classProc = nullptr;
char className[256] = "";

LunaWindowObject* window = nullptr;
int cursorCounter = 0;
// The window covers the desktop by its own size and place, since the window
// system does not do full screen for it.
bool coveringDesktop = false;

std::deque<PostedMessage> posted;
bool quitPosted = false;
int quitCode = 0;
// Latched when Pump reports the quit; from then on SyncFrame returns 0 at once, until Finalize
// clears it.
bool quitTaken = false;

bool pacingOn = true;
LunaTest::InactiveHook inactiveHook = nullptr;
LunaTest::MessageBoxHook messageBoxHook = nullptr;

// Letters and digits use their upper-case ASCII codes, as Windows virtual keys do: SDLK_c is 2
// past SDLK_a, giving 'A' + 2 = 0x43. Left and right Shift or Ctrl merge into one code, and an
// unmapped key gives 0, which is still sent as a WM_KEYDOWN.
uint32_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return uint32_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return uint32_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + uint32_t(key - SDLK_F1);
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return 0x0D;
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_PAUSE: return 0x13;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    default: return 0;
    }
}

bool OurWindowEvent(const SDL_WindowEvent& e) {
    // An ID of 0 is accepted even when no window exists; any other ID must match the current SDL
    // window.
    return e.windowID == 0 || (window != nullptr && window->sdl != nullptr &&
                               e.windowID == SDL_GetWindowID(window->sdl));
}

// Hands one message to the window's procedure; once the window has been destroyed
// nothing more reaches it.
void Dispatch(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        // With no window the built-in procedure still runs on a null handle, so message callbacks
        // are called and a close can end the run.
        LunaInternal::BuiltInWindowProc(nullptr, message, wParam, lParam);
        return;
    }
    if (window->destroyed) return;
    WNDPROC proc = window->proc != nullptr ? window->proc : LunaInternal::BuiltInWindowProc;
    proc(window, message, wParam, lParam);
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Dispatch(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (!OurWindowEvent(e.window)) break;
        LunaInternal::ForgetWindowCopiedAhead();
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Dispatch(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Dispatch(WM_ACTIVATEAPP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: Dispatch(WM_ACTIVATEAPP, 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Uncovered while the game stands still: show the last frame again.
            if (window != nullptr && !window->destroyed) LunaInternal::ShowBackBuffer();
            break;
        case SDL_WINDOWEVENT_MOVED: {
            LPARAM packed = LPARAM((uint32_t(uint16_t(e.window.data2)) << 16) | uint16_t(e.window.data1));
            Dispatch(WM_MOVE, 0, packed);
            break;
        }
        default: break;
        }
        break;
    case SDL_KEYDOWN: {
        // With Alt held Windows sends WM_SYSKEYDOWN, which the key callbacks never see.
        if ((e.key.keysym.mod & KMOD_ALT) != 0) break;
        LPARAM lParam = LPARAM(1 | (uint32_t(e.key.keysym.scancode & 0xFF) << 16) |
                               (e.key.repeat != 0 ? 1u << 30 : 0u));
        Dispatch(WM_KEYDOWN, VirtualKey(e.key.keysym.sym), lParam);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.clicks != 2) break;
        if (e.button.button == SDL_BUTTON_LEFT) Dispatch(WM_LBUTTONDBLCLK, 0, 0);
        if (e.button.button == SDL_BUTTON_RIGHT) Dispatch(WM_RBUTTONDBLCLK, 0, 0);
        if (e.button.button == SDL_BUTTON_MIDDLE) Dispatch(WM_MBUTTONDBLCLK, 0, 0);
        break;
    case SDL_MOUSEWHEEL:
        Dispatch(WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(e.wheel.y * 120))) << 16), 0);
        break;
    case SDL_JOYDEVICEADDED:
        LunaInternal::OnJoystickAdded(e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        LunaInternal::OnJoystickRemoved(e.jdevice.which);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        LunaInternal::OnRenderReset();
        break;
    default:
        break;
    }
}

// Drains every posted message and SDL event; true once the quit message was taken.
bool Pump() {
    for (;;) {
        // Tested before each message, so a quit posted by a handler stops the drain at once and
        // leaves the remaining messages queued.
        if (quitPosted) {
            quitTaken = true;
            LunaInternal::SetMessageWParam(WPARAM(quitCode));
            return true;
        }
        if (!posted.empty()) {
            PostedMessage m = posted.front();
            // Copied and removed before dispatch, because the handler may post more messages to
            // this queue. Those run before the next SDL event is polled.
            posted.pop_front();
            Dispatch(m.message, m.wParam, m.lParam);
            continue;
        }
        SDL_Event e;
        if (videoStarted && SDL_PollEvent(&e) != 0) {
            Translate(e);
            continue;
        }
        return false;
    }
}

bool DummyVideo() {
    // Judged from the environment alone, so the answer is available even when video failed to
    // start.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

bool StartVideo() {
    // RegisterClass and Initialize both come through here; SDL counts subsystem starts, so a
    // single start must match the single quit in StopVideo.
    if (videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoStarted = true;
    return true;
}

// Lays the window over the whole area of its display, once more after it is
// shown: the place given to a hidden window does not hold when it is mapped.
void CoverDesktop(SDL_Window* sdl) {
    SDL_Rect area{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(sdl);
    if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &area) != 0 || area.w <= 0 || area.h <= 0) return;
    SDL_SetWindowPosition(sdl, area.x, area.y);
    SDL_SetWindowSize(sdl, area.w, area.h);
    SDL_RaiseWindow(sdl);
}

// Shows the window, over the desktop again when it covers it.
void Show(SDL_Window* sdl) {
    SDL_ShowWindow(sdl);
    if (coveringDesktop) CoverDesktop(sdl);
}

// Full screen: asked of the window system where it does it, else the window
// itself made borderless and laid over its display's whole area.
void EnterFullScreen(SDL_Window* sdl) {
    if (LunaInternal::WindowSystemDoesFullScreen(sdl)) {
        coveringDesktop = false;
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect area{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(sdl);
    if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        // No desktop to measure: the window system's own full screen is all there is.
        coveringDesktop = false;
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    coveringDesktop = true;
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    CoverDesktop(sdl);
}

// Back to the framed window of the screen size, centred.
void LeaveFullScreen(SDL_Window* sdl) {
    if (coveringDesktop) {
        coveringDesktop = false;
        SDL_SetWindowBordered(sdl, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(sdl, 0);
    }
    int width, height;
    Luna::GetScreenSize(&width, &height);
    SDL_SetWindowSize(sdl, width, height);
    SDL_SetWindowPosition(sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool InFullScreen(SDL_Window* sdl) {
    return coveringDesktop || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

LunaWindowObject* MakeWindow(const char* title, bool windowed, int width, int height, WNDPROC proc) {
    SDL_Window* sdl = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (sdl == nullptr) return nullptr;
    coveringDesktop = false;
    if (!windowed) EnterFullScreen(sdl);
    auto* made = new LunaWindowObject{sdl, proc, false, false, false};
    return made;
}

// The library's own start-up failures: an error box naming what failed and why.
void ReportStartFailure(const char* what) {
    char text[512];
    // SDL_GetError must be read before another SDL call can replace its text; a message over 511
    // characters is cut.
    std::snprintf(text, sizeof text, "%s: %s", what, SDL_GetError());
    Win::MessageBox(nullptr, text, "Error", MB_ICONERROR);
}

}  // namespace

namespace LunaInternal {

LunaWindowObject* Window() {
    return window;
}

SDL_Window* SdlWindow() {
    // Still returns the SDL window after a close, since it is only hidden until Finalize.
    return window != nullptr ? window->sdl : nullptr;
}

bool VideoStarted() {
    return videoStarted;
}

void StopVideo() {
    if (!videoStarted) return;
    // Events left in the queue are dropped so that a later start does not receive them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

// Works in three steps: the library's own reaction, then the registered callbacks for this
// message, then DefWindowProc. Callbacks return nothing to it, so they cannot hold back the
// default handling.
LRESULT BuiltInWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Paired with the WM_DESTROY case: the counter goes from 0 to -1 here and back to 0 there,
        // provided the setting is unchanged in between.
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(false);
        break;
    case WM_DESTROY:
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(true);
        Win::PostQuitMessage(0);
        break;
    case WM_MOVE:
        // The 16-bit casts restore the sign lost in packing: 0xFFFB becomes -5.
        Luna::SetWindowPosition(int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF));
        break;
    case WM_CLOSE:
        Luna::SetWindowHandle(nullptr);
        break;
    case WM_ACTIVATEAPP:
        Luna::SetActive(wParam != 0);
        break;
    default:
        break;
    }
    // The count is read again on each turn, so a callback that changes the list affects the rest
    // of this loop.
    for (int i = 0; i < Luna::GetMessageCallbackCount(); ++i) {
        uint32_t m;
        LunaMessageCallback handler;
        Luna::GetMessageCallback(i, &m, &handler);
        if (m == message && handler != nullptr) handler(wParam, lParam);
    }
    return Win::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace LunaInternal

namespace Win {

bool RegisterClass(const WindowClass* windowClass) {
    if (windowClass == nullptr) return false;
    if (!StartVideo()) {
        // The caller's box names the window class; what SDL said goes here.
        std::fprintf(stderr, "luna: the video system cannot start: %s\n", SDL_GetError());
        return false;
    }
    classRegistered = true;
    classProc = windowClass->windowProc;
    std::snprintf(className, sizeof className, "%s", windowClass->className != nullptr ? windowClass->className : "");
    return true;
}

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;   // no frame around the client area
    SDL_DisplayMode mode;
    if (videoStarted && SDL_GetDesktopDisplayMode(0, &mode) == 0) return index == SM_CXSCREEN ? mode.w : mode.h;
    // Used when video is off or the display mode cannot be read.
    return index == SM_CXSCREEN ? 640 : 480;
}

HWND CreateWindowEx(uint32_t, const char*, const char* title, uint32_t style, int, int, int width, int height) {
    // One window at a time: even a closed one blocks a new one until Finalize.
    if (!classRegistered || !videoStarted || window != nullptr) return nullptr;
    bool windowed = (style & WS_CAPTION) != 0;
    // The caller passes an outer size including the frame. GetSystemMetrics returns 0 for the
    // frame parts, so 640 by 480 stays 640 by 480.
    int clientWidth = width - (windowed ? GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) +
                                              GetSystemMetrics(SM_CXBORDER)
                                        : 0);
    int clientHeight = height - (windowed ? GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE) +
                                                GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYBORDER)
                                          : 0);
    if (clientWidth <= 0 || clientHeight <= 0) return nullptr;
    window = MakeWindow(title, windowed, clientWidth, clientHeight, classProc);
    if (window == nullptr) return nullptr;
    Luna::SetWindowHandle(window);
    SDL_SetWindowResizable(window->sdl, SDL_FALSE);
    WNDPROC proc = window->proc != nullptr ? window->proc : LunaInternal::BuiltInWindowProc;
    // Sent after the global and the handle are set, because SendMessage and DefWindowProc compare
    // the handle with the global.
    proc(window, WM_CREATE, 0, 0);
    return window;
}

void UpdateWindow(HWND) {}

void ShowWindow(HWND hwnd, uint32_t) {
    if (hwnd != nullptr && hwnd == window && !window->destroyed) Show(window->sdl);
}

int ShowCursor(bool show) {
    // Calls nest: two hides need two shows before the cursor returns. Without video only the count
    // changes.
    cursorCounter += show ? 1 : -1;
    if (videoStarted) SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCounter;
}

void PostQuitMessage(int exitCode) {
    // The first exit code wins; later calls are ignored.
    if (quitPosted) return;
    quitPosted = true;
    quitCode = exitCode;
}

LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr || hwnd != window) return 0;
    // Marked before the procedure runs, so a following WM_CLOSE does not send WM_DESTROY a second
    // time.
    if (message == WM_DESTROY) window->destroyNotified = true;
    WNDPROC proc = window->proc != nullptr ? window->proc : LunaInternal::BuiltInWindowProc;
    return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (hwnd == nullptr) {
            // No window was ever made: the close still ends the run.
            if (window == nullptr) LunaInternal::BuiltInWindowProc(nullptr, WM_DESTROY, 0, 0);
            return 0;
        }
        if (hwnd != window || window->destroyed) return 0;
        // The window disappears now; its SDL window and renderer go at Finalize.
        if (!window->destroyNotified) SendMessage(hwnd, WM_DESTROY, 0, 0);
        window->destroyed = true;
        SDL_HideWindow(window->sdl);
        return 0;
    case WM_SETICON: {
        SDL_Surface* icon = LunaInternal::IconSurface(reinterpret_cast<HICON>(lParam));
        if (hwnd != nullptr && hwnd == window && icon != nullptr) SDL_SetWindowIcon(window->sdl, icon);
        return 0;
    }
    default:
        return 0;
    }
}

int MessageBox(HWND owner, const char* text, const char* caption, uint32_t flags) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    if (messageBoxHook != nullptr) {
        messageBoxHook(caption, text);
        return 1;
    }
    (void)owner;
    // Under a display-less driver a box could only block or fail: say it on stderr.
    // Otherwise a process of its own shows it: the threads of this one may hold
    // locks that a box drawn here, or in a copy of this process, would wait on.
    if (DummyVideo() || !LunaInternal::ShowBoxInOwnProcess((flags & MB_ICONERROR) != 0, caption, text)) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
    return 1;
}

}  // namespace Win

namespace Luna {

void MsgBox(uint32_t flags, const char* caption, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut; a null format shows an empty box.
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    Win::MessageBox(nullptr, text, caption, flags);
}

int Initialize() {
    if (LunaInternal::GraphicsStarted()) return 1;
    if (!StartVideo()) {
        ReportStartFailure("The video system cannot start");
        return 0;
    }
    if (window == nullptr) {
        // No window was created through the window class: make one with the
        // library's own procedure, as a game shell would.
        int width, height;
        GetScreenSize(&width, &height);
        window = MakeWindow(GetApplicationName(), GetWindowMode() != 0, width, height, nullptr);
        if (window == nullptr) {
            ReportStartFailure("The window cannot be created");
            return 0;
        }
        window->ownedByLibrary = true;
        SetWindowHandle(window);
        LunaInternal::BuiltInWindowProc(window, WM_CREATE, 0, 0);
    }
    if (!window->destroyed) Show(window->sdl);
    SDL_StopTextInput();
    if (!LunaInternal::StartGraphics()) {
        ReportStartFailure("The graphics cannot start");
        return 0;
    }
    // A renderer may make the window anew, back at its first place.
    if (coveringDesktop && !window->destroyed) CoverDesktop(window->sdl);
    if (!LunaInternal::StartInput()) std::fprintf(stderr, "luna: no joystick support: %s\n", SDL_GetError());
    LunaInternal::StartSound();
    LunaInternal::ResetPresentTimes();
    return 1;
}

void Finalize() {
    LunaInternal::StopSound();
    LunaInternal::ReleaseSounds();
    LunaInternal::StopInput();
    LunaInternal::ReleaseFonts();
    LunaInternal::ReleaseTextures();
    LunaInternal::ReleaseSurfaces();
    LunaInternal::StopGraphics();
    LunaInternal::ReleaseIcons();
    if (window != nullptr) {
        if (window->sdl != nullptr) SDL_DestroyWindow(window->sdl);
        delete window;
        window = nullptr;
    }
    coveringDesktop = false;
    if (videoStarted) SDL_ShowCursor(SDL_ENABLE);
    LunaInternal::StopVideo();
    cursorCounter = 0;
    classRegistered = false;
    classProc = nullptr;
    className[0] = '\0';
    posted.clear();
    quitPosted = false;
    quitCode = 0;
    quitTaken = false;
    LunaInternal::ResetRunState();
    LunaInternal::ResetPacing();
}

void Exit() {
    LunaInternal::SetQuitFlag(1);
    // Only queues the close; it takes effect in the next SyncFrame.
    posted.push_back(PostedMessage{WM_CLOSE, 0, 0});
}

int SyncFrame() {
    if (quitTaken) return 0;
    // Finishes the frame's drawing first, since the loop below may wait a long time or close the
    // window.
    LunaInternal::FlushDraws();
    bool reactivated = false;
    int turn = 0;
    for (;;) {
        if (Pump()) return 0;
        if (IsActive() != 0) break;
        reactivated = true;
        // The hook gets the number of turns already waited, from 0, and may post the message that
        // reactivates the window.
        if (inactiveHook != nullptr) inactiveHook(turn);
        ++turn;
        // Skips the wait when the hook has left work for Pump.
        if (!posted.empty() || quitPosted) continue;
        if (videoStarted) {
            // A null event leaves what arrives in the queue for Pump; the 50 ms limit lets the
            // hook run again without events.
            SDL_WaitEventTimeout(nullptr, 50);
        } else {
            SDL_Delay(10);
        }
    }
    if (pacingOn) LunaInternal::PaceFrame(reactivated);
    return 1;
}

void ChangeScreenMode() {
    if (window == nullptr || window->destroyed || window->sdl == nullptr) return;
    LunaInternal::FlushDraws();
    if (InFullScreen(window->sdl)) {
        LeaveFullScreen(window->sdl);
    } else {
        EnterFullScreen(window->sdl);
    }
}

}  // namespace Luna

namespace LunaTest {

void PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Delivered by the next SyncFrame in posting order, ahead of waiting SDL events.
    posted.push_back(PostedMessage{message, wParam, lParam});
}

void SetPacing(bool on) {
    pacingOn = on;
}

void SetInactiveHook(InactiveHook hook) {
    inactiveHook = hook;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    messageBoxHook = hook;
}

void ResetSettings() {
    // The window, queue and quit flags are not touched directly here; Finalize resets those.
    LunaInternal::ResetSettingsStore();
    SetScriptedInput(false);
    ReleaseAllKeys();
    SetJoystick(nullptr);
    SetPacing(true);
    SetInactiveHook(nullptr);
    SetMessageBoxHook(nullptr);
    SetDrawLog(false);
    SetDrawPixels(true);
    ClearDrawLog();
    ClearSoundLog();
    SetClock(nullptr, nullptr);
    HoldSoundThread(false);
    FailBeginScene(0);
}

}  // namespace LunaTest
