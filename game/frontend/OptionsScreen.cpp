// The options screen: window mode, sound effects, music, frame skip and background
// change at once and with immediate effect; the key configuration row opens that
// screen; the Exit row and action C save the options file and return to the title.
#include "game/frontend/OptionsScreen.h"

#include <cstdint>

#include "game/audio/Audio.h"
#include "game/frontend/Screen.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "shell/Shell.h"

namespace {

// The option a value row changes, by OptionsRow (rows 1 to 5).
int32_t* RowOption(int row)
{
    switch (row) {
    case OptionsRow::WindowMode: return &options.windowed;
    case OptionsRow::SoundEffects: return &options.soundOff;
    case OptionsRow::Music: return &options.musicOff;
    case OptionsRow::FrameSkip: return &options.frameSkip;
    case OptionsRow::Background: return &options.backgroundOff;
    default: return nullptr;
    }
}

// Rows 1 to 6 answer Left, Right, A and B; the Exit row takes A and B as its close.
bool OnChangeableRow()
{
    return optionsCursor >= OptionsRow::WindowMode && optionsCursor <= OptionsRow::KeyConfig;
}

void OpenKeyConfig()
{
    keyConfigDelay = 20;
    keyConfigOpen = 1;
    keyConfigStep = 0;
    optionsCursor = OptionsRow::Closed;
}

// Steps the selected row's value by -1 or +1, wrapping over the row's range, then
// runs the row's effect. A value from a hand-edited file outside the range follows
// the same rule; the sum is taken in 64 bits so that no value can overflow.
void ChangeRow(int row, int step)
{
    if (row == OptionsRow::KeyConfig) {
        OpenKeyConfig();
        return;
    }
    int32_t* option = RowOption(row);
    if (!option) return;

    const int64_t highest = row == OptionsRow::FrameSkip ? 9 : 1;
    // Each direction wraps at its own end only: 5 decreases to 4, -3 increases to -2.
    int64_t value = static_cast<int64_t>(*option) + step;
    if (step < 0 && value < 0) value = highest;
    if (step > 0 && value > highest) value = 0;
    *option = static_cast<int32_t>(value);
    SpawnOptionRipple(row, *option);

    switch (row) {
    case OptionsRow::WindowMode:
        // Switches the display whatever the value: after F1 the two stay opposite.
        Luna::ChangeScreenMode();
        break;
    case OptionsRow::Music:
        // Stops the music; when it is now on, the title track starts from its beginning.
        PlayMusic(MusicTrack::Title);
        break;
    case OptionsRow::FrameSkip:
    case OptionsRow::Background:
        UpdateTitleText();
        break;
    default:
        break;
    }
}

// The two ends of each row's label, rows 1 to 7.
constexpr RipplePair kRowRipples[7] = {
    {12, 60, 170, 60},  {15, 90, 140, 90},   {10, 120, 175, 120}, {10, 150, 140, 150},
    {10, 180, 175, 180}, {10, 210, 135, 210}, {10, 240, 40, 240},
};

// x of the frame-skip value ripples, values 0 to 9 (row 4, y 150).
constexpr float kFrameSkipRippleX[10] = {280, 330, 360, 390, 420, 450, 480, 510, 540, 570};

constexpr Picture kHeading = {{8, 1, 115, 33}, {8, 8, 115, 40}};

// Labels, rows 1 to 7.
constexpr Picture kLabels[7] = {
    {{14, 92, 178, 110}, {8, 50, 172, 68}},   {{13, 121, 147, 139}, {8, 80, 142, 98}},
    {{14, 148, 187, 166}, {8, 110, 181, 128}}, {{14, 176, 150, 194}, {8, 140, 144, 158}},
    {{13, 203, 181, 221}, {8, 170, 176, 188}}, {{14, 228, 145, 246}, {8, 200, 139, 218}},
    {{14, 252, 51, 270}, {8, 230, 45, 248}},
};

// Top of the word pair of the 0/1 rows; frame skip (row 4) has cells of its own.
constexpr int kWordPairTop[7] = {50, 80, 110, 0, 170, 0, 0};

// The two words, each plain and emphasised (8 pixels larger, 4 further out on each side).
constexpr LunaRect kFirstPlain = {242, 93, 266, 111};
constexpr LunaRect kFirstEmphasised = {352, 89, 384, 115};
constexpr LunaRect kSecondPlain = {286, 93, 319, 111};
constexpr LunaRect kSecondEmphasised = {396, 89, 437, 115};

// Frame-skip digits 1 to 9 on row 4.
struct DigitCell {
    Picture plain;
    Picture emphasised;
};
constexpr DigitCell kDigits[9] = {
    {{{47, 38, 56, 55}, {324, 140, 333, 157}}, {{43, 60, 60, 85}, {320, 136, 337, 161}}},
    {{{78, 38, 90, 55}, {354, 140, 366, 157}}, {{74, 60, 94, 85}, {350, 136, 370, 161}}},
    {{{109, 38, 121, 56}, {384, 140, 396, 158}}, {{105, 60, 125, 86}, {380, 136, 400, 162}}},
    {{{140, 38, 153, 55}, {414, 140, 427, 157}}, {{136, 60, 157, 85}, {410, 136, 431, 161}}},
    {{{171, 38, 184, 56}, {444, 140, 457, 158}}, {{167, 60, 188, 86}, {440, 136, 461, 162}}},
    {{{203, 38, 216, 56}, {474, 140, 487, 158}}, {{199, 60, 220, 86}, {470, 136, 491, 162}}},
    {{{234, 38, 247, 55}, {504, 140, 517, 157}}, {{230, 60, 251, 85}, {500, 136, 521, 161}}},
    {{{266, 38, 278, 56}, {534, 140, 546, 158}}, {{262, 60, 282, 86}, {530, 136, 550, 162}}},
    {{{297, 38, 310, 56}, {564, 140, 577, 158}}, {{293, 60, 314, 86}, {560, 136, 581, 162}}},
};

// Descriptions of the selected row, rows 1 to 7, all with their top-left at (30, 279).
constexpr Picture kDescriptions[7] = {
    {{9, 287, 466, 346}, {30, 279, 487, 338}}, {{9, 346, 235, 366}, {30, 279, 256, 299}},
    {{9, 366, 263, 386}, {30, 279, 284, 299}}, {{9, 384, 441, 471}, {30, 279, 462, 366}},
    {{9, 472, 493, 549}, {30, 279, 514, 356}}, {{9, 552, 346, 592}, {30, 279, 367, 319}},
    {{9, 593, 196, 612}, {30, 279, 217, 298}},
};

void Draw(const LunaRect& src, const LunaRect& dst, uint32_t colour)
{
    DrawPicture(imgGameOptions, src, dst, colour, BlendType::Normal);
}

void Draw(const Picture& picture, uint32_t colour)
{
    DrawScreenPicture(imgGameOptions, picture, colour, BlendType::Normal);
}

// Value 1 emphasises the second word; any other value the first.
void DrawWordPair(int top, int32_t value, uint32_t colour)
{
    if (value == 1) {
        Draw(kFirstPlain, {264, top, 288, top + 18}, colour);
        Draw(kSecondEmphasised, {320, top - 4, 361, top + 22}, colour);
    } else {
        Draw(kFirstEmphasised, {260, top - 4, 292, top + 22}, colour);
        Draw(kSecondPlain, {324, top, 357, top + 18}, colour);
    }
}

// The second word stands for 0, then the digits 1 to 9; a value outside 0 to 9
// emphasises none of them.
void DrawFrameSkipCells(int32_t value, uint32_t colour)
{
    if (value == 0) {
        Draw(kSecondEmphasised, {260, 136, 301, 162}, colour);
    } else {
        Draw(kSecondPlain, {264, 140, 297, 158}, colour);
    }
    for (int digit = 1; digit <= 9; ++digit) {
        const DigitCell& cell = kDigits[digit - 1];
        Draw(value == digit ? cell.emphasised : cell.plain, colour);
    }
}

}  // namespace

