// Start-up and shutdown of the program, and the procedure of its one window.
// RunApplication runs the start-up list in order; every path after GameInit ends
// in the same shutdown, and the process exit code is 0 on all of them.
#include "app/App.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "game/Main.h"
#include "luna/Entry.h"
#include "luna/File.h"
#include "luna/Luna.h"
#include "luna/Win.h"
#include "shell/Shell.h"

namespace {

// Makes the folder that holds the program the current directory, so that every
// relative data path of the game resolves there.
void EnterProgramFolder()
{
    char path[PATH_MAX] = {};
    if (Win::GetModuleFileName(path, sizeof path) <= 0) return;
    char* slash = std::strrchr(path, '/');
    if (slash == path) slash[1] = '\0';  // the program lies in the root folder
    else if (slash) *slash = '\0';       // a path without a separator stays whole
    Win::SetCurrentDirectory(path);
}

// The window's outer geometry for the client size of the game library's screen.
struct WindowGeometry {
    uint32_t style;
    int x, y, width, height;
};

WindowGeometry PlanWindow()
{
    WindowGeometry g{};
    Luna::GetScreenSize(&g.width, &g.height);
    if (Luna::GetWindowMode() == 0) {
        g.style = WS_POPUP;  // full screen at (0, 0)
        return g;
    }
    if (Luna::GetWindowFrame()) {
        // No sizing border and no maximise box: the client area stays 640 x 480.
        g.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        g.width += Win::GetSystemMetrics(SM_CXEDGE) + Win::GetSystemMetrics(SM_CXDLGFRAME) +
                   Win::GetSystemMetrics(SM_CXBORDER);
        g.height += Win::GetSystemMetrics(SM_CYCAPTION) + Win::GetSystemMetrics(SM_CYEDGE) +
                    Win::GetSystemMetrics(SM_CYDLGFRAME) + Win::GetSystemMetrics(SM_CYBORDER);
    } else {
        g.style = WS_POPUP;
    }
    // The screen half is a signed division, the window half an unsigned one.
    g.x = Win::GetSystemMetrics(SM_CXSCREEN) / 2 - static_cast<int>(static_cast<unsigned>(g.width) / 2u);
    g.y = Win::GetSystemMetrics(SM_CYSCREEN) / 2 - static_cast<int>(static_cast<unsigned>(g.height) / 2u);
    return g;
}

// Low and high words of a message parameter, as signed and as unsigned 16-bit values.
int LowWord(intptr_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
int HighWord(intptr_t value) { return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF)); }
int LowWordUnsigned(intptr_t value) { return static_cast<int>(value & 0xFFFF); }
int HighWordUnsigned(intptr_t value) { return static_cast<int>((value >> 16) & 0xFFFF); }

// The game library's start and the game itself, once the window exists.
void RunGame()
{
    Luna::BootLog("Luna for VESPRA");
    Luna::BootLog(" -> Create Window...");
    if (!Luna::Initialize()) return;

    Luna::LogOut("\n-------------------------->> Start Application <<--------------------------\n\n");
    Luna::SetLastFrameTime(Win::TimeGetTime());
    GameMain(0, nullptr);  // the game takes no command line
    Luna::LogOut("\n-------------------------->> Exit Application <<--------------------------\n\n");
}

}  // namespace

bool OpenMainWindow()
{
    const char* name = Luna::GetApplicationName();

    const WindowClass windowClass{CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, MainWindowProc, name};
    if (!Win::RegisterClass(&windowClass)) {
        Luna::LogOut("  エラー : ウィンドウクラスの登録に失敗しました\n");
        Luna::MsgBox(MB_ICONERROR, "Error", "ウィンドウクラスのレジストに失敗");
        return false;
    }

    const WindowGeometry g = PlanWindow();
    HWND window = Win::CreateWindowEx(WS_EX_ACCEPTFILES, name, name, g.style, g.x, g.y, g.width, g.height);
    Luna::SetWindowHandle(window);
    if (!window) {
        Luna::LogOut("  エラー : ウィンドウの生成に失敗しました\n");
        Luna::MsgBox(MB_ICONERROR, "Error", "ウィンドウの生成に失敗");
        return false;
    }
    Win::UpdateWindow(window);
    Win::ShowWindow(window, SW_SHOW);
    return true;
}

