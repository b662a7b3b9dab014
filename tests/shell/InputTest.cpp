// ReadInput on scripted keyboard and joystick samples.
#include <gtest/gtest.h>

#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "shell/Shell.h"

namespace {

// Checks how one frame's keyboard and joystick sample becomes now/before pairs. A test scripts the
// devices through LunaTest and calls Frame, which refreshes the sample and maps it with the
// fixture's map. Passing the returned state into the next Frame gives the pairs their history,
// while an empty InputState stands for nothing held before. The scripted devices live outside the
// fixture, so SetUp and TearDown both clear them to keep one test's keys out of the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        LunaTest::SetScriptedInput(true);
        LunaTest::ReleaseAllKeys();
        LunaTest::SetJoystick(nullptr);
        // Entry 0 picks the button for ActionA, entry 1 for ActionB and entry 2 for ActionC; tests
        // about buttons replace this map.
        map = KeyMap{{0, 1, 2}};
    }
    void TearDown() override
    {
        LunaTest::ReleaseAllKeys();
        LunaTest::SetJoystick(nullptr);
        LunaTest::SetScriptedInput(false);
    }

    // One frame: the sample, then the mapping from the previous state.
    InputState Frame(const InputState& previous)
    {
        // ReadInput is given no device state, so without this refresh it would not see the keys
        // and stick the test has just scripted.
        LunaInput::Refresh();
        return ReadInput(&map, previous);
    }

    void Joystick(int32_t x, int32_t y)
    {
        // Zeroed first, so a case moves the two axes with no button down.
        LunaJoystickState state{};
        state.x = x;
        state.y = y;
        LunaTest::SetJoystick(&state);
    }

    KeyMap map{};
};

struct AxisCase {
    int32_t x, y;
    bool left, up, right, down;
};

// Left is tested by a float product, the rest by integer division: the four
// thresholds are not symmetric.
const AxisCase kAxisCases[] = {
    {0, 0, false, false, false, false},
    {-32768, 0, false, false, false, false},
    {-32769, 0, true, false, false, false},
    {32769, 0, false, false, false, false},
    {33023, 0, false, false, false, false},
    {33024, 0, false, false, true, false},
    {-33023, 0, true, false, false, false},
    {0, -32769, false, false, false, false},
    {0, -33023, false, false, false, false},
    {0, -33024, false, true, false, false},
    {0, 33023, false, false, false, false},
    {0, 33024, false, false, false, true},
    {65535, 65535, false, false, true, true},
    {-65535, -65535, true, true, false, false},
};

// A truncating division by 256 gives 128 for 33023 and 129 for 33024, which is where right, up and
// down switch in the table. Left already switches at -32769, so -33023 sets left while 33023
// leaves right clear. Rows on both sides of a switch catch an edge that moves by one.
TEST_F(InputTest, StickThresholds)
{
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        Joystick(c.x, c.y);
        const InputState state = Frame(InputState{});
        EXPECT_EQ(state.pair[InputSignal::Left].now, c.left ? 1 : 0);
        EXPECT_EQ(state.pair[InputSignal::Up].now, c.up ? 1 : 0);
        EXPECT_EQ(state.pair[InputSignal::Right].now, c.right ? 1 : 0);
        EXPECT_EQ(state.pair[InputSignal::Down].now, c.down ? 1 : 0);
    }
}

