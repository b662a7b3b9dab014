// The frame loop through the real game library: scripted input, posted window
// messages, pacing off, the window made the way start-up makes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/Main.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"
#include "app/App.h"
#include "shell/Shell.h"
#include "tests/game/support/ScratchFolder.h"

namespace {

// Takes the game through its own start-up and then runs the frame loop one iteration at a time,
// checking what each one draws, presents, saves and changes. A test calls Start, sets the game's
// globals or posts a key message, calls RunFrame and reads the outcome from globals, the scratch
// folder or the library's test counters. A posted key is handled at the end of an iteration, so
// its effect on drawing shows one iteration later at the earliest. Game state and library settings
// belong to the whole process, so the fixture resets them around each test.
std::vector<std::string> boxes;  // "caption|text" of every message box

void RecordBox(const char* caption, const char* text)
{
    boxes.push_back(std::string(caption) + "|" + text);
}

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library's settings outlive Finalize, the window's message callbacks
        // among them: every test starts from the settings of a fresh process.
        ResetGameState();
        LunaTest::ResetSettings();
        boxes.clear();
        LunaTest::SetScriptedInput(true);
        LunaTest::ReleaseAllKeys();
        LunaTest::SetJoystick(nullptr);
        LunaTest::SetPacing(false);
        LunaTest::SetMessageBoxHook(RecordBox);
    }
    void TearDown() override
    {
        if (opened) Luna::Finalize();
        LunaTest::ResetSettings();
        ResetGameState();
    }

    // Start-up as the program does it, from an options file (null: none), with
    // the built music library beside it.
    void Start(const char* optionsFile)
    {
        // The options file and the library link have to be in place before the start-up calls that
        // use them. In "1,0,0,3,0," the first number becomes options.windowed, the fourth
        // frameSkip and the fifth backgroundOff.
        if (optionsFile) folder.Write("data/options.vsx", optionsFile);
        folder.LinkFromProgramFolder("libAyame.so");
        GameInit();
        ASSERT_TRUE(OpenMainWindow());
        ASSERT_NE(Luna::Initialize(), 0);
        // Set before LoadAssets is checked, so that TearDown still finalises the library when
        // loading fails.
        opened = true;
        ASSERT_TRUE(LoadAssets());
    }

    void Key(uint32_t virtualKey) { LunaTest::PostMessage(WM_KEYDOWN, virtualKey, 0); }

    // Runs one iteration and tells whether it began a scene (was drawn).
    bool DrawnFrame()
    {
        const int before = LunaTest::BeginSceneCount();
        EXPECT_TRUE(RunFrame());
        return LunaTest::BeginSceneCount() != before;
    }

    ScratchFolder folder;
    bool opened = false;
};

