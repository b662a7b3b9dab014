// The options file as GameInit reads it and SaveOptions writes it, and the
// application name built from it.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "app/App.h"
#include "shell/Shell.h"
#include "tests/game/support/ScratchFolder.h"

namespace {

// Checks the path between the options in memory, data/options.vsx, and the name and window mode
// handed to the library. Tests either write a file and call GameInit, or set options and call
// SaveOptions, then compare file, memory and Luna's getters. The options and the quitting flag are
// globals, so the game state is reset before and after a test. GameInit and SaveOptions take no
// path, so the scratch folder has to be where the relative data path leads.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
    ScratchFolder folder;
};

// One file text with the fields, application name and window mode that GameInit must produce from
// it.
struct ReadCase {
    const char* label;
    const char* file;  // null: no options file
    Options expected;
    const char* name;
    int windowMode;
};

// Fields the parser does not reach keep the 0 they have after the reset: "1;0;0;3;0;" yields 1 and
// then stops at the first semicolon, so the frame skip stays 0 and the name gets no note. A note
// depends on its value being non-zero, not positive, as -3 and -1 show. Window mode is 1 for a
// windowed value of exactly 1.
const ReadCase kReadCases[] = {
    {"missing file", nullptr, {0, 0, 0, 0, 0}, "VESPRA", 0},
    {"window, no sound, no music", "1,1,1,0,0,", {1, 1, 1, 0, 0}, "VESPRA", 1},
    {"blanks separate values too", "1 0 0 3 0", {1, 0, 0, 3, 0}, "VESPRA F2/F3[3 frameskip]", 1},
    {"a wrong separator stops the rest", "1;0;0;3;0;", {1, 0, 0, 0, 0}, "VESPRA", 1},
    {"frame skip above 9 is kept", "0,0,0,15,0,", {0, 0, 0, 15, 0}, "VESPRA F2/F3[15 frameskip]", 0},
    {"both notes", "0,0,0,2,1,", {0, 0, 0, 2, 1}, "VESPRA F2/F3[2 frameskip] F4[background off]", 0},
    {"background note alone", "0,0,0,0,1,", {0, 0, 0, 0, 1}, "VESPRA F4[background off]", 0},
    {"background 2 still names the note", "0,0,0,0,2,", {0, 0, 0, 0, 2}, "VESPRA F4[background off]", 0},
    {"windowed other than 1 is full screen", "2,0,0,0,0,", {2, 0, 0, 0, 0}, "VESPRA", 0},
    {"short file", "1,0,", {1, 0, 0, 0, 0}, "VESPRA", 1},
    {"empty file", "", {0, 0, 0, 0, 0}, "VESPRA", 0},
    {"no trailing comma", "1,0,0,4,0", {1, 0, 0, 4, 0}, "VESPRA F2/F3[4 frameskip]", 1},
    {"line end after the values", "1,0,0,0,0,\r\n", {1, 0, 0, 0, 0}, "VESPRA", 1},
    {"values beyond 32 bits saturate", "1,0,0,99999999999,0,", {1, 0, 0, 2147483647, 0},
     "VESPRA F2/F3[2147483647 frameskip]", 1},
    {"negative values", "1,0,0,-3,-1,", {1, 0, 0, -3, -1}, "VESPRA F2/F3[-3 frameskip] F4[background off]", 1},
    {"garbage", "garbage", {0, 0, 0, 0, 0}, "VESPRA", 0},
};

TEST_F(OptionsTest, GameInitReadsTheFileFieldByField)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.label);
        ResetGameState();
        // All rows share the fixture's folder, so the file of the previous row has to go before a
        // row that expects none. Failure is ignored because there may be nothing to remove.
        std::remove("data/options.vsx");
        if (c.file) folder.Write("data/options.vsx", c.file);

        GameInit();

        EXPECT_EQ(options.windowed, c.expected.windowed);
        EXPECT_EQ(options.soundOff, c.expected.soundOff);
        EXPECT_EQ(options.musicOff, c.expected.musicOff);
        EXPECT_EQ(options.frameSkip, c.expected.frameSkip);
        EXPECT_EQ(options.backgroundOff, c.expected.backgroundOff);
        EXPECT_STREQ(Luna::GetApplicationName(), c.name);
        EXPECT_EQ(Luna::GetWindowMode(), c.windowMode);
        // Reading never writes the file back.
        EXPECT_EQ(folder.Read("data/options.vsx"), c.file ? std::string(c.file) : "<missing>");
    }
}

