// The layer under the game: the player's options and their file, the
// application name built from them, and the mapping of keyboard and joystick 0
// onto the per-frame input state. It knows nothing of the game above it. Main
// thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// Index of each pair of InputState. Pairs 7 to 12 are spare and always 0.
namespace InputSignal {
constexpr int Left = 0;
constexpr int Up = 1;
constexpr int Right = 2;
constexpr int Down = 3;
constexpr int ActionA = 4;
constexpr int ActionB = 5;
constexpr int ActionC = 6;
constexpr int PadButton0 = 13;
constexpr int PadButton9 = 22;
constexpr int Count = 23;
}  // namespace InputSignal

// One input signal: a hold is now 1, a press is now 1 with before 0.
struct InputPair {
    int32_t now;
    int32_t before;
};

struct InputState {
    InputPair pair[InputSignal::Count];
};

// Joystick button numbers assigned to actions A, B and C (the key file's order).
struct KeyMap {
    int32_t button[3];
};

// The player's options, in the order of the options file.
struct Options {
    int32_t windowed;       // 1 = framed window, anything else = full screen
    int32_t soundOff;       // 1 = no sound effects
    int32_t musicOff;       // 1 = no music
    int32_t frameSkip;      // undrawn iterations between drawn frames, 0 to 9 (not limited when read)
    int32_t backgroundOff;  // 1 = the static picture instead of the meshes
};

// The player's options, read at start-up, changed by the function keys and the
// options screen.
extern Options options;
// Shutting down: set when the game quits; the application name is no longer handed over.
extern uint8_t quitting;

// Reads ".\data\options.vsx" into `options`: five "%ld," fields. A missing or
// unreadable file leaves the fields as they are; a field that fails to read keeps
// its value, and so do the fields after it.
void LoadOptions();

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

// The input state of this frame from the last LunaInput::Refresh: every pair's
// now moves into before, then the keys and joystick 0 set the new now values.
InputState ReadInput(const KeyMap* map, InputState previous);
