// The small set of window-system calls that start-up, the window procedure and
// the music binding make, as this game library provides them on SDL2.
// Message numbers, virtual-key codes and flags keep their Windows values, so the
// window procedure reads the same messages on every platform.
#pragma once
#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HWND = struct LunaWindowObject*;      // the one main window
using HANDLE = struct LunaHandleObject*;    // a named single-instance lock
using HMODULE = struct LunaModuleObject*;   // a shared library opened by name
using HICON = struct LunaIconObject*;
using HINSTANCE = struct LunaInstanceObject*;
using WNDPROC = LRESULT (*)(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Messages the pump delivers or start-up synthesises.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_STYLECHANGING = 0x007C;
constexpr uint32_t WM_STYLECHANGED = 0x007D;
constexpr uint32_t WM_SETICON = 0x0080;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t MM_MCINOTIFY = 0x03B9;
constexpr uint32_t WM_GRAPHNOTIFY = 0x0401;

// Virtual-key codes carried in WM_KEYDOWN's wParam.
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F2 = 0x71;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F12 = 0x7B;

constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t ICON_BIG = 1;
constexpr uint32_t SW_SHOW = 5;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 0x102;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;

constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_EX_ACCEPTFILES = 0x00000010u;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;

struct WindowClass {
    uint32_t style;
    WNDPROC windowProc;
    const char* className;
};

namespace Win {

// The running program's own file path (from /proc/self/exe), '/' separated.
// Writes at most size bytes including the terminator; returns the length, 0 on failure.
int GetModuleFileName(char* path, int size);
bool SetCurrentDirectory(const char* path);
// The current directory, '/' separated, into path (size bytes with the
// terminator); returns its length, 0 when it does not fit or cannot be read.
int GetCurrentDirectory(char* path, int size);

// A single-instance lock named by `name` (any text; it is escaped into a lock-file
// name in the user's runtime folder). Returns null when the lock file cannot be made.
HANDLE CreateMutex(const char* name);
// WAIT_OBJECT_0 when this process now holds the lock, WAIT_TIMEOUT when another
// process holds it, WAIT_FAILED for a null handle. Only a zero timeout is supported.
uint32_t WaitForSingleObject(HANDLE handle, uint32_t milliseconds);
void CloseHandle(HANDLE handle);

// Starts the video system and remembers the procedure of the class; false when
// the video system cannot start.
bool RegisterClass(const WindowClass* windowClass);
int GetSystemMetrics(int index);
// Creates the main window with a client area of the given size less the frame
// metrics (style decides window or desktop full screen); calls the class's
// procedure with WM_CREATE before returning. Null on failure.
HWND CreateWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                    int x, int y, int width, int height);
void UpdateWindow(HWND window);
void ShowWindow(HWND window, uint32_t command);
uint32_t TimeGetTime();  // milliseconds of a monotonic clock
int ShowCursor(bool show);
void PostQuitMessage(int exitCode);
// Calls the window's procedure directly and returns its result.
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// The default handling: WM_CLOSE destroys the window (through the procedure's
// WM_DESTROY), WM_SETICON sets the window icon, everything else returns 0.
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// A modal error box; when no display can show one, "caption: text" goes to
// standard error. Returns when dismissed.
int MessageBox(HWND owner, const char* text, const char* caption, uint32_t flags);

HINSTANCE GetModuleHandle(const char* name);
// Icon 101 is the game's window icon, the file "image/icon.png" of the program folder
// (a 64x64 RGBA PNG). Null when it cannot be read.
HICON LoadIcon(HINSTANCE instance, int resourceId);

// Opens a shared library by path (turned from '\' to '/'); null when it cannot.
HMODULE LoadLibrary(const char* path);
void* GetProcAddress(HMODULE module, const char* name);
void FreeLibrary(HMODULE module);

}  // namespace Win
