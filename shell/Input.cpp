// Keyboard and joystick 0 into the game's InputState, once a frame after
// LunaInput::Refresh. Either the key or the joystick test is enough for a signal.
#include "shell/Shell.h"

#include "luna/Luna.h"

namespace {

// A button number outside the 16 bytes of the record matches no button.
bool ButtonHeld(const LunaJoystickState& joystick, int32_t button)
{
    return button >= 0 && button < 16 && joystick.buttons[button] != 0;
}

void Hold(InputState& state, int signal)
{
    state.pair[signal].now = 1;
}

}  // namespace

InputState ReadInput(const KeyMap* map, InputState previous)
{
    InputState state = previous;
    for (InputPair& pair : state.pair) {
        pair.before = pair.now;
        pair.now = 0;
    }

    LunaJoystickState joystick{};
    LunaInput::GetJoystickData(0, &joystick);

    for (int button = 0; button < 10; ++button) {
        if (joystick.buttons[button] != 0) Hold(state, InputSignal::PadButton0 + button);
    }

    if (ButtonHeld(joystick, map->button[0]) || LunaInput::GetKeyData(DIK_Z)) Hold(state, InputSignal::ActionA);
    if (ButtonHeld(joystick, map->button[1]) || LunaInput::GetKeyData(DIK_X)) Hold(state, InputSignal::ActionB);
    if (ButtonHeld(joystick, map->button[2]) || LunaInput::GetKeyData(DIK_C)) Hold(state, InputSignal::ActionC);

    // Left is a float product and the other three an integer division rounding
    // toward zero: left holds from X = -32769 on, right only from X = 33024 on.
    if (static_cast<float>(joystick.x) * 0.00390625f < -128.0f || LunaInput::GetKeyData(DIK_LEFT))
        Hold(state, InputSignal::Left);
    if (static_cast<float>(joystick.x / 256) > 128.0f || LunaInput::GetKeyData(DIK_RIGHT))
        Hold(state, InputSignal::Right);
    if (static_cast<float>(joystick.y / 256) < -128.0f || LunaInput::GetKeyData(DIK_UP))
        Hold(state, InputSignal::Up);
    if (static_cast<float>(joystick.y / 256) > 128.0f || LunaInput::GetKeyData(DIK_DOWN))
        Hold(state, InputSignal::Down);

    return state;
}
