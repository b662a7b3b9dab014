// The options screen's rows, cursor, ripples and closing, as tables of one
// frame's presses and the state they leave.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrontEndSupport.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/OptionsScreen.h"
#include "game/state/GameRandom.h"
#include "luna/Luna.h"

namespace {

// Opens the options screen on its first row and plants a stale application name and music path, so
// that the side effects of a change can be seen. The table tests call UpdateOptionsScreen directly
// with one frame's presses and then compare the options, the ripple slots, the file and the key
// configuration state. One test goes through UpdateFrontEnd instead, to check the handover back to
// the menu.
class OptionsScreenTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        titlePhase = TitlePhase::Menu;
        frontEndFrames = 1000;
        // Any row from 1 to 7 means the screen is open; closing it sets the cursor to 0.
        optionsCursor = OptionsRow::WindowMode;
        options = Options{1, 0, 1, 0, 0};
        Luna::SetApplicationName("stale");
        std::strcpy(currentMusicPath, "none");
    }
};

// Tells only that the name was replaced, not what the new text says.
bool TitleTextUpdated()
{
    return std::strcmp(Luna::GetApplicationName(), "stale") != 0;
}

bool TitleTrackRestarted()
{
    return std::strcmp(currentMusicPath, musicPaths[MusicTrack::Title]) == 0;
}

// When placed is false, x and y are not read and slot 0 must still carry its mark.
struct Ripple {
    bool placed;
    float x, y;
};

struct RowCase {
    const char* name;
    int row;
    Options before;
    // The list does not own its elements. They live as long as the cases array it is written in,
    // so a copy of a case must not outlive that array.
    std::initializer_list<int> pressed;
    Options after;
    Ripple ripple;       // slot 0, a push ripple on the value
    bool titleText;      // UpdateTitleText ran
    bool music;          // PlayMusic(Title) ran
};

// Windowed, sound on, music off, no frame skip, background on; the last two "Off" fields of the
// struct are set when the thing is off.
constexpr Options kBase{1, 0, 1, 0, 0};

