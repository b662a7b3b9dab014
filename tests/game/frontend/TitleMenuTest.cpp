// The title menu and the front end's dispatch, on the state words directly.
#include <cstring>

#include "FrontEndSupport.h"
#include "game/frontend/FrontEnd.h"
#include "game/mesh/Mesh.h"
#include "luna/Luna.h"

namespace {

// Sets the title's state words by hand, runs one step and reads them back. UpdateTitleSequence
// carries the title through its phases and, in the menu, moves the cursor before it looks at the
// actions; UpdateFrontEnd stands above it, picks the one screen that runs and counts the frame.
// All of them share the same globals, so the tests first set values that differ from the expected
// ones, or mark the ripple slots, to make each write visible. SetUp starts from a menu that has
// finished fading in.
class TitleMenuTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        titlePhase = TitlePhase::Menu;
        titleAlpha = 255;
        menuAlpha = 128;
        frontEndFrames = 1000;  // the music file is not read
    }
};

struct Ends {
    float x0, y0, x1, y1;
};

// A cursor move places two ripples, one at each end of the label, the left in slot 0. The life is
// checked as a range of 100 values because it is not fixed.
void ExpectCursorRipples(const Ends& e)
{
    for (int slot = 0; slot < 2; ++slot) {
        const MeshRipple& r = titleRipples[slot];
        EXPECT_EQ(r.active, 1);
        EXPECT_EQ(r.kind, BombKind::Lure);
        EXPECT_EQ(r.state, 1);
        EXPECT_GE(r.life, 5000);
        EXPECT_LE(r.life, 5099);
        EXPECT_EQ(r.vx, 30.0f);
        EXPECT_EQ(r.vy, 0.0f);
        EXPECT_EQ(r.x, slot == 0 ? e.x0 : e.x1) << "slot " << slot;
        EXPECT_EQ(r.y, slot == 0 ? e.y0 : e.y1) << "slot " << slot;
    }
}

struct CursorCase {
    const char* name;
    int cursor;
    std::initializer_list<int> pressed;
    int expectedCursor;
    Ends ripples;
};

TEST_F(TitleMenuTest, CursorMovesWithWrapAroundAndStirsTheMesh)
{
    // The four items wrap at both ends: down from 3 gives 0 and up from 0 gives 3. Down with up
    // comes back to 2, yet the ripples are placed all the same.
    const CursorCase cases[] = {
        {"down from Start", 0, {InputSignal::Down}, 1, {290, 325, 360, 325}},
        {"down from Options", 1, {InputSignal::Down}, 2, {300, 360, 350, 360}},
        {"down from Exit wraps", 3, {InputSignal::Down}, 0, {300, 295, 350, 295}},
        {"up from Start wraps", 0, {InputSignal::Up}, 3, {305, 385, 340, 385}},
        {"down and up together stay", 2, {InputSignal::Down, InputSignal::Up}, 2, {300, 360, 350, 360}},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        titleCursor = c.cursor;
        // The marks make a ripple that was not written in this case fail, instead of passing on
        // the values of the case before.
        MarkRipple(0);
        MarkRipple(1);
        SetPressed(c.pressed);
        UpdateTitleSequence();
        EXPECT_EQ(titleCursor, c.expectedCursor);
        ExpectCursorRipples(c.ripples);
    }
}

TEST_F(TitleMenuTest, HeldKeysAreNotPresses)
{
    titleCursor = 1;
    MarkRipple(0);
    input = InputState{};
    // Each signal is down now and was down before, which is a held key; neither the cursor, the
    // ripples nor the selection may react.
    for (int signal : {InputSignal::Down, InputSignal::Up, InputSignal::ActionA, InputSignal::ActionB,
                       InputSignal::ActionC}) {
        input.pair[signal] = InputPair{1, 1};
    }
    UpdateTitleSequence();
    EXPECT_EQ(titleCursor, 1);
    EXPECT_TRUE(RippleMarked(0));
    EXPECT_EQ(optionsCursor, OptionsRow::Closed);
}

