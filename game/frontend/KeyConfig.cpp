// The key configuration and the key file it writes: text with no line end,
// "%ld," for actions A, B and C in that order.
#include "game/frontend/KeyConfig.h"

#include <cstdint>
#include <cstdio>

#include "shell/DataFile.h"
#include "game/frontend/Screen.h"
#include "game/state/GameState.h"
#include "luna/Path.h"

namespace {

constexpr const char* kKeyFile = ".\\data\\key.vsx";

// A frame in which some pad button is held that was not held, or held differently,
// in the last frame.
bool NewPadPress()
{
    for (int signal = InputSignal::PadButton0; signal <= InputSignal::PadButton9; ++signal) {
        const InputPair& pair = input.pair[signal];
        if (pair.now != 0 && pair.now != pair.before) return true;
    }
    return false;
}

// The highest-numbered pad button held in this frame, or -1.
int HighestHeldButton()
{
    for (int button = 9; button >= 0; --button) {
        if (input.pair[InputSignal::PadButton0 + button].now != 0) return button;
    }
    return -1;
}

bool CancelKeyHeld()
{
    return LunaInput::GetKeyData(DIK_Z) == 1 || LunaInput::GetKeyData(DIK_X) == 1 ||
           LunaInput::GetKeyData(DIK_C) == 1;
}

void CloseKeyConfig()
{
    keyConfigOpen = 0;
    optionsCursor = OptionsRow::KeyConfig;
}

// Takes the highest held button for the current action unless an earlier action
// already has it; a refused press leaves the step where it is.
void TakeButton()
{
    const int button = HighestHeldButton();
    if (button < 0) return;
    for (int earlier = 0; earlier < keyConfigStep; ++earlier) {
        if (keyMap.button[earlier] == button) return;
    }
    keyMap.button[keyConfigStep] = button;
    keyConfigStep += 1;
}

constexpr Picture kKeyHeading = {{31, 328, 219, 360}, {226, 140, 414, 172}};
constexpr Picture kActionRows[3] = {
    {{72, 372, 227, 397}, {230, 180, 385, 205}},  // A
    {{71, 404, 196, 429}, {230, 210, 355, 235}},  // B
    {{72, 434, 136, 456}, {230, 240, 294, 262}},  // C
};
constexpr Picture kConfirmation = {{254, 14, 383, 30}, {256, 270, 385, 286}};

// Left edge of the button cell k (16 wide, side by side in the top row), kept in
// int range for a hand-edited key file's wildest value.
int ButtonCellLeft(int32_t button)
{
    int64_t left = 256 + 16 * static_cast<int64_t>(button);
    if (left > INT32_MAX - 16) left = INT32_MAX - 16;
    if (left < INT32_MIN) left = INT32_MIN;
    return static_cast<int>(left);
}

void Draw(const Picture& picture, uint32_t colour)
{
    DrawScreenPicture(imgSystemGraphic2, picture, colour, BlendType::Normal);
}

}  // namespace

void UpdateKeyConfig()
{
    // The delay holds back only the keyboard cancel, so that the key that opened
    // the screen is not taken as a cancel; pad buttons are taken at once.
    if (keyConfigDelay > 0) {
        keyConfigDelay -= 1;
    } else if (CancelKeyHeld()) {
        // No save; the buttons already taken stay in force. The pad handling below
        // still runs in this frame.
        CloseKeyConfig();
    }

    if (keyConfigStep >= 0 && keyConfigStep <= 2) {
        if (NewPadPress()) TakeButton();
        // The third button shows the confirmation from this frame on; the
        // confirming press must come in a later frame.
    } else if (keyConfigStep == 3) {
        if (NewPadPress()) {
            SaveKeyMap();
            CloseKeyConfig();
        }
    }
}

void DrawKeyConfig()
{
    Draw(kKeyHeading, 0xFFFFFFFFu);
    for (int action = 0; action < 3; ++action) {
        Draw(kActionRows[action], RowColour(keyConfigStep == action));
    }
    for (int action = 0; action < 3; ++action) {
        const int left = ButtonCellLeft(keyMap.button[action]);
        const int top = 184 + 30 * action;
        Draw({{left, 0, left + 16, 16}, {400, top, 416, top + 16}}, 0xFFFFFFFFu);
    }
    if (keyConfigStep == 3) Draw(kConfirmation, 0xFFFFFFFFu);
}

void LoadKeyMap()
{
    // Buttons 0, 1 and 2 for A, B and C until the file says otherwise.
    keyMap.button[0] = 0;
    keyMap.button[1] = 1;
    keyMap.button[2] = 2;
    FILE* file = LunaPath::Open(kKeyFile, "r");
    if (!file) return;
    for (int action = 0; action < 3; ++action) ReadLongField(file, "%ld,", &keyMap.button[action]);
    std::fclose(file);
}

void SaveKeyMap()
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%ld,%ld,%ld,", static_cast<long>(keyMap.button[0]),
                                static_cast<long>(keyMap.button[1]), static_cast<long>(keyMap.button[2]));
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) return;
    WriteDataFile(kKeyFile, text, static_cast<size_t>(n));
}
