// libFuzzer target for the time file: any bytes as ".\data\time.vsx", read by
// LoadBestTimes, then shown as the pause panel shows them. Every entry read is a
// time (0 or more) or the unrecorded default, and every digit drawn is a digit.
#include <cstdint>

#include "game/player/Pause.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"

namespace {

constexpr char kTimeFile[] = ".\\data\\time.vsx";

bool Ready() {
    ResetGameState();
    imgSystemGraphic = LunaTexture::CreateFromPack(".\\image\\no_such_archive.vsx", "systemgraphic", 1, nullptr);
    imgSystemGraphic2 = LunaTexture::CreateFromPack(".\\image\\no_such_archive.vsx", "systemgraphic2", 1, nullptr);
    LunaTest::SetDrawLog(true);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Ready();
    (void)ready;
    LunaTest::ServeFileFromMemory(kTimeFile, data, size);
    LoadBestTimes();
    for (int entry = 0; entry < kTimeSlots; ++entry) {
        if (bestTimes[entry] < 0) __builtin_trap();
    }

    LunaTest::ClearDrawLog();
    pausePanelSize = 220;
    pausePanelAlpha = 255;
    DrawPausePanel();
    const LunaTest::DrawRecord* log = LunaTest::DrawLog();
    // The best run's column: 9 rows of the point and five digit cells.
    for (int i = 7; i < 7 + 9 * 6; ++i) {
        if (log[i].src.left < 352 || log[i].src.right > 512) __builtin_trap();
    }
    return 0;
}