// The move comes first, so the A applies to Options and not to Start; the scene staying in the
// front end shows that no run began.
TEST_F(TitleMenuTest, DownWithASelectsTheItemBelow)
{
    titleCursor = TitleMenuItem::Start;
    SetPressed({InputSignal::Down, InputSignal::ActionA});
    UpdateTitleSequence();
    EXPECT_EQ(titleCursor, TitleMenuItem::Options);
    EXPECT_EQ(optionsCursor, OptionsRow::WindowMode);
    EXPECT_EQ(scene, Scene::FrontEnd);
}

TEST_F(TitleMenuTest, EachActionSelects)
{
    for (int action : {InputSignal::ActionA, InputSignal::ActionB, InputSignal::ActionC}) {
        SCOPED_TRACE(action);
        // The previous action opened the options screen, so it is closed again to let this action
        // prove itself.
        optionsCursor = 0;
        titleCursor = TitleMenuItem::Options;
        SetPressed({action});
        UpdateTitleSequence();
        EXPECT_EQ(optionsCursor, OptionsRow::WindowMode);
    }
}

TEST_F(TitleMenuTest, TheFirstMenuFrameAlreadyTakesASelection)
{
    titlePhase = TitlePhase::TitleFadeIn;
    // The title gains 2 a frame, so 254 passes its limit of 255 and the menu begins within this
    // call. The menu then takes its own first step from 0 to 2 and handles the B in the same
    // frame.
    titleAlpha = 254;
    menuAlpha = 0;
    titleCursor = TitleMenuItem::MusicSelect;
    musicChoice = 1;
    SetPressed({InputSignal::ActionB});
    UpdateTitleSequence();
    EXPECT_EQ(titlePhase, TitlePhase::Menu);
    EXPECT_EQ(menuAlpha, 2);
    EXPECT_EQ(musicSelectOpen, 1);
    EXPECT_EQ(musicSelectCursor, 1);
}

TEST_F(TitleMenuTest, TheTitleFadeInIgnoresEveryKey)
{
    titlePhase = TitlePhase::TitleFadeIn;
    // Far enough below 255 that one step of 2 cannot end the fade, so the menu's key handling is
    // not reached.
    titleAlpha = 100;
    menuAlpha = 0;
    titleCursor = TitleMenuItem::Options;
    MarkRipple(0);
    SetPressed({InputSignal::Down, InputSignal::Up, InputSignal::ActionA, InputSignal::ActionB, InputSignal::ActionC});
    UpdateTitleSequence();
    EXPECT_EQ(titleAlpha, 102);
    EXPECT_EQ(titleCursor, TitleMenuItem::Options);
    EXPECT_EQ(optionsCursor, OptionsRow::Closed);
    EXPECT_TRUE(RippleMarked(0));
}

TEST_F(TitleMenuTest, MenuAlphaStopsAt128)
{
    // A step of 2 would give 129, so this start tests the limit; an even start would land on 128
    // without it.
    menuAlpha = 127;
    SetPressed({});
    UpdateTitleSequence();
    EXPECT_EQ(menuAlpha, 128);
    UpdateTitleSequence();
    EXPECT_EQ(menuAlpha, 128);
}

TEST_F(TitleMenuTest, AMusicChoiceOutsideTheRangeIsCopiedAsItStands)
{
    // The music select has the choices 0 to 2, but opening it does not correct a stray value; 7
    // stays until the cursor moves there.
    musicChoice = 7;
    titleCursor = TitleMenuItem::MusicSelect;
    SetPressed({InputSignal::ActionA});
    UpdateTitleSequence();
    EXPECT_EQ(musicSelectOpen, 1);
    EXPECT_EQ(musicSelectCursor, 7);
}

