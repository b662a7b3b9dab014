// The key configuration and the music select, and the key and music files they
// write. Both files are text with no line end: the key file "%ld," for actions A,
// B and C in that order, the music file a single "%ld".
#include "game/frontend/KeyConfig.h"

#include <cstdint>
#include <cstdio>

#include "shell/DataFile.h"
#include "game/frontend/Screen.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Path.h"

namespace {

constexpr const char* kKeyFile = ".\\data\\key.vsx";
constexpr const char* kMusicFile = ".\\data\\music.vsx";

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

// (cursor + step) mod 3 with the sign of the dividend, as a music file holding a
// value outside 0 to 2 expects; in 64 bits, so no value read can overflow.
int32_t StepMusicCursor(int32_t cursor, int step)
{
    return static_cast<int32_t>((static_cast<int64_t>(cursor) + step) % 3);
}

struct Picture {
    LunaRect src;
    LunaRect dst;
};

constexpr Picture kKeyHeading = {{31, 328, 219, 360}, {226, 140, 414, 172}};
constexpr Picture kActionRows[3] = {
    {{72, 372, 227, 397}, {230, 180, 385, 205}},  // A
    {{71, 404, 196, 429}, {230, 210, 355, 235}},  // B
    {{72, 434, 136, 456}, {230, 240, 294, 262}},  // C
};
constexpr Picture kConfirmation = {{254, 14, 383, 30}, {256, 270, 385, 286}};

constexpr Picture kMusicHeading = {{12, 134, 260, 166}, {196, 160, 444, 192}};
constexpr Picture kMusicChoices[3] = {
    {{68, 174, 193, 212}, {258, 210, 383, 248}},
    {{50, 221, 211, 258}, {240, 260, 401, 297}},
    {{56, 267, 204, 305}, {246, 310, 394, 348}},
};

// Positions of the music choice ripples, choices 0 to 2.
constexpr float kMusicRippleY[3] = {225, 275, 330};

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
    DrawPicture(imgSystemGraphic2, picture.src, picture.dst, colour, BlendType::Normal);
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

void UpdateMusicSelect()
{
    // Up sees the cursor as Down left it.
    if (Pressed(InputSignal::Down)) {
        musicSelectCursor = StepMusicCursor(musicSelectCursor, 4);
        SpawnMusicCursorRipple(musicSelectCursor);
    }
    if (Pressed(InputSignal::Up)) {
        musicSelectCursor = StepMusicCursor(musicSelectCursor, 2);
        SpawnMusicCursorRipple(musicSelectCursor);
    }
    // The only way out is a choice; the music playing now stays, the choice is
    // heard from the next game's first wave.
    if (PressedAnyAction()) {
        musicChoice = musicSelectCursor;
        musicSelectOpen = 0;
        SaveMusicChoice();
    }
}

void SpawnMusicCursorRipple(int choice)
{
    if (choice < 0 || choice > 2) return;
    PlaceRipple(0, BombKind::Blast, 2000 + GameRand() % 100, 320.0f, kMusicRippleY[choice]);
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

void DrawMusicSelect()
{
    Draw(kMusicHeading, 0xFFFFFFFFu);
    for (int choice = 0; choice < 3; ++choice) {
        Draw(kMusicChoices[choice], RowColour(musicSelectCursor == choice));
    }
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

void LoadMusicChoice()
{
    FILE* file = LunaPath::Open(kMusicFile, "r");
    if (!file) return;
    ReadLongField(file, "%ld", &musicChoice);
    std::fclose(file);
}

void SaveMusicChoice()
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(musicChoice));
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) return;
    WriteDataFile(kMusicFile, text, static_cast<size_t>(n));
}
