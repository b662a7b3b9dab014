// The program's top: start-up and the main window's procedure, the start-up
// configuration of the game library, and the function keys. It calls the game
// and the layer under it; nothing calls up into it. RunApplication itself is
// declared in luna/Entry.h. Main thread only.
#pragma once
#include <cstdint>

#include "luna/Win.h"

// Window procedure of the main window: the message's own handling, then every
// registered message callback for this message in registration order, then the
// default handling, whose result is returned.
LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Registers the window class and creates the one main window, named by the
// application name, framed or full screen by the window mode; the game library
// keeps its handle. False, after its error box, when either fails.
bool OpenMainWindow();

// Configures the game library before the window exists and reads the options
// file into `options` (see LoadOptions). Called once by RunApplication.
void GameInit();

// WM_KEYDOWN callback: Esc, F1, F2, F3, F4, F8 and F12. wParam is the
// virtual-key code; lParam is not used.
void OnKeyDown(WPARAM wParam, LPARAM lParam);