TEST_F(TitleMenuTest, StartBeginsARunWithItsBestTimesRead)
{
    // Nine lines, one for each time slot; the last, 36, is the sum of the eight before it.
    WriteGameFile(".\\data\\time.vsx", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n36\r\n");
    titleCursor = TitleMenuItem::Start;
    // Everything a new run must reset is first given a value from a run that ended, down to the
    // position and speed of the first body segment, so a forgotten reset shows.
    lives = 3;
    gameOver = 1;
    gameOverTimer = 600;
    playerDead = 1;
    deathTimer = 50;
    lifeGauge = 9;
    wave = 17;
    stage = 3;
    runTimes[4] = 55;
    playerBody[0] = BodySegment{10, 20, 3, 4, 1};
    SetPressed({InputSignal::ActionC});
    UpdateTitleSequence();
    EXPECT_EQ(scene, Scene::Play);
    EXPECT_EQ(waveLoadRequest, 1);
    EXPECT_EQ(wave, 0);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(lives, 20);
    EXPECT_EQ(lifeGauge, 0);
    EXPECT_EQ(playerDead, 0);
    EXPECT_EQ(deathTimer, 0);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(gameOverTimer, 0);
    EXPECT_EQ(playerBody[0].x, 320.0f);
    EXPECT_EQ(playerBody[0].y, 240.0f);
    EXPECT_EQ(playerBody[0].vx, 0.0f);
    EXPECT_EQ(playerBody[0].vy, 0.0f);
    for (int i = 0; i < kTimeSlots; ++i) EXPECT_EQ(runTimes[i], 0);
    const int32_t expectedBest[kTimeSlots] = {1, 2, 3, 4, 5, 6, 7, 8, 36};
    for (int i = 0; i < kTimeSlots; ++i) EXPECT_EQ(bestTimes[i], expectedBest[i]) << i;
    // The cursor stays on Start for the next return to the title.
    EXPECT_EQ(titleCursor, TitleMenuItem::Start);
}

TEST_F(TitleMenuTest, WithoutATimeFileTheBestTimesAreNoRecordYet)
{
    // A best time left in memory must not survive a start without a file; it has to become 12000
    // like the others.
    bestTimes[2] = 5;
    titleCursor = TitleMenuItem::Start;
    SetPressed({InputSignal::ActionA});
    UpdateTitleSequence();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bestTimes[i], 12000) << i;
    // The total's default is eight times 12000.
    EXPECT_EQ(bestTimes[8], 96000);

    // A short file keeps the record for what it lacks.
    WriteGameFile(".\\data\\time.vsx", "100\r\n200\r\nbroken");
    // The first start moved on to the play scene, so the front end is restored before the second.
    // The file then gives two numbers, and reading stops at the text that is no number. The total
    // is not added up again from the slots: it stays 96000, although 100 + 200 + 6 * 12000 would
    // be 72300.
    scene = Scene::FrontEnd;
    SetPressed({InputSignal::ActionA});
    UpdateTitleSequence();
    EXPECT_EQ(bestTimes[0], 100);
    EXPECT_EQ(bestTimes[1], 200);
    EXPECT_EQ(bestTimes[2], 12000);
    EXPECT_EQ(bestTimes[8], 96000);
}

TEST_F(TitleMenuTest, ExitQuits)
{
    // Quitting sets the game's own flag and Luna's, and lets go of the current music, while the
    // scene stays as it was.
    titleCursor = TitleMenuItem::Exit;
    SetPressed({InputSignal::ActionA});
    UpdateTitleSequence();
    EXPECT_EQ(quitting, 1);
    EXPECT_NE(Luna::GetQuitFlag(), 0);
    EXPECT_EQ(currentMusic, nullptr);
    EXPECT_EQ(scene, Scene::FrontEnd);
}

