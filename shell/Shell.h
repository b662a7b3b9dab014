// The application shell: start-up and the main window's procedure, the options
// file with the application name built from it, the function keys, and the
// mapping of keyboard and joystick 0 onto the game's per-frame input state.
// RunApplication itself is declared in luna/Entry.h. Main thread only.
#pragma once
#include <cstddef>

#include "game/state/GameState.h"
#include "luna/Win.h"

// Window procedure of the main window: the message's own handling, then every
// registered message callback for this message in registration order, then the
// default handling, whose result is returned.
LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Registers the window class and creates the one main window, named by the
// application name, framed or full screen by the window mode; the game library
// keeps its handle. False, after its error box, when either fails.
bool OpenMainWindow();

// Configures the game library before the window exists and reads
// ".\data\options.vsx" into `options` (a missing or unreadable file leaves the
// fields as they are). Called once by RunApplication.
void GameInit();

// Rebuilds the application name from the current options and hands it to the
// game library, unless `quitting` is set.
void UpdateTitleText();

// Writes the five options as "%ld," each, nothing else, through a temporary file
// and a rename. A file that cannot be written is left as it was; `options` is
// never touched.
void SaveOptions();

// The application name: "VESPRA", then " F2/F3[<n> frameskip]" when frameSkip is
// not 0, then " F4[background off]" when backgroundOff is not 0. Always
// terminated; cut short when size is too small.
void BuildApplicationName(char* out, size_t size);

// WM_KEYDOWN callback: Esc, F1, F2, F3, F4, F8 and F12. wParam is the
// virtual-key code; lParam is not used.
void OnKeyDown(WPARAM wParam, LPARAM lParam);

// The input state of this frame from the last LunaInput::Refresh: every pair's
// now moves into before, then the keys and joystick 0 set the new now values.
InputState ReadInput(const KeyMap* map, InputState previous);