TEST_F(OptionsTest, GameInitConfiguresTheLibrary)
{
    GameInit();
    int width = 0, height = 0;
    Luna::GetScreenSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(Luna::GetShowCursor(), 0);
    // The mask demands the three lowest option bits and leaves the others free.
    EXPECT_EQ(Luna::GetUseOption() & 7u, 7u);

    // OnKeyDown is registered for WM_KEYDOWN.
    bool found = false;
    // Searches the whole list because the handler's position is not part of the contract; message
    // and handler must match in the same entry.
    for (int i = 0; i < Luna::GetMessageCallbackCount(); ++i) {
        uint32_t message = 0;
        LunaMessageCallback handler = nullptr;
        Luna::GetMessageCallback(i, &message, &handler);
        if (message == WM_KEYDOWN && handler == OnKeyDown) found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(OptionsTest, TheNameIsNotHandedOverWhileQuitting)
{
    GameInit();
    ASSERT_STREQ(Luna::GetApplicationName(), "VESPRA");
    // Makes the options differ from the name already set, so an update that ignored quitting would
    // be visible.
    options.frameSkip = 4;
    quitting = 1;
    UpdateTitleText();
    EXPECT_STREQ(Luna::GetApplicationName(), "VESPRA");
    quitting = 0;
    UpdateTitleText();
    EXPECT_STREQ(Luna::GetApplicationName(), "VESPRA F2/F3[4 frameskip]");
}

TEST_F(OptionsTest, TheNameIsCutToTheBuffer)
{
    options.frameSkip = 9;
    options.backgroundOff = 1;
    char name[64];
    BuildApplicationName(name, sizeof name);
    EXPECT_STREQ(name, "VESPRA F2/F3[9 frameskip] F4[background off]");
    // 6 characters for VESPRA and 19 for each of the two notes, with their leading blanks, make
    // 44.
    EXPECT_EQ(std::string(name).size(), 44u);
    char small[8];
    BuildApplicationName(small, sizeof small);
    // Eight bytes hold seven characters and the terminator, so the cut falls right after the
    // blank.
    EXPECT_STREQ(small, "VESPRA ");
}

TEST_F(OptionsTest, SaveWritesExactlyTheFiveValues)
{
    struct {
        Options values;
        const char* text;
    } const cases[] = {
        {{0, 0, 0, 2, 1}, "0,0,0,2,1,"},
        {{1, 1, 1, 0, 0}, "1,1,1,0,0,"},
        {{1, 0, 0, -2147483647 - 1, 2147483647}, "1,0,0,-2147483648,2147483647,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        options = c.values;
        SaveOptions();
        EXPECT_EQ(folder.Read("data/options.vsx"), c.text);
        // Nothing but the options file is left in the folder.
        EXPECT_EQ(folder.List("data"), "options.vsx");
    }
    // The last case left a text of 29 characters. Saving the short values over it must leave 10,
    // five digits and five commas, with no tail of the longer text.
    options = {0, 0, 0, 2, 1};
    SaveOptions();
    EXPECT_EQ(folder.Read("data/options.vsx").size(), 10u);
}

TEST_F(OptionsTest, SavedValuesReadBackTheSame)
{
    options = {1, 0, 1, 7, 1};
    SaveOptions();
    // Clears the values in memory, so what is checked below can only have come from the file.
    ResetGameState();
    GameInit();
    EXPECT_EQ(options.windowed, 1);
    EXPECT_EQ(options.soundOff, 0);
    EXPECT_EQ(options.musicOff, 1);
    EXPECT_EQ(options.frameSkip, 7);
    EXPECT_EQ(options.backgroundOff, 1);
}

// A file that cannot be written stays as it was, and the values in memory stay
// as they were changed.
TEST_F(OptionsTest, AFailedSaveLeavesFileAndMemory)
{
    // The prepare step puts the folder into a state where saving must fail; the other two texts
    // are what has to be found there afterwards.
    struct Case {
        const char* label;
        void (*prepare)(ScratchFolder&);
        const char* fileAfter;
        const char* listingAfter;
    };
    const Case cases[] = {
        {"missing data folder",
         [](ScratchFolder& f) { std::filesystem::remove_all(f.Path() + "/data"); },
         "<missing>", ""},
        {"read-only data folder",
         [](ScratchFolder& f) {
             // Written before the mode change, since a folder without write permission takes no
             // new file.
             f.Write("data/options.vsx", "1,1,1,1,1,");
             chmod((f.Path() + "/data").c_str(), 0555);
         },
         "1,1,1,1,1,", "options.vsx"},
        {"read-only options file",
         [](ScratchFolder& f) {
             f.Write("data/options.vsx", "1,1,1,1,1,");
             // Replacing a file by renaming another over it needs write permission on the folder,
             // not on the file, so this row requires the save to respect the file's own mode.
             chmod((f.Path() + "/data/options.vsx").c_str(), 0444);
         },
         "1,1,1,1,1,", "options.vsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder per row keeps a removed data folder or changed modes from reaching the next
        // row.
        ScratchFolder own;
        c.prepare(own);
        options = {0, 0, 0, 5, 0};
        SaveOptions();
        EXPECT_EQ(own.Read("data/options.vsx"), c.fileAfter);
        EXPECT_EQ(own.List("data"), c.listingAfter);
        // 5 and 0 differ from the 1s in the prepared files, so a save that reloaded the old file
        // after failing would be noticed.
        EXPECT_EQ(options.frameSkip, 5);
        EXPECT_EQ(options.windowed, 0);
    }
}

}  // namespace
