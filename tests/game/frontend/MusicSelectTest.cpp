// The music select and the music file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FrontEndSupport.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/MusicSelect.h"

namespace {

// Starts each test with the music select open over the title menu, so that UpdateFrontEnd hands
// the frame to it. The cursor tests set the globals and the input by hand, run one or two frames,
// then read back the cursor, the choice, the ripple slots and the saved file. The file tests call
// LoadMusicChoice and SaveMusicChoice directly.
class MusicSelectTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        titlePhase = TitlePhase::Menu;
        frontEndFrames = 1000;
        musicSelectOpen = 1;
    }
};

struct Case {
    const char* name;
    int cursor;
    std::vector<std::vector<int>> frames;  // the signals pressed in each frame
    // Also selects the ripple's expected height and, in a chosen case, the expected musicChoice
    // and file text.
    int expectedCursor;
    bool ripple;  // slot 0 holds a push ripple at the expected cursor
    bool chosen;  // the screen closed with musicChoice = the cursor, file written
};

TEST_F(MusicSelectTest, CursorWrapsAndAChoiceCloses)
{
    using namespace InputSignal;
    // A step down is (cursor + 4) % 3 with the signed remainder: -5 gives -1 % 3 = -1, and -2
    // gives 2 % 3 = 2. INT32_MAX leaves 1, so the result must be 5 % 3 = 2; a sum wrapped at 32
    // bits would give -2.
    const Case cases[] = {
        {"down from 0", 0, {{Down}}, 1, true, false},
        {"down from 2 wraps", 2, {{Down}}, 0, true, false},
        {"up from 0 wraps", 0, {{Up}}, 2, true, false},
        {"down and up together stay", 1, {{Down, Up}}, 1, true, false},
        {"A with down chooses the lower choice", 0, {{Down, ActionA}}, 1, true, true},
        {"B chooses", 2, {{ActionB}}, 2, false, true},
        {"C chooses", 1, {{ActionC}}, 1, false, true},
        // Values from a hand-edited music file: the remainder keeps the sign.
        {"7 down gives 2", 7, {{Down}}, 2, true, false},
        {"7 up gives 0", 7, {{Up}}, 0, true, false},
        {"-5 down gives -1, no ripple", -5, {{Down}}, -1, false, false},
        {"-5 down twice gives 0", -5, {{Down}, {Down}}, 0, true, false},
        {"-5 up gives 0", -5, {{Up}}, 0, true, false},
        {"-2 down gives 2: four steps on, not one", -2, {{Down}}, 2, true, false},
        {"-5 chosen as it stands", -5, {{ActionA}}, -5, false, true},
        {"no value overflows", INT32_MAX, {{Down}}, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chosen case closes the screen and writes the file, so the next case needs a fresh
        // start.
        SetUp();
        musicSelectCursor = c.cursor;
        // No case ends on 99, so a choice stored without a press shows up.
        musicChoice = 99;
        MarkRipple(0);
        MarkRipple(1);
        for (const std::vector<int>& pressed : c.frames) {
            // Clearing both halves of the pairs makes the second Down of the two-frame case a new
            // press, not a held one.
            input = InputState{};
            for (int signal : pressed) input.pair[signal].now = 1;
            UpdateFrontEnd();
        }
        EXPECT_EQ(musicSelectCursor, c.expectedCursor);
        if (c.ripple) {
            const MeshRipple& r = titleRipples[0];
            // Has entries for cursors 0 to 2 only, so a case ending on -1 must have ripple false.
            const float y[3] = {225, 275, 330};
            EXPECT_EQ(r.active, 1);
            EXPECT_EQ(r.kind, BombKind::Blast);
            EXPECT_EQ(r.state, 1);
            EXPECT_GE(r.life, 2000);
            EXPECT_LE(r.life, 2099);
            EXPECT_EQ(r.x, 320.0f);
            EXPECT_EQ(r.y, y[c.expectedCursor]);
            EXPECT_EQ(r.vx, 30.0f);
            EXPECT_EQ(r.vy, 0.0f);
        } else {
            EXPECT_TRUE(RippleMarked(0));
        }
        EXPECT_TRUE(RippleMarked(1));
        EXPECT_EQ(musicSelectOpen, c.chosen ? 0 : 1);
        EXPECT_EQ(musicChoice, c.chosen ? c.expectedCursor : 99);
        EXPECT_EQ(ReadGameFile(".\\data\\music.vsx"), c.chosen ? std::to_string(c.expectedCursor) : "<missing>");
    }
}

TEST_F(MusicSelectTest, AfterAChoiceTheMenuRunsFromTheNextFrame)
{
    // With the menu on this item, an A that reached the menu would open the screen again.
    titleCursor = TitleMenuItem::MusicSelect;
    musicSelectCursor = 2;
    input = InputState{};
    input.pair[InputSignal::ActionA].now = 1;
    UpdateFrontEnd();
    EXPECT_EQ(ReadGameFile(".\\data\\music.vsx"), "2");
    // The same A, now held, does not reopen it.
    input.pair[InputSignal::ActionA].before = 1;
    UpdateFrontEnd();
    EXPECT_EQ(musicSelectOpen, 0);
}

struct LoadCase {
    const char* name;
    const char* file;  // nullptr: no file
    int expected;
};

TEST_F(MusicSelectTest, LoadingTheMusicFile)
{
    const LoadCase cases[] = {
        {"a choice", "1", 1},
        {"no file leaves the choice", nullptr, 42},
        {"unreadable text leaves the choice", "rock", 42},
        {"7 is kept as it stands", "7", 7},
        {"-5 is kept as it stands", "-5", -5},
        {"a value beyond 32 bits saturates", "-99999999999", INT32_MIN},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the case with no file would read the "1" of the case before it.
        std::remove("data/music.vsx");
        if (c.file) WriteGameFile(".\\data\\music.vsx", c.file);
        musicChoice = 42;
        LoadMusicChoice();
        EXPECT_EQ(musicChoice, c.expected);
    }
}

TEST_F(MusicSelectTest, TheMusicFileHoldsOneNumberAndNoLineEnd)
{
    musicChoice = 2;
    SaveMusicChoice();
    EXPECT_EQ(ReadGameFile(".\\data\\music.vsx"), "2");
    musicChoice = -5;
    // The second save must replace the text; appending would leave "2-5".
    SaveMusicChoice();
    EXPECT_EQ(ReadGameFile(".\\data\\music.vsx"), "-5");
}

}  // namespace