TEST_F(LoopTest, FrameSkipDrawsOneIterationInFrameSkipPlusOne)
{
    struct {
        const char* file;
        int period;
    } const cases[] = {{"1,0,0,0,0,", 1}, {"1,0,0,2,0,", 3}, {"1,0,0,15,0,", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ResetGameState();
        // Start runs once per case, so the window of the case before is closed first. Clearing the
        // flag keeps TearDown from finalising again if the next Start stops early.
        if (opened) Luna::Finalize();
        opened = false;
        Start(c.file);
        // Three whole periods show that the count starts over after a drawn frame: with a period
        // of 3, iterations 3, 6 and 9 are drawn.
        for (int iteration = 1; iteration <= 3 * c.period; ++iteration) {
            EXPECT_EQ(DrawnFrame(), iteration % c.period == 0) << "iteration " << iteration;
        }
    }
}

TEST_F(LoopTest, EachDrawnFrameIsPresentedFrameSkipPlusOneTimes)
{
    Start("1,0,0,2,0,");
    scene = Scene::Play;
    LunaTest::SetDrawLog(true);

    // Every iteration presents once, before its own drawing: the frame drawn in
    // iteration 3 is shown by the presents of iterations 4, 5 and 6.
    std::vector<int> shownBy;  // presents per drawn frame
    // -1 means no frame has been drawn yet, so the presents of iterations 1 to 3 are credited to
    // none.
    int presentsSinceDraw = -1;
    for (int iteration = 1; iteration <= 12; ++iteration) {
        const int presents = LunaTest::PresentCount();
        LunaTest::ClearDrawLog();
        const bool drawn = DrawnFrame();
        EXPECT_EQ(LunaTest::PresentCount() - presents, 1);
        EXPECT_EQ(LunaTest::DrawLogCount() > 0, drawn);
        // Counted before looking at the drawing, because the present of iteration 6 still shows
        // the frame of iteration 3. The count goes 1, 2, 3 over iterations 4 to 6, then 3 is
        // stored and it restarts at 0.
        if (presentsSinceDraw >= 0) ++presentsSinceDraw;
        if (drawn) {
            if (presentsSinceDraw >= 0) shownBy.push_back(presentsSinceDraw);
            presentsSinceDraw = 0;
        }
    }
    EXPECT_EQ(shownBy, (std::vector<int>{3, 3, 3}));
}

// With a frame skip of 2 the first two iterations draw nothing, so both presses are taken in
// before the third one draws and saves. The second press joins the waiting request and adds no
// picture of its own.
TEST_F(LoopTest, AScreenshotWaitsForTheNextDrawnFrame)
{
    Start("1,0,0,2,0,");
    Key(VK_F12);
    EXPECT_FALSE(DrawnFrame());
    EXPECT_EQ(screenshotRequest, 1);
    Key(VK_F12);
    EXPECT_FALSE(DrawnFrame());
    EXPECT_EQ(folder.List("ss"), "");
    EXPECT_TRUE(DrawnFrame());
    EXPECT_EQ(screenshotRequest, 0);
    EXPECT_EQ(screenshotCount, 1);
    for (int i = 0; i < 6; ++i) RunFrame();
    EXPECT_EQ(folder.List("ss"), "vespra_ss0.bmp");  // two requests, one file
    const std::string picture = folder.Read("ss/vespra_ss0.bmp");
    // The pixels take 640 x 480 x 3 = 921600 bytes and the two bitmap headers 14 + 40. A row of
    // 1920 bytes is a multiple of four, so there is no padding.
    EXPECT_EQ(picture.size(), 921654u);  // 640 x 480 at 24 bits and its header
    EXPECT_EQ(picture.substr(0, 2), "BM");
}

TEST_F(LoopTest, AFailedSceneDrawsNothingAndKeepsTheRequest)
{
    Start("1,0,0,0,0,");
    scene = Scene::Play;
    LunaTest::SetDrawLog(true);
    Key(VK_F12);
    RunFrame();  // the key arrives at the end of this iteration
    ASSERT_EQ(screenshotRequest, 1);

    LunaTest::ClearDrawLog();
    // Only the next scene fails; the one after it succeeds. With a frame skip of 0 both iterations
    // try to draw, so the request has to survive the first and is used up by the second.
    LunaTest::FailBeginScene(1);
    RunFrame();
    EXPECT_EQ(LunaTest::DrawLogCount(), 0);
    EXPECT_EQ(screenshotRequest, 1);
    EXPECT_EQ(folder.List("ss"), "");

    RunFrame();
    EXPECT_EQ(screenshotRequest, 0);
    EXPECT_EQ(folder.List("ss"), "vespra_ss0.bmp");
}

// Numbers 0 and 1 are taken, so the new pictures become 2 and 3 and the counter ends at 4, the
// next number to use.
TEST_F(LoopTest, ScreenshotsOfEarlierRunsAreKept)
{
    folder.Write("ss/vespra_ss0.bmp", "earlier run");
    folder.Write("ss/vespra_ss1.bmp", "earlier run");
    Start("1,0,0,0,0,");
    Key(VK_F12);
    RunFrame();
    RunFrame();
    Key(VK_F12);
    RunFrame();
    RunFrame();
    EXPECT_EQ(folder.List("ss"), "vespra_ss0.bmp vespra_ss1.bmp vespra_ss2.bmp vespra_ss3.bmp");
    EXPECT_EQ(folder.Read("ss/vespra_ss0.bmp"), "earlier run");
    EXPECT_EQ(folder.Read("ss/vespra_ss1.bmp"), "earlier run");
    EXPECT_EQ(screenshotCount, 4);
}

// A picture that can't be written still clears the request, so it is not tried again on each
// frame, and the folder is not created for it.
TEST_F(LoopTest, WithoutAScreenshotFolderTheNumberStillAdvances)
{
    std::filesystem::remove_all(folder.Path() + "/ss");
    Start("1,0,0,0,0,");
    Key(VK_F12);
    RunFrame();
    RunFrame();
    EXPECT_EQ(screenshotRequest, 0);
    EXPECT_EQ(screenshotCount, 1);
    EXPECT_FALSE(folder.Exists("ss"));
}

// A scene that hands over to the next one has the next one's first update in the
// same iteration: Start on the title runs the play update at once (here it finds
// no wave file and says so), and a finished run its first ending frame.
TEST_F(LoopTest, TheNextSceneIsUpdatedInTheIterationThatStartsIt)
{
    Start("1,0,0,0,0,");
    scene = Scene::Play;
    wave = 39;
    finalWaveCleared = 1;
    clearTimer = 500;
    RunFrame();
    EXPECT_EQ(scene, Scene::Ending);
    EXPECT_EQ(endingAlpha, 4);

    ResetGameState();
    if (opened) Luna::Finalize();
    opened = false;
    boxes.clear();
    Start("1,0,0,0,0,");
    scene = Scene::FrontEnd;
    titlePhase = TitlePhase::Menu;
    frontEndFrames = 1000;
    titleCursor = TitleMenuItem::Start;
    LunaTest::SetKey(DIK_Z, true);
    RunFrame();
    LunaTest::SetKey(DIK_Z, false);
    // The play update of this same iteration read the missing wave and went back.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("stage_sta0.vsx"), std::string::npos) << boxes[0];
}

// One press changes the option, rewrites the file and renames the window. The title mentions an
// option only while it is not 0, so a background value of -2 still shows as off.
TEST_F(LoopTest, FunctionKeysStepAndSaveTheOptions)
{
    Start(nullptr);
    // The keys step through 0 to 9, but an options file can hold values outside that range. F2
    // takes 9, 15 and the 32-bit maximum alike to 0, so the step can't overflow, while F3 from 15
    // just gives 14. F4 is no plain toggle: 5 becomes 0, but -3 becomes -2.
    struct {
        const char* label;
        int32_t frameSkip, backgroundOff;
        uint32_t key;
        int32_t frameSkipAfter, backgroundOffAfter;
        const char* file;
        const char* name;
    } const cases[] = {
        {"F2 at 9 wraps to 0", 9, 0, VK_F2, 0, 0, "0,0,0,0,0,", "VESPRA"},
        {"F3 at 0 wraps to 9", 0, 0, VK_F3, 9, 0, "0,0,0,9,0,", "VESPRA F2/F3[9 frameskip]"},
        {"F2 steps up", 3, 0, VK_F2, 4, 0, "0,0,0,4,0,", "VESPRA F2/F3[4 frameskip]"},
        {"F3 steps down", 3, 1, VK_F3, 2, 1, "0,0,0,2,1,", "VESPRA F2/F3[2 frameskip] F4[background off]"},
        {"F2 at 15 wraps to 0", 15, 0, VK_F2, 0, 0, "0,0,0,0,0,", "VESPRA"},
        {"F3 at 15 gives 14", 15, 0, VK_F3, 14, 0, "0,0,0,14,0,", "VESPRA F2/F3[14 frameskip]"},
        {"F2 at the 32-bit top wraps", 2147483647, 0, VK_F2, 0, 0, "0,0,0,0,0,", "VESPRA"},
        {"F3 at the 32-bit bottom wraps", -2147483647 - 1, 0, VK_F3, 9, 0, "0,0,0,9,0,",
         "VESPRA F2/F3[9 frameskip]"},
        {"F4 turns 0 into 1", 0, 0, VK_F4, 0, 1, "0,0,0,0,1,", "VESPRA F4[background off]"},
        {"F4 turns 1 into 0", 0, 1, VK_F4, 0, 0, "0,0,0,0,0,", "VESPRA"},
        {"F4 on 5 gives 0", 0, 5, VK_F4, 0, 0, "0,0,0,0,0,", "VESPRA"},
        {"F4 on -3 gives -2", 0, -3, VK_F4, 0, -2, "0,0,0,0,-2,", "VESPRA F4[background off]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Some rows expect the same text as the row before, so the old contents are replaced first
        // to prove that this press wrote the file.
        folder.Write("data/options.vsx", "stale");
        options.frameSkip = c.frameSkip;
        options.backgroundOff = c.backgroundOff;
        Key(c.key);
        RunFrame();
        EXPECT_EQ(options.frameSkip, c.frameSkipAfter);
        EXPECT_EQ(options.backgroundOff, c.backgroundOffAfter);
        EXPECT_EQ(folder.Read("data/options.vsx"), c.file);
        EXPECT_STREQ(Luna::GetApplicationName(), c.name);
    }
}

TEST_F(LoopTest, OtherKeysAndF1LeaveTheOptionsFileAlone)
{
    Start("1,0,0,3,0,");
    Key(VK_F1);
    RunFrame();
    Key(VK_F1);
    RunFrame();
    Key('A');
    Key(VK_F12 + 1);
    RunFrame();
    EXPECT_EQ(options.windowed, 1);
    EXPECT_EQ(options.frameSkip, 3);
    EXPECT_EQ(folder.Read("data/options.vsx"), "1,0,0,3,0,");
    EXPECT_TRUE(boxes.empty());
}

// The rate varies with the machine, so it is read back from the box and the rest is checked
// against it: a rate of 57 must come with a diff of 3.
TEST_F(LoopTest, F8ShowsTheFrameRate)
{
    Start("1,0,0,0,0,");
    for (int i = 0; i < 5; ++i) RunFrame();
    Key(VK_F8);
    RunFrame();
    ASSERT_EQ(boxes.size(), 1u);
    int rate = -1, diff = -1;
    const std::string prefix = "ERROR|";
    ASSERT_EQ(boxes[0].substr(0, prefix.size()), prefix);
    ASSERT_EQ(std::sscanf(boxes[0].c_str() + prefix.size(), "Frame Rate: %d, diff: %d", &rate, &diff), 2) << boxes[0];
    EXPECT_EQ(diff, 60 - rate);
    EXPECT_EQ(boxes[0], prefix + "Frame Rate: " + std::to_string(rate) + ", diff: " + std::to_string(diff));
}

// The one window the game library opened, seen from the window system.
SDL_Window* GameWindow()
{
    // SDL numbers its windows from 1, with 0 meaning none, so the first fifteen ids are tried. The
    // window still belongs to the library; callers only look at it.
    for (Uint32 id = 1; id < 16; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
}

TEST_F(LoopTest, TheWindowStays640By480)
{
    Start("1,0,0,0,0,");
    auto expectSize = [](const char* when) {
        SCOPED_TRACE(when);
        int width = 0, height = 0;
        Luna::GetScreenSize(&width, &height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        SDL_Window* window = GameWindow();
        ASSERT_NE(window, nullptr);
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    };
    expectSize("after loading");
    // Each key gets an iteration of its own. Afterwards the frame skip is 1 (up to 1, up to 2,
    // down to 1) and the background is back on.
    for (uint32_t key : {VK_F2, VK_F2, VK_F3, VK_F4, VK_F4, VK_F12}) {
        Key(key);
        RunFrame();
    }
    expectSize("after the option keys");
    Key(VK_F1);
    RunFrame();
    Key(VK_F1);
    RunFrame();
    expectSize("after full screen and back");
}

TEST_F(LoopTest, ClosingTheWindowEndsTheLoop)
{
    Start("1,0,0,0,0,");
    ASSERT_TRUE(RunFrame());
    LunaTest::PostMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
    EXPECT_EQ(Luna::GetMessageWParam(), 0u);
}

// Start can't be used here because it requires LoadAssets to succeed. The close is posted once the
// window exists and waits in the queue until loading handles it; the false result keeps the caller
// out of the loop.
TEST_F(LoopTest, ClosingWhileLoadingEndsBeforeTheFirstIteration)
{
    folder.Write("data/options.vsx", "1,0,0,0,0,");
    folder.LinkFromProgramFolder("libAyame.so");
    GameInit();
    ASSERT_TRUE(OpenMainWindow());
    ASSERT_NE(Luna::Initialize(), 0);
    opened = true;
    LunaTest::PostMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(LoadAssets());
}

TEST_F(LoopTest, LoadingWithoutArchivesGivesEmptyHandles)
{
    Start("1,0,0,0,0,");
    // Image i belongs to name i, so both lists must keep the same order. A handle made without its
    // archive is not null and knows its entry name, but holds no loaded texture.
    const LTEXTURE images[] = {imgSystemGraphic, imgSystemGraphic2, imgSword, imgNuvelta, imgEnemy,
                               imgEffect, imgWaku, imgGameOptions, imgEnding1, imgEnding2,
                               imgCredits, imgZulogo, imgStaticBg};
    const char* const names[] = {"systemgraphic", "systemgraphic2", "sword", "nuvelta", "enemy",
                                 "effect", "waku", "game-options", "ending1", "ending2",
                                 "credits", "zulogo", "staticbg"};
    for (int i = 0; i < 13; ++i) {
        ASSERT_NE(images[i], nullptr) << names[i];
        EXPECT_STREQ(LunaTest::TextureEntryName(images[i]), names[i]);
        EXPECT_FALSE(LunaTest::TextureLoaded(images[i]));
    }
    const LSOUND sounds[] = {sndBosu33, sndPower35, sndPower36, sndPower39, sndPuu54, sndPush13, sndPuu21,
                             sndPi29, sndPyoro36, sndPuu39, sndPower23, sndShoot05, sndPuu71b, sndDon20,
                             sndDon19, sndPyoro21, sndPyoro67, sndPyoro29, sndPuu05};
    for (LSOUND sound : sounds) EXPECT_NE(sound, nullptr);
    EXPECT_STREQ(musicPaths[MusicTrack::Title], "music\\let_me_space.ogg");
    EXPECT_STREQ(musicPaths[MusicTrack::Ending], "music\\city.ogg");
    EXPECT_STREQ(currentMusicPath, "music\\let_me_space.ogg");
    EXPECT_EQ(currentMusic, nullptr);
    // Loading presents twice: before its frame is drawn and to show it.
    EXPECT_EQ(LunaTest::PresentCount(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RunFrame());
}

TEST_F(LoopTest, ThePlaySceneDrawsTheMeshThenTheFrameOverlayWithTheCamera)
{
    Start("1,0,0,0,0,");
    scene = Scene::Play;
    // An enemy that never appears keeps the wave (and the play scene) going.
    enemies[299].pending = 1;
    enemies[299].appearDelay = 1000000;
    LunaTest::SetDrawLog(true);
    // The overlay shifts against the player by a fifth of the distance from 320, 240. At 420, 340
    // that is 100 / 5 = 20 left and up, so -12 becomes -32 and 652 becomes 632. At 200, 100 it is
    // 24 right and 28 down.
    struct {
        float x, y;
        LunaRect dst;
    } const cases[] = {
        {320.0f, 240.0f, {-12, -9, 652, 489}},
        {420.0f, 340.0f, {-32, -29, 632, 469}},
        {321.0f, 241.0f, {-12, -9, 651, 488}},  // -12.2 and 651.8 truncate toward zero
        {200.0f, 100.0f, {12, 19, 676, 517}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        playerBody[0].x = c.x;
        playerBody[0].y = c.y;
        LunaTest::ClearDrawLog();
        RunFrame();
        // The 5,295 strands of the game mesh come first, then the five body
        // segments, the overlay over them, then the HUD and the plates.
        ASSERT_GT(LunaTest::DrawLogCount(), 5301);
        EXPECT_STREQ(LunaTest::DrawLog()[0].entry, "sword");
        // The mesh fills records 0 to 5294, which puts the body at 5295 to 5299 and the overlay at
        // 5300. A different number of strands moves all these indexes.
        for (int i = 5295; i < 5300; ++i) EXPECT_STREQ(LunaTest::DrawLog()[i].entry, "nuvelta");
        const LunaTest::DrawRecord& draw = LunaTest::DrawLog()[5300];
        EXPECT_STREQ(draw.entry, "waku");
        EXPECT_EQ(draw.dst.left, c.dst.left);
        EXPECT_EQ(draw.dst.top, c.dst.top);
        EXPECT_EQ(draw.dst.right, c.dst.right);
        EXPECT_EQ(draw.dst.bottom, c.dst.bottom);
        EXPECT_EQ(draw.src.left, 0);
        EXPECT_EQ(draw.src.top, 0);
        EXPECT_EQ(draw.src.right, 512);
        EXPECT_EQ(draw.src.bottom, 384);
        EXPECT_EQ(draw.angle, 0);
        EXPECT_EQ(draw.argb, 0x80FFFFFFu);
        EXPECT_EQ(draw.blend, BlendType::Add);
    }
}

}  // namespace