TEST_F(InputTest, KeysGiveDirectionsAndActions)
{
    const struct {
        int key;
        int signal;
    } cases[] = {
        {DIK_LEFT, InputSignal::Left}, {DIK_UP, InputSignal::Up},       {DIK_RIGHT, InputSignal::Right},
        {DIK_DOWN, InputSignal::Down}, {DIK_Z, InputSignal::ActionA},  {DIK_X, InputSignal::ActionB},
        {DIK_C, InputSignal::ActionC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the key of the previous case; otherwise its signal would still read 1 and fail the
        // check that exactly one signal is set.
        LunaTest::ReleaseAllKeys();
        LunaTest::SetKey(c.key, true);
        const InputState state = Frame(InputState{});
        for (int signal = 0; signal < InputSignal::Count; ++signal) {
            EXPECT_EQ(state.pair[signal].now, signal == c.signal ? 1 : 0) << "signal " << signal;
        }
    }
}

// Feeds the returned state back in, so now moves into before one frame later. The now/before pairs
// run 1/0 on the press, 1/1 for three held frames, 0/1 on the release and 0/0 after it.
TEST_F(InputTest, AHeldKeyIsOnePress)
{
    LunaTest::SetKey(DIK_Z, true);
    InputState state{};
    state = Frame(state);
    EXPECT_EQ(state.pair[InputSignal::ActionA].now, 1);
    EXPECT_EQ(state.pair[InputSignal::ActionA].before, 0);  // pressed in the first frame
    for (int frame = 0; frame < 3; ++frame) {
        state = Frame(state);
        EXPECT_EQ(state.pair[InputSignal::ActionA].now, 1);
        EXPECT_EQ(state.pair[InputSignal::ActionA].before, 1);
    }
    LunaTest::SetKey(DIK_Z, false);
    state = Frame(state);
    EXPECT_EQ(state.pair[InputSignal::ActionA].now, 0);
    EXPECT_EQ(state.pair[InputSignal::ActionA].before, 1);
    state = Frame(state);
    EXPECT_EQ(state.pair[InputSignal::ActionA].before, 0);
}

// Opposite directions do not cancel in the mapping; code that uses the pairs has to cope with both
// being set.
TEST_F(InputTest, BothArrowsAtOnce)
{
    LunaTest::SetKey(DIK_LEFT, true);
    LunaTest::SetKey(DIK_RIGHT, true);
    const InputState state = Frame(InputState{});
    EXPECT_EQ(state.pair[InputSignal::Left].now, 1);
    EXPECT_EQ(state.pair[InputSignal::Right].now, 1);
}

TEST_F(InputTest, ButtonsByNumberAndThroughTheKeyMap)
{
    LunaJoystickState pad{};
    pad.buttons[3] = 0x80;
    pad.buttons[12] = 0x80;
    LunaTest::SetJoystick(&pad);

    map = KeyMap{{3, 12, 9}};
    const InputState state = Frame(InputState{});
    EXPECT_EQ(state.pair[InputSignal::ActionA].now, 1);   // button 3 through the map
    EXPECT_EQ(state.pair[InputSignal::ActionB].now, 1);   // button 12 acts only through the map
    EXPECT_EQ(state.pair[InputSignal::ActionC].now, 0);
    EXPECT_EQ(state.pair[InputSignal::PadButton0 + 3].now, 1);
    // Button 3 sets its own pad signal as well as ActionA, while button 12 must not spill into the
    // signals of buttons 0 to 9.
    for (int button = 0; button < 10; ++button) {
        if (button == 3) continue;
        EXPECT_EQ(state.pair[InputSignal::PadButton0 + button].now, 0) << button;
    }
}

TEST_F(InputTest, KeyMapOutsideTheButtonsMatchesNothing)
{
    LunaJoystickState pad{};
    // With every button down, an index that was wrapped or masked into range would hit a pressed
    // button and show up as an action.
    for (auto& button : pad.buttons) button = 0x80;
    LunaTest::SetJoystick(&pad);

    for (int32_t outside : {-1, 16, 17, 1000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(outside);
        map = KeyMap{{outside, outside, outside}};
        // The previous round ends with DIK_X held, which would set ActionB here without any
        // button.
        LunaTest::ReleaseAllKeys();
        InputState state = Frame(InputState{});
        EXPECT_EQ(state.pair[InputSignal::ActionA].now, 0);
        EXPECT_EQ(state.pair[InputSignal::ActionB].now, 0);
        EXPECT_EQ(state.pair[InputSignal::ActionC].now, 0);
        // The keys still work.
        LunaTest::SetKey(DIK_X, true);
        state = Frame(state);
        EXPECT_EQ(state.pair[InputSignal::ActionB].now, 1);
    }
}

TEST_F(InputTest, SparePairsStayZero)
{
    InputState previous{};
    // Setting both halves to 1 makes the two checks below distinct: before must take over the old
    // now, and now must be cleared rather than left alone.
    for (auto& pair : previous.pair) pair = InputPair{1, 1};
    LunaJoystickState pad{};
    for (auto& button : pad.buttons) button = 0x80;
    pad.x = -65535;
    pad.y = 65535;
    LunaTest::SetJoystick(&pad);
    LunaTest::SetKey(DIK_Z, true);

    const InputState state = Frame(previous);
    for (int spare = 7; spare <= 12; ++spare) {
        EXPECT_EQ(state.pair[spare].now, 0) << spare;
        EXPECT_EQ(state.pair[spare].before, 1) << spare;  // the previous now, whatever it was
    }
}

}  // namespace
