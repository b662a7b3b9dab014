// The key configuration through ReadInput with scripted pad buttons and keys, and
// the key file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FrontEndSupport.h"
#include "game/frontend/KeyConfig.h"
#include "luna/Luna.h"

namespace {

// Plays scripted frames of pad buttons and keys into the key configuration screen and checks the
// button map, the step reached, whether the screen is still open and the key file. keyConfigStep
// counts the buttons taken: steps 0 to 2 each fill that entry of keyMap, and at step 3 a new press
// saves the map and closes the screen. Cancel keys act only once keyConfigDelay has run out, while
// pad presses count at once. The last tests call SaveKeyMap and LoadKeyMap directly.
class KeyConfigTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        // Must come first: it returns the state words to 0 and would wipe the values set below.
        FrontEndTest::SetUp();
        titlePhase = TitlePhase::Menu;
        frontEndFrames = 1000;
        // An entry not yet taken still shows its old 4, 5 or 6, which tells the cases how far the
        // taking got.
        keyMap = KeyMap{{4, 5, 6}};
        // As the options screen opens it.
        keyConfigDelay = 20;
        keyConfigOpen = 1;
        keyConfigStep = 0;
        optionsCursor = OptionsRow::Closed;
    }
};

// The keys and pad buttons held down together. An empty Frame stands for everything released,
// which a case needs before the same button can count as a new press.
struct Frame {
    std::vector<int> keys;
    std::vector<int> buttons;
    int repeat;  // how many frames in a row
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
    KeyMap expectedMap;
    int expectedStep;
    bool stillOpen;
    std::string keyFile;  // "<missing>" when not written
};

// The three keys that cancel the screen once the delay is over.
constexpr int Z = DIK_Z;
constexpr int X = DIK_X;
constexpr int C = DIK_C;