void UpdateOptionsScreen()
{
    // Each step sees the cursor as the steps before left it.
    if (Pressed(InputSignal::Down)) {
        optionsCursor += 1;
        if (optionsCursor > OptionsRow::Exit) optionsCursor = OptionsRow::WindowMode;
        SpawnOptionCursorRipples(optionsCursor);
    }
    if (Pressed(InputSignal::Up)) {
        optionsCursor -= 1;
        if (optionsCursor < OptionsRow::WindowMode) optionsCursor = OptionsRow::Exit;
        SpawnOptionCursorRipples(optionsCursor);
    }

    // Left and B decrease once between them, Right and A increase once; Left with
    // Right runs the row's effect twice. Once row 6 has opened the key
    // configuration the cursor is 0 and the increase does nothing.
    if (OnChangeableRow() && (Pressed(InputSignal::Left) || Pressed(InputSignal::ActionB))) {
        ChangeRow(optionsCursor, -1);
    }
    if (OnChangeableRow() && (Pressed(InputSignal::Right) || Pressed(InputSignal::ActionA))) {
        ChangeRow(optionsCursor, +1);
    }

    if (optionsCursor == OptionsRow::Exit &&
        (Pressed(InputSignal::ActionA) || Pressed(InputSignal::ActionB))) {
        SaveOptions();
        optionsCursor = OptionsRow::Closed;
        return;
    }
    // C saves and closes from any row, also in the frame in which row 6 has just
    // opened the key configuration (which then still runs from the next frame).
    if (Pressed(InputSignal::ActionC)) {
        SaveOptions();
        optionsCursor = OptionsRow::Closed;
    }
}

void SpawnOptionCursorRipples(int row)
{
    if (row < OptionsRow::WindowMode || row > OptionsRow::Exit) return;
    PlaceCursorRipples(kRowRipples[row - 1]);
}

void SpawnOptionRipple(int row, int value)
{
    float x = 0.0f;
    float y = 0.0f;
    switch (row) {
    case OptionsRow::WindowMode:
    case OptionsRow::SoundEffects:
    case OptionsRow::Music:
    case OptionsRow::Background:
        x = value == 0 ? 280.0f : 340.0f;
        y = 60.0f + 30.0f * static_cast<float>(row - 1);
        break;
    case OptionsRow::FrameSkip:
        if (value < 0 || value > 9) return;
        x = kFrameSkipRippleX[value];
        y = 150.0f;
        break;
    default:
        return;
    }
    PlaceRipple(0, BombKind::Blast, 2000 + GameRand() % 100, x, y);
}

void DrawOptionsScreen()
{
    Draw(kHeading, 0xFFFFFFFFu);

    for (int row = OptionsRow::WindowMode; row <= OptionsRow::Exit; ++row) {
        const uint32_t colour = RowColour(optionsCursor == row);
        Draw(kLabels[row - 1], colour);
        if (row == OptionsRow::FrameSkip) {
            DrawFrameSkipCells(options.frameSkip, colour);
        } else if (const int32_t* option = RowOption(row)) {
            DrawWordPair(kWordPairTop[row - 1], *option, colour);
        }
    }

    if (optionsCursor >= OptionsRow::WindowMode && optionsCursor <= OptionsRow::Exit) {
        Draw(kDescriptions[optionsCursor - 1], 0xFFFFFFFFu);
    }
}
