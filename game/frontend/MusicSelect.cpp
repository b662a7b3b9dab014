// The music select and the music file it writes: a single "%ld" with no line
// end, the stage-music choice 0 to 2.
#include "game/frontend/MusicSelect.h"

#include <cstdint>
#include <cstdio>

#include "game/frontend/Screen.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Path.h"
#include "shell/DataFile.h"

namespace {

constexpr const char* kMusicFile = ".\\data\\music.vsx";

// (cursor + step) mod 3 with the sign of the dividend, as a music file holding a
// value outside 0 to 2 expects; in 64 bits, so no value read can overflow.
int32_t StepMusicCursor(int32_t cursor, int step)
{
    return static_cast<int32_t>((static_cast<int64_t>(cursor) + step) % 3);
}

constexpr Picture kMusicHeading = {{12, 134, 260, 166}, {196, 160, 444, 192}};
constexpr Picture kMusicChoices[3] = {
    {{68, 174, 193, 212}, {258, 210, 383, 248}},
    {{50, 221, 211, 258}, {240, 260, 401, 297}},
    {{56, 267, 204, 305}, {246, 310, 394, 348}},
};

// Positions of the music choice ripples, choices 0 to 2.
constexpr float kMusicRippleY[3] = {225, 275, 330};

void Draw(const Picture& picture, uint32_t colour)
{
    DrawScreenPicture(imgSystemGraphic2, picture, colour, BlendType::Normal);
}

}  // namespace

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

void DrawMusicSelect()
{
    Draw(kMusicHeading, 0xFFFFFFFFu);
    for (int choice = 0; choice < 3; ++choice) {
        Draw(kMusicChoices[choice], RowColour(musicSelectCursor == choice));
    }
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
