// libFuzzer target for the key file: any bytes as ".\data\key.vsx", read by
// LoadKeyMap, then everything that uses the buttons it read: the key
// configuration's drawing (a button's cell is 16 pixels wide whatever the number)
// and the input mapping (a number outside the pad's 16 buttons matches none).
#include <cstdint>

#include "game/frontend/KeyConfig.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "shell/Shell.h"

namespace {

constexpr char kKeyFile[] = ".\\data\\key.vsx";

bool Ready() {
    ResetGameState();
    // A texture whose entry did not load: its draws are logged, nothing is drawn.
    imgSystemGraphic2 = LunaTexture::CreateFromPack(".\\image\\no_such_archive.vsx", "systemgraphic2", 1, nullptr);
    LunaTest::SetDrawLog(true);
    LunaTest::SetScriptedInput(true);
    LunaJoystickState pad{};
    for (uint8_t& button : pad.buttons) button = 0x80;  // every button held
    LunaTest::SetJoystick(&pad);
    LunaInput::Refresh();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Ready();
    (void)ready;
    LunaTest::ServeFileFromMemory(kKeyFile, data, size);
    LoadKeyMap();

    LunaTest::ClearDrawLog();
    keyConfigStep = 3;
    DrawKeyConfig();
    const LunaTest::DrawRecord* log = LunaTest::DrawLog();
    int cells = 0;
    for (int i = 0; i < LunaTest::DrawLogCount(); ++i) {
        const LunaRect& src = log[i].src;
        if (src.top == 0 && src.bottom == 16) {
            if (src.right - src.left != 16) __builtin_trap();
            ++cells;
        }
    }
    if (cells < 3) __builtin_trap();

    const InputState state = ReadInput(&keyMap, InputState{});
    for (int action = 0; action < 3; ++action) {
        const int32_t button = keyMap.button[action];
        const int32_t held = state.pair[InputSignal::ActionA + action].now;
        if (held != ((button >= 0 && button < 16) ? 1 : 0)) __builtin_trap();
    }
    return 0;
}