void GameInit()
{
    Luna::SetApplicationName("VESPRA");
    Luna::SetScreenSize(640, 480);
    Luna::SetFrameRate(60);

    LoadOptions();

    char name[256];
    BuildApplicationName(name, sizeof name);
    if (!quitting) Luna::SetApplicationName(name);

    Luna::SetWindowMode(options.windowed == 1 ? 1 : 0);
    Luna::SetShowCursor(0);
    Luna::SetFrameRateTitle(0);
    Luna::AddMessageCallback(WM_KEYDOWN, OnKeyDown);
    Luna::SetUseOption(7);  // graphics, input, sound effects
    Luna::SetBootLog(0);
}

int RunApplication(HINSTANCE)
{
    EnterProgramFolder();
    // What saves and screenshots cut short by a killed run left behind.
    LunaFile::RemoveLeftovers(".\\data");
    LunaFile::RemoveLeftovers(".\\ss");
    GameInit();
    if (Luna::GetQuitFlag()) return 0;

    // One running copy per application name: a copy whose options give the same
    // name notes is refused; a failed lock counts as another copy.
    HANDLE mutex = Win::CreateMutex(Luna::GetApplicationName());
    if (Win::WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0) {
        Luna::MsgBox(MB_ICONERROR, "Error", "2重起動は出来ません");
    } else if (OpenMainWindow()) {
        RunGame();
    }

    Luna::Finalize();
    if (mutex) Win::CloseHandle(mutex);
    // The quit message that ends the game carries 0, and the failure paths took
    // no message at all.
    return static_cast<int>(Luna::GetMessageWParam());
}

LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(false);
        break;
    case WM_DESTROY:
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(true);
        Win::PostQuitMessage(0);
        break;
    case WM_MOVE:
        Luna::SetWindowPosition(LowWord(lParam), HighWord(lParam));
        break;
    case WM_SIZE:
        if (Luna::IsMessageDriven()) Luna::SetScreenSize(LowWordUnsigned(lParam), HighWordUnsigned(lParam));
        break;
    case WM_SIZING:
        if (Luna::IsMessageDriven() && lParam) {
            const LunaRect* rect = reinterpret_cast<const LunaRect*>(lParam);
            Luna::SetScreenSize(rect->right - rect->left, rect->bottom - rect->top);
        }
        break;
    case WM_PAINT:
        // The message-driven mode is never selected by this game, so the game runs
        // from RunApplication and never from here; WM_STYLECHANGING and
        // WM_STYLECHANGED need nothing of their own for the same reason.
        if (Luna::IsMessageDriven()) GameMain(0, nullptr);
        break;
    case WM_CLOSE:
        // From here on the game library reports no window.
        LunaThread::SuspendAll();
        Luna::SetWindowHandle(nullptr);
        Win::SendMessage(window, WM_DESTROY, 0, 0);
        break;
    case WM_ACTIVATEAPP:
        Luna::SetActive(wParam != 0);
        if (wParam != 0) LunaThread::ResumeAll();
        else LunaThread::SuspendAll();
        break;
    case WM_CHAR:
        LunaTextInput::AddChar(static_cast<uint32_t>(wParam));
        break;
    case WM_LBUTTONDBLCLK:
        LunaInput::SetLeftDoubleClick();
        break;
    case WM_RBUTTONDBLCLK:
        LunaInput::SetRightDoubleClick();
        break;
    case WM_MBUTTONDBLCLK:
        LunaInput::SetMiddleDoubleClick();
        break;
    case WM_MOUSEWHEEL:
        LunaInput::AddMouseWheel(HighWord(static_cast<intptr_t>(wParam)));
        break;
    case MM_MCINOTIFY:
        if (wParam == 1) LunaMci::OnNotify();
        break;
    case WM_GRAPHNOTIFY:
        LunaDirectShow::OnGraphEvent();
        break;
    default:
        break;
    }

    // Every callback registered for this message, in registration order; this is
    // how OnKeyDown receives WM_KEYDOWN.
    const int count = Luna::GetMessageCallbackCount();
    for (int i = 0; i < count; ++i) {
        uint32_t callbackMessage = 0;
        LunaMessageCallback handler = nullptr;
        Luna::GetMessageCallback(i, &callbackMessage, &handler);
        if (callbackMessage == message && handler) handler(wParam, lParam);
    }

    return Win::DefWindowProc(window, message, wParam, lParam);
}