// The dispatch runs exactly one screen a frame, the options screen first, and
// counts every frame.
TEST_F(TitleMenuTest, OneScreenRunsAFrameAndEveryFrameCounts)
{
    struct Case {
        const char* name;
        int optionsRow, keyConfig, musicSelect;
        bool titleRan;
    };
    // Each screen is recognised by what it leaves: the title raises menuAlpha from 10 to 12, and
    // the key configuration counts its delay from 5 down to 4. When the options screen or the
    // music select runs, neither value moves. An open value of 2 does not count as open, so the
    // title runs.
    const Case cases[] = {
        {"title", 0, 0, 0, true},
        {"options before the rest", 2, 1, 1, false},
        {"key configuration before the music select", 0, 1, 1, false},
        {"music select", 0, 0, 1, false},
        {"key configuration is only 1", 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        optionsCursor = c.optionsRow;
        keyConfigOpen = c.keyConfig;
        musicSelectOpen = c.musicSelect;
        keyConfigDelay = 5;
        menuAlpha = 10;
        // Set again for each case, so that 1001 always means exactly one counted frame.
        frontEndFrames = 1000;
        SetPressed({});
        UpdateFrontEnd();
        EXPECT_EQ(menuAlpha, c.titleRan ? 12 : 10);
        EXPECT_EQ(keyConfigDelay, c.optionsRow == 0 && c.keyConfig == 1 ? 4 : 5);
        EXPECT_EQ(frontEndFrames, 1001);
    }
}

TEST_F(TitleMenuTest, AScreenOpenedByTheMenuRunsFromTheNextFrame)
{
    titleCursor = TitleMenuItem::Options;
    // The options screen opens on the window mode row, where an A would turn this 1 into 0.
    options.windowed = 1;
    SetPressed({InputSignal::ActionA});
    UpdateFrontEnd();
    EXPECT_EQ(optionsCursor, OptionsRow::WindowMode);
    // The same A did not also reach the options screen's first row.
    EXPECT_EQ(options.windowed, 1);
    EXPECT_EQ(frontEndFrames, 1001);
}

TEST_F(TitleMenuTest, ThePhaseHandlersChainWithinAFrame)
{
    // A press in the logo hold fades out at once; below 0 the notice begins in
    // the same frame with the counter restarted, and the same press fades the
    // notice out again from the 3 it reached.
    titlePhase = TitlePhase::LogoHold;
    logoAlpha = 2;
    // The old count of 40 must be dropped when the notice begins; the 1 expected below is this
    // frame alone.
    frontEndFrames = 40;
    SetPressed({InputSignal::ActionB});
    UpdateFrontEnd();
    EXPECT_EQ(titlePhase, TitlePhase::NoticeFadeOut);
    EXPECT_EQ(logoAlpha, 0);
    EXPECT_EQ(noticeAlpha, 0);
    EXPECT_EQ(frontEndFrames, 1);

    // The notice hold passes 255 frames and fades out in the same frame.
    titlePhase = TitlePhase::NoticeHold;
    noticeAlpha = 255;
    // One frame past the hold's limit of 255, so the fade starts at once and takes its first 3
    // from the 255.
    frontEndFrames = 256;
    SetPressed({});
    UpdateFrontEnd();
    EXPECT_EQ(titlePhase, TitlePhase::NoticeFadeOut);
    EXPECT_EQ(noticeAlpha, 252);

    // A held key (not a press) leaves the logo alone.
    titlePhase = TitlePhase::LogoFadeIn;
    // The fade-in continues by 3 to 33; a press would have sent the logo to its fade-out.
    logoAlpha = 30;
    input = InputState{};
    input.pair[InputSignal::ActionA] = InputPair{1, 1};
    UpdateFrontEnd();
    EXPECT_EQ(titlePhase, TitlePhase::LogoFadeIn);
    EXPECT_EQ(logoAlpha, 33);

    // An unknown phase does nothing, but the frame still counts.
    titlePhase = 99;
    frontEndFrames = 5;
    SetPressed({InputSignal::ActionA});
    UpdateFrontEnd();
    EXPECT_EQ(titlePhase, 99);
    EXPECT_EQ(frontEndFrames, 6);
}

TEST_F(TitleMenuTest, TheLogoHoldsTheMeshesAtRest)
{
    titlePhase = TitlePhase::LogoFadeIn;
    cameraX = 12.0f;
    cameraY = -3.0f;
    ResetMesh();
    // The resting node is copied before the disturbance, as the value the step must bring back.
    const MeshNode rest = titleMesh.node[10 * kMeshRows + 10];
    // One mesh is disturbed in position and the other in speed, so the test sees that both are put
    // back.
    titleMesh.node[10 * kMeshRows + 10].x += 25.0f;
    gameMesh.node[10 * kMeshRows + 10].vy = 4.0f;
    SetPressed({});
    UpdateTitleSequence();
    EXPECT_EQ(cameraX, 0.0f);
    EXPECT_EQ(cameraY, 0.0f);
    EXPECT_EQ(titleMesh.node[10 * kMeshRows + 10].x, rest.x);
    EXPECT_EQ(gameMesh.node[10 * kMeshRows + 10].vy, 0.0f);
}

}  // namespace
