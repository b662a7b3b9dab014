// Keyboard and joystick sampling: the scripted seam the game's tests use, and
// joystick 0 through a virtual SDL device (plugged in after start-up).
#include <SDL.h>

#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

using InputTest = LibraryTest;

TEST_F(InputTest, ScriptedKeysAreSampledByRefresh) {
    LunaTest::SetScriptedInput(true);
    // SetKey changes only the scripted state. GetKeyData answers from what the last Refresh took
    // over, so each change below needs a Refresh before it shows.
    LunaTest::SetKey(DIK_Z, true);
    LunaTest::SetKey(DIK_LEFT, true);
    EXPECT_EQ(LunaInput::GetKeyData(DIK_Z), 0) << "nothing changes before the next Refresh";
    LunaInput::Refresh();
    const int codes[] = {DIK_Z, DIK_X, DIK_C, DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_DOWN};
    // Runs parallel to codes: Z and LEFT are down, the other five are up.
    const int down[] = {1, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(LunaInput::GetKeyData(codes[i]), down[i]) << codes[i];
    LunaTest::SetKey(DIK_Z, false);
    LunaTest::SetKey(DIK_DOWN, true);
    LunaInput::Refresh();
    EXPECT_EQ(LunaInput::GetKeyData(DIK_Z), 0);
    EXPECT_EQ(LunaInput::GetKeyData(DIK_DOWN), 1);
    LunaTest::ReleaseAllKeys();
    LunaInput::Refresh();
    for (int code : codes) EXPECT_EQ(LunaInput::GetKeyData(code), 0);
    // Codes outside 0 to 255 must read as released, whatever the key table holds; 256 is the first
    // one past its end.
    for (int odd : {-1, 256, 100000}) EXPECT_EQ(LunaInput::GetKeyData(odd), 0);
}

TEST_F(InputTest, ScriptedJoystickAndNoJoystick) {
    LunaTest::SetScriptedInput(true);
    LunaJoystickState pad{};
    // Too large for a 16-bit axis, so it shows that scripted values arrive as given, without the
    // scaling a real device gets.
    pad.x = -40000;
    pad.y = 65535;
    pad.buttons[9] = 0x80;
    LunaTest::SetJoystick(&pad);
    LunaInput::Refresh();
    LunaJoystickState read;
    LunaInput::GetJoystickData(0, &read);
    EXPECT_EQ(read.x, -40000);
    EXPECT_EQ(read.y, 65535);
    EXPECT_NE(read.buttons[9], 0);
    EXPECT_EQ(read.buttons[0], 0);
    // A null state stands for no joystick. The read below reuses the same struct, so the old
    // values have to be overwritten with zeros.
    LunaTest::SetJoystick(nullptr);
    LunaInput::Refresh();
    LunaInput::GetJoystickData(0, &read);
    EXPECT_EQ(read.x, 0);
    EXPECT_EQ(read.y, 0);
    for (uint8_t b : read.buttons) EXPECT_EQ(b, 0);
}

TEST_F(InputTest, JoystickPluggedInLaterIsScaledToTheGamesRange) {
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    // Two axes, sixteen buttons and no hats.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_EQ(Luna::SyncFrame(), 1);   // the pump sees it arrive and opens it
    // A handle of the test's own, needed to set the virtual axes and buttons.
    SDL_Joystick* device = SDL_JoystickOpen(index);
    ASSERT_NE(device, nullptr);

    // The game's thresholds: Left x < -32768, Right x >= 33024, Up y <= -33024, Down y >= 33024.
    struct Case {
        Sint16 raw;
        int32_t scaled;
    };
    // An axis is doubled, and -32768 gives -65535 where doubling would give -65536. The pairs sit
    // on either side of the thresholds: 16511 gives 33022 and falls short of 33024, which 16512
    // reaches; -16384 gives exactly -32768, not yet left, while -16385 gives -32770.
    const Case cases[] = {
        {0, 0},           {-32768, -65535}, {32767, 65534},  {-16385, -32770}, {-16384, -32768},
        {16511, 33022},   {16512, 33024},   {-16512, -33024}, {100, 200},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(device, 0, c.raw);
        // The second axis gets the opposite value, so swapped axes would show. 32768 does not fit
        // in a Sint16, so -32768 is paired with 32767, which reads as 65534.
        SDL_JoystickSetVirtualAxis(device, 1, Sint16(c.raw == -32768 ? 32767 : -c.raw));
        LunaInput::Refresh();
        LunaJoystickState read;
        EXPECT_TRUE(LunaInput::GetJoystickData(0, &read));
        EXPECT_EQ(read.x, c.scaled) << c.raw;
        EXPECT_EQ(read.y, c.raw == -32768 ? 65534 : -c.scaled) << c.raw;
    }
    SDL_JoystickSetVirtualButton(device, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(device, 15, SDL_PRESSED);
    LunaInput::Refresh();
    LunaJoystickState read;
    LunaInput::GetJoystickData(0, &read);
    // Exactly these two are down, and 15 is the last one, so a shifted or shortened button table
    // fails.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(read.buttons[i] != 0, i == 3 || i == 15) << i;

    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(index);
    // As with the arrival, a SyncFrame comes before the readings. Button 3 was never released, so
    // its zero shows that the removal cleared the state.
    EXPECT_EQ(Luna::SyncFrame(), 1);
    LunaInput::Refresh();
    LunaInput::GetJoystickData(0, &read);
    EXPECT_EQ(read.x, 0);
    EXPECT_EQ(read.y, 0);
    EXPECT_EQ(read.buttons[3], 0);
}

}  // namespace