TEST_F(OptionsScreenTest, RowsChangeTheirValueWithWrapAround)
{
    using namespace InputSignal;
    // An increase gives 0 from the top value or above, otherwise adds one; a decrease gives the
    // top value from 0 or below, otherwise subtracts one. The top is 1, or 9 for frame skip. So 12
    // increases to 0 but decreases to 11, and the extremes of int never overflow. A ripple's y is
    // 30 x row + 30; its x follows the new value, 420 for frame skip 4 and 570 for 9, 30 pixels a
    // step.
    const RowCase cases[] = {
        {"window mode right from 1 wraps", 1, kBase, {Right}, {0, 0, 1, 0, 0}, {true, 280, 60}, false, false},
        {"window mode left from 1", 1, kBase, {Left}, {0, 0, 1, 0, 0}, {true, 280, 60}, false, false},
        {"sound left from 0 wraps", 2, kBase, {Left}, {1, 1, 1, 0, 0}, {true, 340, 90}, false, false},
        {"sound with A", 2, kBase, {ActionA}, {1, 1, 1, 0, 0}, {true, 340, 90}, false, false},
        {"sound with left and B once", 2, {1, 1, 1, 0, 0}, {Left, ActionB}, kBase, {true, 280, 90}, false, false},
        {"music with B", 3, kBase, {ActionB}, {1, 0, 0, 0, 0}, {true, 280, 120}, false, true},
        {"frame skip right and A once", 4, {1, 0, 1, 3, 0}, {Right, ActionA}, {1, 0, 1, 4, 0}, {true, 420, 150}, true, false},
        {"frame skip right from 9 wraps", 4, {1, 0, 1, 9, 0}, {Right}, kBase, {true, 280, 150}, true, false},
        {"frame skip left from 0 wraps", 4, kBase, {Left}, {1, 0, 1, 9, 0}, {true, 570, 150}, true, false},
        {"background right", 5, kBase, {Right}, {1, 0, 1, 0, 1}, {true, 340, 180}, true, false},
        {"left and right: back where it was, effect twice", 2, kBase, {Left, Right}, kBase, {true, 280, 90}, false, false},
        {"music left and right restarts", 3, kBase, {Left, Right}, kBase, {true, 340, 120}, false, true},
        // Values from a hand-edited file follow the same rules.
        {"0/1 option at 5 increases to 0", 1, {5, 0, 1, 0, 0}, {Right}, {0, 0, 1, 0, 0}, {true, 280, 60}, false, false},
        {"0/1 option at 5 decreases to 4", 1, {5, 0, 1, 0, 0}, {Left}, {4, 0, 1, 0, 0}, {true, 340, 60}, false, false},
        {"0/1 option at -3 increases to -2", 5, {1, 0, 1, 0, -3}, {Right}, {1, 0, 1, 0, -2}, {true, 340, 180}, true, false},
        {"0/1 option at -3 decreases to 1", 5, {1, 0, 1, 0, -3}, {Left}, {1, 0, 1, 0, 1}, {true, 340, 180}, true, false},
        {"frame skip 12 increases to 0", 4, {1, 0, 1, 12, 0}, {Right}, kBase, {true, 280, 150}, true, false},
        {"frame skip 12 decreases to 11, no ripple", 4, {1, 0, 1, 12, 0}, {Left}, {1, 0, 1, 11, 0}, {false, 0, 0}, true, false},
        {"frame skip at the top of its range", 4, {1, 0, 1, INT32_MAX, 0}, {Right}, kBase, {true, 280, 150}, true, false},
        {"frame skip at the bottom of its range", 4, {1, 0, 1, INT32_MIN, 0}, {Left}, {1, 0, 1, 9, 0}, {true, 570, 150}, true, false},
        {"exit row ignores left and right", 7, kBase, {Left, Right}, kBase, {false, 0, 0}, false, false},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        optionsCursor = c.row;
        options = c.before;
        // Put back for each case, since an earlier one may have replaced the name or the path.
        Luna::SetApplicationName("stale");
        std::strcpy(currentMusicPath, "none");
        // Marks both slots, so an untouched slot can be told from one that was filled.
        MarkRipple(0);
        MarkRipple(1);
        SetPressed(c.pressed);
        UpdateOptionsScreen();
        // Changing a value must not move the cursor.
        EXPECT_EQ(optionsCursor, c.row);
        EXPECT_EQ(options.windowed, c.after.windowed);
        EXPECT_EQ(options.soundOff, c.after.soundOff);
        EXPECT_EQ(options.musicOff, c.after.musicOff);
        EXPECT_EQ(options.frameSkip, c.after.frameSkip);
        EXPECT_EQ(options.backgroundOff, c.after.backgroundOff);
        if (c.ripple.placed) {
            const MeshRipple& r = titleRipples[0];
            EXPECT_EQ(r.active, 1);
            EXPECT_EQ(r.kind, BombKind::Blast);
            EXPECT_EQ(r.state, 1);
            EXPECT_GE(r.life, 2000);
            EXPECT_LE(r.life, 2099);
            EXPECT_EQ(r.x, c.ripple.x);
            EXPECT_EQ(r.y, c.ripple.y);
            EXPECT_EQ(r.vx, 30.0f);
            EXPECT_EQ(r.vy, 0.0f);
        } else {
            EXPECT_TRUE(RippleMarked(0));
        }
        EXPECT_TRUE(RippleMarked(1)) << "slot 1 is the cursor's";
        EXPECT_EQ(TitleTextUpdated(), c.titleText);
        EXPECT_EQ(TitleTrackRestarted(), c.music);
        // A change stays in memory; the file is written on closing, which the closing test covers.
        EXPECT_EQ(ReadGameFile(".\\data\\options.vsx"), "<missing>");
    }
}

struct CursorCase {
    const char* name;
    int row;
    std::initializer_list<int> pressed;
    int expectedRow;
    float x0, y0, x1, y1;
};

TEST_F(OptionsScreenTest, CursorWrapsAndStirsTheLabelEnds)
{
    using namespace InputSignal;
    // The y of both ripples is 30 x row + 30 for the row the cursor lands on: 60 for row 1, 240
    // for row 7. The x values differ because the labels have different widths. Down and up
    // together leave the row as it was but still stir it.
    const CursorCase cases[] = {
        {"down from 7 wraps to 1", 7, {Down}, 1, 12, 60, 170, 60},
        {"up from 1 wraps to 7", 1, {Up}, 7, 10, 240, 40, 240},
        {"down from 1", 1, {Down}, 2, 15, 90, 140, 90},
        {"up from 4", 4, {Up}, 3, 10, 120, 175, 120},
        {"down from 4", 4, {Down}, 5, 10, 180, 175, 180},
        {"down from 5", 5, {Down}, 6, 10, 210, 135, 210},
        {"up from 5", 5, {Up}, 4, 10, 150, 140, 150},
        {"down and up together stay", 3, {Down, Up}, 3, 10, 120, 175, 120},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        optionsCursor = c.row;
        SetPressed(c.pressed);
        UpdateOptionsScreen();
        EXPECT_EQ(optionsCursor, c.expectedRow);
        // The slots are not cleared between cases. Neighbouring cases land on different rows, so a
        // ripple left over from the case before fails the y check; keep that true when adding
        // cases.
        for (int slot = 0; slot < 2; ++slot) {
            const MeshRipple& r = titleRipples[slot];
            EXPECT_EQ(r.active, 1);
            // The cursor's ripples are of another kind and live longer than the Blast ripple of a
            // changed value.
            EXPECT_EQ(r.kind, BombKind::Lure);
            EXPECT_GE(r.life, 5000);
            EXPECT_LE(r.life, 5099);
            EXPECT_EQ(r.state, 1);
            EXPECT_EQ(r.x, slot == 0 ? c.x0 : c.x1);
            EXPECT_EQ(r.y, slot == 0 ? c.y0 : c.y1);
        }
    }
}

