// Keyboard and joystick 0, sampled once per frame by LunaInput::Refresh. Key codes
// are DirectInput's, which name key positions just as SDL scancodes do. Refresh
// only lets SDL update its state: window messages still wait for SyncFrame.
#include <cstring>

#include "Internal.h"
#include "luna/LunaTest.h"

namespace {

// Size of the key arrays, indexed directly by DIK code; the highest code in the table is 0xD3.
constexpr int kKeys = 256;

struct KeyName {
    int dik;
    SDL_Scancode scancode;
};

// The DirectInput codes the game can ask for, by key position.
const KeyName kKeyTable[] = {
    {0x01, SDL_SCANCODE_ESCAPE}, {0x02, SDL_SCANCODE_1}, {0x03, SDL_SCANCODE_2}, {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4}, {0x06, SDL_SCANCODE_5}, {0x07, SDL_SCANCODE_6}, {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8}, {0x0A, SDL_SCANCODE_9}, {0x0B, SDL_SCANCODE_0}, {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB}, {0x10, SDL_SCANCODE_Q}, {0x11, SDL_SCANCODE_W}, {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R}, {0x14, SDL_SCANCODE_T}, {0x15, SDL_SCANCODE_Y}, {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I}, {0x18, SDL_SCANCODE_O}, {0x19, SDL_SCANCODE_P}, {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL}, {0x1E, SDL_SCANCODE_A}, {0x1F, SDL_SCANCODE_S}, {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F}, {0x22, SDL_SCANCODE_G}, {0x23, SDL_SCANCODE_H}, {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K}, {0x26, SDL_SCANCODE_L}, {0x2A, SDL_SCANCODE_LSHIFT}, {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X}, {0x2E, SDL_SCANCODE_C}, {0x2F, SDL_SCANCODE_V}, {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N}, {0x32, SDL_SCANCODE_M}, {0x36, SDL_SCANCODE_RSHIFT}, {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE}, {0x3B, SDL_SCANCODE_F1}, {0x3C, SDL_SCANCODE_F2}, {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4}, {0x3F, SDL_SCANCODE_F5}, {0x40, SDL_SCANCODE_F6}, {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8}, {0x43, SDL_SCANCODE_F9}, {0x44, SDL_SCANCODE_F10}, {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12}, {0x9C, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL},
    {0xB8, SDL_SCANCODE_RALT}, {0xC7, SDL_SCANCODE_HOME}, {0xC8, SDL_SCANCODE_UP}, {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT}, {0xCD, SDL_SCANCODE_RIGHT}, {0xCF, SDL_SCANCODE_END}, {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT}, {0xD3, SDL_SCANCODE_DELETE},
};

bool joystickStarted = false;
SDL_Joystick* joystick = nullptr;

// One byte per key, 1 for down and 0 for up. It is rewritten by Refresh, so GetKeyData gives the
// same answer throughout a frame.
uint8_t keys[kKeys];                 // by DIK code, as sampled by the last Refresh
LunaJoystickState joystickState;     // as sampled by the last Refresh

// While set, Refresh copies the scripted state below instead of asking SDL.
bool scripted = false;
uint8_t scriptedKeys[kKeys];
LunaJoystickState scriptedJoystick;

// Doubles SDL's 16-bit axis value and keeps it within -65535 to 65535. A raw 32767 gives 65534; a
// raw -32768 would give -65536 and is clamped to -65535.
int32_t ScaleAxis(Sint16 raw) {
    int32_t v = int32_t(raw) * 2;
    if (v > 65535) v = 65535;
    if (v < -65535) v = -65535;
    return v;
}

// Does nothing before the subsystem has started or while a joystick is open, so start-up and both
// hot-plug handlers can call it freely without leaking a handle.
void OpenFirstJoystick() {
    if (!joystickStarted || joystick != nullptr) return;
    if (SDL_NumJoysticks() > 0) joystick = SDL_JoystickOpen(0);
}

void SampleJoystick(LunaJoystickState& state) {
    // Clearing first means that a missing or detached joystick, an absent axis or an absent button
    // reads as centred and released. With a single axis, for example, y stays 0.
    std::memset(&state, 0, sizeof state);
    if (joystick == nullptr || SDL_JoystickGetAttached(joystick) == SDL_FALSE) return;
    if (SDL_JoystickNumAxes(joystick) > 0) state.x = ScaleAxis(SDL_JoystickGetAxis(joystick, 0));
    if (SDL_JoystickNumAxes(joystick) > 1) state.y = ScaleAxis(SDL_JoystickGetAxis(joystick, 1));
    int buttons = SDL_JoystickNumButtons(joystick);
    // At most 16 buttons are copied. A pressed one is stored as 0x80, the high bit DirectInput
    // uses for a button that is down.
    for (int i = 0; i < 16 && i < buttons; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
}

}  // namespace

namespace LunaInternal {

bool StartInput() {
    std::memset(keys, 0, sizeof keys);
    std::memset(&joystickState, 0, sizeof joystickState);
    // SDL counts subsystem starts, and StopInput quits once, so a repeated call must not start it
    // again. It only clears the samples and looks for a joystick if none is open.
    if (!joystickStarted) {
        // The joystick is read whether or not the window has the keyboard focus
        // (there is none at all under a display-less driver): an inactive game
        // stands still in SyncFrame anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        joystickStarted = true;
    }
    // Finding no joystick is not a failure: the function still returns true, and one plugged in
    // later is opened by OnJoystickAdded.
    OpenFirstJoystick();
    return true;
}

void StopInput() {
    // The handle is closed before the subsystem that owns it is shut down.
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystickStarted = false;
    std::memset(keys, 0, sizeof keys);
    std::memset(&joystickState, 0, sizeof joystickState);
}

// A joystick plugged in while none is open becomes joystick 0.
void OnJoystickAdded(int) {
    OpenFirstJoystick();
}

void OnJoystickRemoved(SDL_JoystickID id) {
    // The id is SDL's instance id, which stays with one connected device, unlike a device index.
    // Removal of some other joystick leaves the open one alone.
    if (joystick == nullptr || SDL_JoystickInstanceID(joystick) != id) return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    // If another joystick is still connected, it takes over at once.
    OpenFirstJoystick();
}

}  // namespace LunaInternal

namespace LunaInput {

void Refresh() {
    if (scripted) {
        std::memcpy(keys, scriptedKeys, sizeof keys);
        joystickState = scriptedJoystick;
        return;
    }
    // The key array is rebuilt from nothing each time, so without a started window every key reads
    // as up.
    std::memset(keys, 0, sizeof keys);
    if (LunaInternal::VideoStarted()) {
        // Pumping events refreshes the keyboard state and the joysticks as well, which is why
        // SDL_JoystickUpdate is needed only in the branch without video.
        SDL_PumpEvents();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        // The table maps each listed position to its DIK code; keys outside it stay up. The
        // scancode is checked against the length SDL reports before it is used as an index.
        for (const KeyName& k : kKeyTable)
            if (int(k.scancode) < count && state[k.scancode] != 0) keys[k.dik] = 1;
    } else if (joystickStarted) {
        SDL_JoystickUpdate();
    }
    SampleJoystick(joystickState);
}

// A code outside 0 to 255 reads as a key that is up.
int GetKeyData(int dikCode) {
    if (dikCode < 0 || dikCode >= kKeys) return 0;
    return keys[dikCode] != 0 ? 1 : 0;
}

bool GetJoystickData(int index, LunaJoystickState* state) {
    if (state == nullptr) return false;
    // Only joystick 0 exists here; another index gets a zeroed state and false.
    if (index != 0) {
        std::memset(state, 0, sizeof *state);
        return false;
    }
    *state = joystickState;
    // For index 0 the state has been filled in even when the result is false. Under scripted input
    // the joystick counts as present, with or without a real one.
    return scripted || joystick != nullptr;
}

}  // namespace LunaInput

namespace LunaTest {

void SetScriptedInput(bool on) {
    // The sampled state does not change here: the switch shows at the next Refresh, and the
    // scripted keys and joystick are kept when it is turned off.
    scripted = on;
}

void SetKey(int dikCode, bool down) {
    // Codes outside the array are ignored. The change reaches GetKeyData at the next Refresh with
    // scripting on.
    if (dikCode >= 0 && dikCode < kKeys) scriptedKeys[dikCode] = down ? 1 : 0;
}

void ReleaseAllKeys() {
    std::memset(scriptedKeys, 0, sizeof scriptedKeys);
}

void SetJoystick(const LunaJoystickState* state) {
    // Null stands for a centred joystick with no button pressed, not for an absent one.
    if (state == nullptr) {
        std::memset(&scriptedJoystick, 0, sizeof scriptedJoystick);
    } else {
        scriptedJoystick = *state;
    }
}

}  // namespace LunaTest
