// libFuzzer target for the music file: any bytes as ".\data\music.vsx", read by
// LoadMusicChoice, then what uses the choice: the stage track it names (a stage
// track or none), the music select drawn with its cursor there, and its ripple.
#include <cstdint>

#include "game/audio/Audio.h"
#include "game/frontend/MusicSelect.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"

namespace {

constexpr char kMusicFile[] = ".\\data\\music.vsx";

bool Ready() {
    ResetGameState();
    imgSystemGraphic2 = LunaTexture::CreateFromPack(".\\image\\no_such_archive.vsx", "systemgraphic2", 1, nullptr);
    LunaTest::SetDrawLog(true);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Ready();
    (void)ready;
    LunaTest::ServeFileFromMemory(kMusicFile, data, size);
    musicChoice = 1;
    LoadMusicChoice();

    const int track = StageMusicTrack(musicChoice);
    const bool stage = musicChoice >= 0 && musicChoice <= 2;
    if (stage ? track != MusicTrack::StageA + musicChoice : track != kNoTrack) __builtin_trap();

    LunaTest::ClearDrawLog();
    musicSelectCursor = musicChoice;
    DrawMusicSelect();
    SpawnMusicCursorRipple(musicChoice);
    return 0;
}