struct CloseCase {
    const char* name;
    int row;
    std::initializer_list<int> pressed;
    int expectedRow;       // optionsCursor afterwards
    bool saved;            // the options file was written
    bool keyConfigOpened;
};

TEST_F(OptionsScreenTest, ClosingAndTheKeyConfigurationRow)
{
    using namespace InputSignal;
    // The cursor moves before the row acts, so Down with A from row 6 closes through the exit row.
    // Opening the key configuration also sets the cursor to 0 but saves nothing, unless C is
    // pressed in the same frame: then both happen.
    const CloseCase cases[] = {
        {"A on exit", 7, {ActionA}, 0, true, false},
        {"B on exit", 7, {ActionB}, 0, true, false},
        {"C on any row", 3, {ActionC}, 0, true, false},
        {"C on exit", 7, {ActionC}, 0, true, false},
        {"down onto exit with A", 6, {Down, ActionA}, 0, true, false},
        {"left on key configuration", 6, {Left}, 0, false, true},
        {"B on key configuration", 6, {ActionB}, 0, false, true},
        {"A on key configuration", 6, {ActionA}, 0, false, true},
        {"left and right on key configuration open it once", 6, {Left, Right}, 0, false, true},
        {"C with A on key configuration saves and still opens it", 6, {ActionA, ActionC}, 0, true, true},
        {"no press does nothing", 7, {}, 7, false, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have saved, and those that open the key configuration expect no
        // file.
        std::remove("data/options.vsx");
        optionsCursor = c.row;
        // Frame skip 3 makes the fourth field differ from the rest, so the saved text "1,0,1,3,0,"
        // also shows the order; a comma follows the last number too.
        options = Options{1, 0, 1, 3, 0};
        keyConfigOpen = 0;
        // Delay 0 and step 2 both differ from the 20 and 0 expected after opening, so the opening
        // must set them itself.
        keyConfigDelay = 0;
        keyConfigStep = 2;
        SetPressed(c.pressed);
        UpdateOptionsScreen();
        EXPECT_EQ(optionsCursor, c.expectedRow);
        EXPECT_EQ(ReadGameFile(".\\data\\options.vsx"), c.saved ? "1,0,1,3,0," : "<missing>");
        EXPECT_EQ(keyConfigOpen, c.keyConfigOpened ? 1 : 0);
        if (c.keyConfigOpened) {
            EXPECT_EQ(keyConfigDelay, 20);
            EXPECT_EQ(keyConfigStep, 0);
        }
    }
}

TEST_F(OptionsScreenTest, AfterClosingTheMenuRunsAgainFromTheNextFrame)
{
    optionsCursor = OptionsRow::Exit;
    // With the menu on this item, a press that got through would open the options again.
    titleCursor = TitleMenuItem::Options;
    menuAlpha = 128;
    SetPressed({InputSignal::ActionA});
    UpdateFrontEnd();
    EXPECT_EQ(optionsCursor, OptionsRow::Closed);
    // The same press did not reopen the screen from the menu.
    SetPressed({});
    // Down now and in the frame before: a held button, which is not a new press.
    input.pair[InputSignal::ActionA] = InputPair{1, 1};
    UpdateFrontEnd();
    EXPECT_EQ(optionsCursor, OptionsRow::Closed);
    EXPECT_EQ(titlePhase, TitlePhase::Menu);
}

// A changed value's ripple lives 2000 node visits and the draw below 100 more;
// the seed is one whose draw tells 100 from 101.
TEST_F(OptionsScreenTest, AValuesRippleLivesTheDrawBelow100More)
{
    unsigned seed = 1;
    for (;; ++seed) {
        SeedGameRand(seed);
        const int r = GameRand();
        // The two remainders agree only when r % 10100 is below 100: 50 gives 50 twice and would
        // prove nothing, while 250 gives 50 and 48.
        if (r % 100 != r % 101) break;
    }
    SeedGameRand(seed);
    const int r = GameRand();
    // Seeding again makes the screen's first draw the same r. This holds only while the ripple's
    // life is the first number drawn in the update.
    SeedGameRand(seed);
    optionsCursor = OptionsRow::Music;
    SetPressed({InputSignal::Right});
    UpdateOptionsScreen();
    EXPECT_EQ(titleRipples[0].active, 1);
    EXPECT_EQ(titleRipples[0].life, 2000 + r % 100);
}

}  // namespace