TEST_F(KeyConfigTest, ButtonsAreTakenRefusedConfirmedOrCancelled)
{
    // A new press of some button starts a take, but the button taken is the highest one held. With
    // 7 and 1 already taken, holding 1 and 7 and adding 2 offers 7 again, which is refused. Only
    // entries taken so far count as duplicates: 6 is accepted at step 0 although entry 2 still
    // holds an old 6. A cancel doesn't stop the pad being handled in the same frame, so at step 3
    // it can come with a save.
    const Case cases[] = {
        {"three buttons and a confirmation",
         {{{}, {3}, 1}, {{}, {}, 1}, {{}, {1}, 1}, {{}, {}, 1}, {{}, {0}, 1}, {{}, {}, 1}, {{}, {9}, 1}},
         {{3, 1, 0}}, 3, false, "3,1,0,"},
        {"a button pressed during the delay is taken", {{{}, {8}, 1}}, {{8, 5, 6}}, 1, true, "<missing>"},
        {"a held button is taken once", {{{}, {8}, 30}}, {{8, 5, 6}}, 1, true, "<missing>"},
        {"button 9, the highest, is taken", {{{}, {9}, 1}}, {{9, 5, 6}}, 1, true, "<missing>"},
        {"the highest held button wins", {{{}, {7}, 1}, {{}, {7, 2}, 1}, {{}, {}, 1}, {{}, {2}, 1}},
         {{7, 2, 6}}, 2, true, "<missing>"},
        {"a duplicate is refused and the step stays", {{{}, {3}, 1}, {{}, {}, 1}, {{}, {3}, 1}}, {{3, 5, 6}}, 1,
         true, "<missing>"},
        {"held 7 of an earlier action with a new 2 is refused",
         {{{}, {7}, 1}, {{}, {}, 1}, {{}, {1}, 1}, {{}, {1, 7}, 1}, {{}, {1, 7, 2}, 1}}, {{7, 1, 6}}, 2, true,
         "<missing>"},
        {"the third button shows the confirmation and waits",
         {{{}, {3}, 1}, {{}, {4}, 1}, {{}, {5}, 1}, {{}, {5}, 10}}, {{3, 4, 5}}, 3, true, "<missing>"},
        {"Z held through the delay does not cancel yet", {{{Z}, {}, 20}}, {{4, 5, 6}}, 0, true, "<missing>"},
        {"Z held cancels in the 21st frame", {{{Z}, {}, 21}}, {{4, 5, 6}}, 0, false, "<missing>"},
        {"X and C cancel too", {{{}, {}, 20}, {{X, C}, {}, 1}}, {{4, 5, 6}}, 0, false, "<missing>"},
        {"a cancel keeps the buttons taken but saves nothing",
         {{{}, {3}, 1}, {{}, {4}, 1}, {{}, {5}, 1}, {{}, {}, 20}, {{C}, {}, 1}}, {{3, 4, 5}}, 3, false,
         "<missing>"},
        {"a cancel at step 3 with a new pad press still saves",
         {{{}, {3}, 1}, {{}, {4}, 1}, {{}, {5}, 1}, {{}, {}, 20}, {{X}, {0}, 1}}, {{3, 4, 5}}, 3, false, "3,4,5,"},
        {"a cancel at step 0 with a new pad press still takes it", {{{}, {}, 20}, {{Z}, {6}, 1}}, {{6, 5, 6}}, 1,
         false, "<missing>"},
        {"the confirming press must be new", {{{}, {3}, 1}, {{}, {4}, 1}, {{}, {4, 5}, 1}, {{}, {4, 5}, 5}},
         {{3, 4, 5}}, 3, true, "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each case because it also empties the data folder; a key file saved by an
        // earlier case would otherwise spoil the "<missing>" checks.
        SetUp();
        for (const Frame& frame : c.frames) {
            for (int i = 0; i < frame.repeat; ++i) RunFrontEndFrame(frame.keys, frame.buttons);
        }
        EXPECT_EQ(keyMap.button[0], c.expectedMap.button[0]);
        EXPECT_EQ(keyMap.button[1], c.expectedMap.button[1]);
        EXPECT_EQ(keyMap.button[2], c.expectedMap.button[2]);
        // The step isn't rewound when the screen closes: a saved or cancelled run that had all
        // three buttons still reads 3.
        EXPECT_EQ(keyConfigStep, c.expectedStep);
        EXPECT_EQ(keyConfigOpen, c.stillOpen ? 1 : 0);
        // Both ends return to the options screen on its key configuration row.
        EXPECT_EQ(optionsCursor, c.stillOpen ? OptionsRow::Closed : OptionsRow::KeyConfig);
        EXPECT_EQ(ReadGameFile(".\\data\\key.vsx"), c.keyFile);
    }
}

// A pad button held with another value than in the last frame counts as a new
// press; the same value held on does not.
TEST_F(KeyConfigTest, AButtonHeldDifferentlyIsANewPress)
{
    struct {
        int now, before;
        bool taken;
    } const cases[] = {{1, 0, true}, {2, 1, true}, {1, 1, false}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now * 10 + c.before);
        // SetUp leaves the step at 0 and entry 0 at 4, so a press that isn't taken shows as 4
        // below.
        SetUp();
        keyConfigDelay = 0;
        input = InputState{};
        // The pair is written by hand and UpdateKeyConfig called without ReadInput, so the values
        // arrive exactly as listed. For {2, 1} the button was already down, yet the changed value
        // makes it a new press and entry 0 becomes 3.
        input.pair[InputSignal::PadButton0 + 3] = InputPair{c.now, c.before};
        UpdateKeyConfig();
        EXPECT_EQ(keyConfigStep, c.taken ? 1 : 0);
        EXPECT_EQ(keyMap.button[0], c.taken ? 3 : 4);
    }
}

TEST_F(KeyConfigTest, TheButtonThatOpenedTheScreenMustBeReleasedFirst)
{
    // Button 0 is action A: pressing it on the options screen's row 6 opens the
    // key configuration, and it is still held there.
    keyMap = KeyMap{{0, 1, 2}};
    // Undoes the open state from SetUp, so that the options screen itself has to open the key
    // configuration.
    keyConfigOpen = 0;
    optionsCursor = OptionsRow::KeyConfig;
    RunFrontEndFrame({}, {0});
    ASSERT_EQ(keyConfigOpen, 1);
    // The button has the same value in each of these frames, so it is never a new press and the
    // step stays 0.
    for (int i = 0; i < 10; ++i) RunFrontEndFrame({}, {0});
    EXPECT_EQ(keyConfigStep, 0);
    // One frame with the button up is enough: the next frame then sees it go from idle to pressed.
    RunFrontEndFrame({}, {});
    RunFrontEndFrame({}, {0});
    // The step is the real proof of the take, since entry 0 was 0 beforehand. That old value
    // doesn't make button 0 a duplicate, as no entry has been taken yet.
    EXPECT_EQ(keyConfigStep, 1);
    EXPECT_EQ(keyMap.button[0], 0);
}

