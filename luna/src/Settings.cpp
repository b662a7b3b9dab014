// The start-up settings store, the message-callback table, the window state the
// window procedure keeps, and the operations that have nothing to do here (logs,
// the thread table, text input, mouse, MCI, DirectShow).
#include <cstdio>
#include <cstring>

#include "Internal.h"

namespace {

constexpr int kMaxCallbacks = 64;

struct Callback {
    uint32_t message;
    LunaMessageCallback handler;
};

char applicationName[256] = "Luna";
int screenWidth = 640;
int screenHeight = 480;
int windowMode = 0;
int showCursor = 0;
int frameRateTitle = 0;
uint32_t useOptions = 0;
int bootLog = 0;

Callback callbacks[kMaxCallbacks];
int callbackCount = 0;

HWND windowHandle = nullptr;
int active = 1;
int windowX = 0;
int windowY = 0;
int quitFlag = 0;
WPARAM messageWParam = 0;

}  // namespace

namespace LunaInternal {

void SetQuitFlag(int on) {
    quitFlag = on;
}

void SetMessageWParam(WPARAM wParam) {
    messageWParam = wParam;
}

void ClearMessageCallbacks() {
    callbackCount = 0;
}

// The run state goes back to its start value at every Finalize, so a process can
// start the library again (tests do); the settings themselves stay.
void ResetRunState() {
    windowHandle = nullptr;
    active = 1;
    quitFlag = 0;
    messageWParam = 0;
}

void ResetSettingsStore() {
    std::snprintf(applicationName, sizeof applicationName, "%s", "Luna");
    screenWidth = 640;
    screenHeight = 480;
    windowMode = 0;
    showCursor = 0;
    frameRateTitle = 0;
    useOptions = 0;
    bootLog = 0;
    callbackCount = 0;
    windowX = 0;
    windowY = 0;
    Luna::SetFrameRate(60);
    ResetRunState();
}

}  // namespace LunaInternal

namespace Luna {

void SetApplicationName(const char* name) {
    std::snprintf(applicationName, sizeof applicationName, "%s", name != nullptr ? name : "");
}

const char* GetApplicationName() {
    return applicationName;
}

void SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void GetScreenSize(int* width, int* height) {
    if (width != nullptr) *width = screenWidth;
    if (height != nullptr) *height = screenHeight;
}

void SetWindowMode(int windowed) {
    windowMode = windowed;
}

int GetWindowMode() {
    return windowMode;
}

int GetWindowFrame() {
    return 1;
}

void SetShowCursor(int show) {
    showCursor = show;
}

int GetShowCursor() {
    return showCursor;
}

void SetFrameRateTitle(int on) {
    frameRateTitle = on;
}

void SetUseOption(uint32_t options) {
    useOptions = options | 1u;   // graphics is always started
}

uint32_t GetUseOption() {
    return useOptions;
}

int IsMessageDriven() {
    return 0;
}

void SetBootLog(int on) {
    bootLog = on;
}

// No boot log is ever painted and no log file is set in this program.
void BootLog(const char*) {}

void LogOut(const char*, ...) {}

bool AddMessageCallback(uint32_t message, LunaMessageCallback handler) {
    if (callbackCount >= kMaxCallbacks) return false;
    callbacks[callbackCount].message = message;
    callbacks[callbackCount].handler = handler;
    ++callbackCount;
    return true;
}

int GetMessageCallbackCount() {
    return callbackCount;
}

void GetMessageCallback(int index, uint32_t* message, LunaMessageCallback* handler) {
    bool valid = index >= 0 && index < callbackCount;
    if (message != nullptr) *message = valid ? callbacks[index].message : 0;
    if (handler != nullptr) *handler = valid ? callbacks[index].handler : nullptr;
}

HWND GetWindowHandle() {
    return windowHandle;
}

void SetWindowHandle(HWND window) {
    windowHandle = window;
}

int IsActive() {
    return active;
}

void SetActive(int on) {
    active = on;
}

void SetWindowPosition(int x, int y) {
    windowX = x;
    windowY = y;
}

int GetQuitFlag() {
    return quitFlag;
}

WPARAM GetMessageWParam() {
    return messageWParam;
}

}  // namespace Luna

// The worker-thread table is empty in this program, nothing reads typed text or
// the mouse, and neither MCI nor DirectShow is ever opened.
namespace LunaThread {
void SuspendAll() {}
void ResumeAll() {}
}  // namespace LunaThread

namespace LunaTextInput {
void AddChar(uint32_t) {}
}  // namespace LunaTextInput

namespace LunaInput {
void SetLeftDoubleClick() {}
void SetRightDoubleClick() {}
void SetMiddleDoubleClick() {}
void AddMouseWheel(int) {}
}  // namespace LunaInput

namespace LunaMci {
void OnNotify() {}
}  // namespace LunaMci

namespace LunaDirectShow {
void OnGraphEvent() {}
}  // namespace LunaDirectShow