TEST_F(KeyConfigTest, ACancelKeyDownSinceTheOptionsScreenCancelsWhenTheDelayEnds)
{
    keyConfigOpen = 0;
    optionsCursor = OptionsRow::KeyConfig;
    // Z is action A: it opens the key configuration from row 6 and stays down.
    RunFrontEndFrame({Z}, {});
    ASSERT_EQ(keyConfigOpen, 1);
    // These 20 frames use up the delay with Z down throughout; the next one cancels. Unlike a pad
    // button, a cancel key needs no new press, only to be down when the delay is over.
    for (int i = 0; i < 20; ++i) RunFrontEndFrame({Z}, {});
    EXPECT_EQ(keyConfigOpen, 1);
    RunFrontEndFrame({Z}, {});
    EXPECT_EQ(keyConfigOpen, 0);
    EXPECT_EQ(optionsCursor, OptionsRow::KeyConfig);
}

TEST_F(KeyConfigTest, TheKeyFileHoldsThreeFieldsAndNoLineEnd)
{
    keyMap = KeyMap{{2, 0, 1}};
    SaveKeyMap();
    EXPECT_EQ(ReadGameFile(".\\data\\key.vsx"), "2,0,1,");
    // Values are written in decimal as they stand, with no range check: a negative number and the
    // largest 32-bit int both go through.
    keyMap = KeyMap{{-7, 12, 2147483647}};
    SaveKeyMap();
    EXPECT_EQ(ReadGameFile(".\\data\\key.vsx"), "-7,12,2147483647,");
}

TEST_F(KeyConfigTest, AKeyFileThatCannotBeWrittenLeavesTheOldOne)
{
    WriteGameFile(".\\data\\key.vsx", "3,4,5,");
    // A plain file named "data" in place of the folder makes the write fail.
    ASSERT_EQ(rename("data", "data.away"), 0);
    FILE* blocker = std::fopen("data", "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    keyMap = KeyMap{{7, 8, 9}};
    SaveKeyMap();
    // The failed save leaves the map in memory alone, so the new buttons stay in use while the
    // file keeps the old ones.
    EXPECT_EQ(keyMap.button[0], 7);
    // The plain file has to go before the folder is renamed back, because a folder can't be
    // renamed over a file.
    ASSERT_EQ(std::remove("data"), 0);
    ASSERT_EQ(rename("data.away", "data"), 0);
    EXPECT_EQ(ReadGameFile(".\\data\\key.vsx"), "3,4,5,");
}

struct LoadCase {
    const char* name;
    const char* file;  // nullptr: no file
    KeyMap expected;
};

TEST_F(KeyConfigTest, LoadingTheKeyFile)
{
    // LoadKeyMap starts from 0, 1 and 2 and replaces only the entries it can read, so "5," gives
    // 5, 1, 2. It doesn't limit values to real button numbers; only a number too big for 32 bits
    // is cut, 99999999999 becoming 2147483647.
    const LoadCase cases[] = {
        {"three buttons", "2,0,1,", {{2, 0, 1}}},
        {"no file: buttons 0, 1 and 2", nullptr, {{0, 1, 2}}},
        {"an entry the file lacks keeps its start value", "5,", {{5, 1, 2}}},
        {"unreadable text", "x,y,z,", {{0, 1, 2}}},
        {"out of range values are kept as read", "12,-1,99,", {{12, -1, 99}}},
        {"a value beyond 32 bits saturates", "99999999999,0,1,", {{INT32_MAX, 0, 1}}},
        {"spaces and a line end are read over", " 3, 4,\n5,\r\n", {{3, 4, 5}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before, which the nullptr case relies on. The result is
        // ignored because there may be no file yet.
        std::remove("data/key.vsx");
        if (c.file) WriteGameFile(".\\data\\key.vsx", c.file);
        // 8 appears in no expected map, so an entry that LoadKeyMap failed to set would show up.
        keyMap = KeyMap{{8, 8, 8}};
        LoadKeyMap();
        EXPECT_EQ(keyMap.button[0], c.expected.button[0]);
        EXPECT_EQ(keyMap.button[1], c.expected.button[1]);
        EXPECT_EQ(keyMap.button[2], c.expected.button[2]);
    }
}

}  // namespace
