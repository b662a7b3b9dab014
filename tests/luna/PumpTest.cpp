// The message pump of Luna::SyncFrame: SDL events into window messages, the
// inactive wait, the close road, and pacing against an injected clock.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

// Pushes SDL events or posted messages, calls Luna::SyncFrame and compares what reached the test
// window procedure and the registered callbacks. PumpTest registers RecordKey for WM_KEYDOWN, so
// key codes gather in keys while Messages() holds the whole sequence. PacingTest builds on it with
// a fake clock and pacing turned on, which makes frame times exact numbers of nanoseconds. The
// lambdas given to callbacks and hooks capture nothing, so the state they share with a test lives
// in static or file-level variables that have to be reset before use.
std::vector<WPARAM> keys;
void RecordKey(WPARAM wParam, LPARAM) {
    keys.push_back(wParam);
}

// The modifier travels inside the event. SDL_PushEvent does not change SDL's own keyboard state,
// so code that asks SDL for held keys would not see these.
void PushKey(SDL_Keycode key, bool repeat, Uint16 mod = KMOD_NONE) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// The window ID stays 0 from SDL_zero, so these tests need a pump that acts on window events
// without matching the ID.
void PushWindowEvent(Uint8 event) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::vector<uint32_t> Sequence() {
    std::vector<uint32_t> out;
    for (const Received& r : Messages()) out.push_back(r.message);
    return out;
}

class PumpTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        keys.clear();
        // Registered before a test adds its own callbacks, so RecordKey comes before them and
        // takes one of the 64 places in the table.
        ASSERT_TRUE(Luna::AddMessageCallback(WM_KEYDOWN, RecordKey));
    }
};

TEST_F(PumpTest, KeysReachTheCallbacksOnlyInsideSyncFrame) {
    PushKey(SDLK_F2, false);
    PushKey(SDLK_F2, true);   // held: the system repeats it
    PushKey(SDLK_F2, true);
    PushKey(SDLK_ESCAPE, false);
    PushKey(SDLK_z, false);
    PushKey(SDLK_F4, false, KMOD_LALT);   // Alt+F4 is a system key, never a WM_KEYDOWN
    PushKey(SDLK_F12, false);
    LunaInput::Refresh();
    EXPECT_TRUE(keys.empty()) << "Refresh only samples; messages wait for SyncFrame";
    EXPECT_EQ(Luna::SyncFrame(), 1);
    // Seven keys were pushed and six arrive: both repeats of F2 are messages of their own, z comes
    // as 'Z' because virtual key codes for letters are the capitals, and Alt+F4 is left out.
    std::vector<WPARAM> expected = {VK_F2, VK_F2, VK_F2, VK_ESCAPE, 'Z', VK_F12};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(CountOf(WM_KEYDOWN), 6);
}

TEST_F(PumpTest, CallbacksRunInRegistrationOrderAndTheTableHoldsSixtyFour) {
    static std::vector<int> order;
    order.clear();
    ASSERT_TRUE(Luna::AddMessageCallback(WM_KEYDOWN, [](WPARAM, LPARAM) { order.push_back(2); }));
    ASSERT_TRUE(Luna::AddMessageCallback(WM_CLOSE, [](WPARAM, LPARAM) { order.push_back(99); }));
    ASSERT_TRUE(Luna::AddMessageCallback(WM_KEYDOWN, [](WPARAM, LPARAM) { order.push_back(3); }));
    // Fills the remaining places with a message that is not sent here. Starting from the current
    // count keeps this right however many callbacks are registered already.
    for (int i = Luna::GetMessageCallbackCount(); i < 64; ++i)
        ASSERT_TRUE(Luna::AddMessageCallback(0x7FFF, [](WPARAM, LPARAM) {}));
    EXPECT_FALSE(Luna::AddMessageCallback(WM_KEYDOWN, RecordKey));
    EXPECT_EQ(Luna::GetMessageCallbackCount(), 64);
    PushKey(SDLK_F8, false);
    Luna::SyncFrame();
    ASSERT_EQ(keys.size(), 1u);
    // 99 would mean that a WM_CLOSE callback ran for a key.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST_F(PumpTest, InactiveWindowBlocksSyncFrameUntilItIsActiveAgain) {
    static int turns;
    turns = 0;
    // The hook runs once per waiting turn, counted from 0, and events it pushes are pumped during
    // the same wait. The key of turn 1 therefore lands between the two activation messages, and
    // the focus event of turn 3 ends the wait with turns at 4.
    LunaTest::SetInactiveHook([](int turn) {
        turns = turn + 1;
        if (turn == 1) PushKey(SDLK_F3, false);   // still pumped while inactive
        if (turn == 3) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Luna::SyncFrame(), 1);
    EXPECT_EQ(turns, 4) << "SyncFrame waited four turns before the window came back";
    EXPECT_EQ(Luna::IsActive(), 1);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F3}));
    std::vector<uint32_t> expected = {WM_ACTIVATEAPP, WM_KEYDOWN, WM_ACTIVATEAPP};
    EXPECT_EQ(Sequence(), expected);
    EXPECT_EQ(Messages()[0].wParam, 0u);
    EXPECT_EQ(Messages()[2].wParam, 1u);

    // Minimising deactivates as well.
    turns = 0;
    LunaTest::SetInactiveHook([](int turn) {
        turns = turn + 1;
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    // The hook gives the focus back at turn 0, so a single turn is enough.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Luna::SyncFrame(), 1);
    EXPECT_EQ(turns, 1);
}

TEST_F(PumpTest, EveryCloseRoadEndsTheRun) {
    struct Case {
        const char* what;
        void (*close)();
        bool inactiveFirst;
    };
    const Case cases[] = {
        {"close box", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, false},
        {"quit event (signal)", [] { PushQuit(); }, false},
        {"Luna::Exit", [] { Luna::Exit(); }, false},
        {"Exit twice", [] { Luna::Exit(); Luna::Exit(); }, false},
        {"Exit from a key callback", [] { PushKey(SDLK_ESCAPE, false); }, false},
        {"close while inactive", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already been set up once, and the previous case ended its run, so each
        // case starts the library anew. The counts of exactly one WM_CLOSE and one WM_DESTROY
        // below depend on this.
        TearDown();
        SetUp();
        static bool exitOnEscape;
        // The callback is switched on by the text of the case, so that text has to be changed in
        // both places. Otherwise Escape would no longer call Exit and the run would go on.
        exitOnEscape = std::string(c.what) == "Exit from a key callback";
        Luna::AddMessageCallback(WM_KEYDOWN, [](WPARAM w, LPARAM) {
            if (exitOnEscape && w == VK_ESCAPE) Luna::Exit();
        });
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "hidden while the window exists";
        if (c.inactiveFirst) {
            // The static pointer lets the hook reach this case's close function. SyncFrame has to
            // leave the wait on the close alone, since no focus event follows.
            static void (*closeLater)();
            closeLater = c.close;
            LunaTest::SetInactiveHook([](int turn) {
                if (turn == 2) closeLater();
            });
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        } else {
            c.close();
        }
        EXPECT_EQ(Luna::SyncFrame(), 0);
        EXPECT_EQ(CountOf(WM_CLOSE), 1);
        EXPECT_EQ(CountOf(WM_DESTROY), 1);
        std::vector<uint32_t> seq = Sequence();
        auto close = std::find(seq.begin(), seq.end(), WM_CLOSE);
        ASSERT_NE(close, seq.end());
        // Guards the dereference below: had WM_CLOSE come last, close + 1 would be the end
        // iterator.
        ASSERT_NE(close + 1, seq.end());
        EXPECT_EQ(*(close + 1), WM_DESTROY) << "WM_DESTROY follows WM_CLOSE";
        EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
        EXPECT_EQ(Luna::GetMessageWParam(), 0u);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "shown again once destroyed";
        EXPECT_EQ(Luna::SyncFrame(), 0) << "the run stays over";
    }
}

TEST_F(PumpTest, PostedMessagesAndTheQuitFlag) {
    EXPECT_EQ(Luna::GetQuitFlag(), 0);
    LunaTest::PostMessage(WM_KEYDOWN, VK_F1, 0);
    // Activation with wParam 1 leaves the window active, so SyncFrame does not start an inactive
    // wait.
    LunaTest::PostMessage(WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(Luna::SyncFrame(), 1);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F1}));
    // Exit raises the flag at once, but the 0 comes from the next SyncFrame.
    Luna::Exit();
    EXPECT_EQ(Luna::GetQuitFlag(), 1);
    EXPECT_EQ(Luna::SyncFrame(), 0);
}

// Runs without the fixture, so no window exists when Initialize is called and the library has to
// supply one. Settings are reset at both ends so that pacing stays off for this test alone.
TEST(PumpWithoutShell, LibraryWindowTakesTheSameCloseRoad) {
    LunaTest::ResetSettings();
    LunaTest::SetPacing(false);
    ASSERT_NE(Luna::Initialize(), 0);
    EXPECT_NE(Luna::GetWindowHandle(), nullptr);
    static int keyCount;
    keyCount = 0;
    Luna::AddMessageCallback(WM_KEYDOWN, [](WPARAM, LPARAM) { ++keyCount; });
    PushKey(SDLK_x, false);
    EXPECT_EQ(Luna::SyncFrame(), 1);
    EXPECT_EQ(keyCount, 1);
    Luna::Exit();
    EXPECT_EQ(Luna::SyncFrame(), 0);
    EXPECT_EQ(Luna::GetWindowHandle(), nullptr);
    Luna::Finalize();
    LunaTest::ResetSettings();
}

// Finalize has to cope with every depth of start tried here: nothing, a class, a window with
// objects but no Initialize, and a second call with nothing left. The loop then checks that the
// library can be started again after each Finalize.
TEST(PumpWithoutShell, FinalizeAfterAPartialStartAndAgain) {
    LunaTest::ResetSettings();
    Luna::Finalize();   // nothing started
    WindowClass windowClass{0, TestWindowProc, "partial"};
    ASSERT_TRUE(Win::RegisterClass(&windowClass));
    Luna::Finalize();   // class only
    ASSERT_TRUE(Win::RegisterClass(&windowClass));
    ASSERT_NE(Win::CreateWindowEx(0, "partial", "partial", WS_POPUP | WS_CAPTION, 0, 0, 640, 480), nullptr);
    // The archive need not exist: the test wants objects for Finalize to deal with, not their
    // contents.
    LunaTexture::CreateFromPack("no archive", "x", 1, nullptr);
    LunaSound::CreateFromPack("no archive", "y");
    Luna::Finalize();   // window and objects, no Initialize
    Luna::Finalize();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Luna::Initialize(), 0);
        LunaTexture::CreateFromPack("no archive", "x", 1, nullptr);
        Luna::Finalize();
    }
    LunaTest::ResetSettings();
}

TEST_F(PumpTest, MessageBoxesGoToTheHookOrStandardError) {
    static std::string caption, text;
    // Copies both texts, so the checks do not depend on how long the pointers stay valid.
    LunaTest::SetMessageBoxHook([](const char* c, const char* t) {
        caption = c;
        text = t;
    });
    Luna::MsgBox(MB_ICONERROR, "Error", "%s %d", "Frame Rate:", 60);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "Frame Rate: 60");
    LunaTest::SetMessageBoxHook(nullptr);
    testing::internal::CaptureStderr();
    Win::MessageBox(nullptr, "Ayame.dll failed to load...", "ERROR", MB_ICONERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Ayame.dll failed to load...\n");
}

// A clock that moves only when the library sleeps or the test says so.
uint64_t fakeNow = 0;
uint64_t FakeNow() {
    return fakeNow;
}
// Sleeps exactly as long as asked, with no oversleep, which is what lets the tests demand exact
// sums.
void FakeSleep(uint64_t ns) {
    fakeNow += ns;
}

class PacingTest : public PumpTest {
protected:
    void SetUp() override {
        PumpTest::SetUp();
        fakeNow = 5000000000ull;
        LunaTest::SetClock(FakeNow, FakeSleep);
        LunaTest::SetPacing(true);
        // The fake clock is installed first, so the time taken here as the start of the first
        // frame does not come from before the switch.
        Luna::SetLastFrameTime(Win::TimeGetTime());
    }
    // Runs n frames, each presenting and taking `work` nanoseconds; returns the
    // clock at each return of SyncFrame.
    std::vector<uint64_t> Run(int n, uint64_t work = 0) {
        // The work is spent before SyncFrame, which sleeps only for the rest of the period: after
        // 3 ms of work that is about 13.67 ms.
        std::vector<uint64_t> times;
        for (int i = 0; i < n; ++i) {
            fakeNow += work;
            LunaGraphics::Present();
            EXPECT_EQ(Luna::SyncFrame(), 1);
            times.push_back(fakeNow);
        }
        return times;
    }
};

TEST_F(PacingTest, SixtyFramesASecond) {
    uint64_t start = fakeNow;
    std::vector<uint64_t> t = Run(60, 3000000);
    // An exact second means the fraction of a nanosecond in each period is carried along. Rounding
    // every period to 16666667 ns would end at 1000000020 ns.
    EXPECT_EQ(t.back() - start, 1000000000ull) << "60 frames take exactly one second";
    for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(double(t[i] - t[i - 1]), 16666666.7, 1.0);
    EXPECT_EQ(Luna::GetFPS(), 60);
    t = Run(600);
    // One second from the first run plus 600 frames, which are ten more.
    EXPECT_EQ(t.back() - start, 11000000000ull);
    EXPECT_EQ(Luna::GetFPS(), 60);
}

TEST_F(PacingTest, NoBurstAfterASlowFrame) {
    Run(10);
    fakeNow += 250000000;   // one frame took a quarter of a second
    LunaGraphics::Present();
    EXPECT_EQ(Luna::SyncFrame(), 1);
    uint64_t afterSlow = fakeNow;
    std::vector<uint64_t> t = Run(5, 1000000);
    EXPECT_NEAR(double(t[0] - afterSlow), 16666666.7, 1.0) << "the next frame gets a whole period";
    for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(double(t[i] - t[i - 1]), 16666666.7, 1.0);
}

// A late frame returns at once and the frames after it stay on the grid they were
// on: the next one waits only for the next slot, later ones are a period apart.
TEST_F(PacingTest, LateFrameKeepsTheGrid) {
    const double period = 1e9 / 60.0;
    // All of these exceed one period, so the frame is late, yet the grid is kept. From 250 ms on,
    // StallStartsANewGrid expects a new one.
    const double lateFrames[] = {17.0e6, 18.5e6, 20.0e6, 25.0e6, 30.0e6, 40.0e6, 90.0e6};
    for (double late : lateFrames) {
        Run(3);
        uint64_t gridStart = fakeNow;   // a slot of the grid
        fakeNow += uint64_t(late);
        LunaGraphics::Present();
        EXPECT_EQ(Luna::SyncFrame(), 1);
        EXPECT_EQ(fakeNow, gridStart + uint64_t(late)) << late << " ns: a late frame does not wait";
        std::vector<uint64_t> t = Run(5, 100000);
        // The next slot boundary after the late frame's end, then one per period.
        double slotsPassed = std::floor(late / period) + 1.0;
        // With 25 ms, floor(25 / 16.67) + 1 is 2, so the first frame returns at 33.3 ms. With 90
        // ms it is 6, and the first frame returns at 100 ms.
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(double(t[i] - gridStart), (slotsPassed + double(i)) * period, 1.0)
                << late << " ns late, frame " << i << " after it";
    }
    // A 25 ms frame among on-time ones costs no frame over the second.
    Run(60);
    // Counted from the last on-time frame, the late one returns at 25 ms, the next at slot 2 (33.3
    // ms) and the 59th at slot 59, just where an unbroken run would have it.
    fakeNow += 25000000;
    Run(59);
    EXPECT_EQ(Luna::GetFPS(), 60);
}

TEST_F(PacingTest, StallStartsANewGrid) {
    const uint64_t stalls[] = {250000000, 500000000, 3000000000};
    for (uint64_t stall : stalls) {
        Run(10);
        fakeNow += stall;   // a dragged window, a suspended machine
        LunaGraphics::Present();
        EXPECT_EQ(Luna::SyncFrame(), 1);
        uint64_t afterStall = fakeNow;
        // The 1 ms of work counts as part of the period, so SyncFrame sleeps about 15.67 ms.
        std::vector<uint64_t> t = Run(5, 1000000);
        EXPECT_NEAR(double(t[0] - afterStall), 16666666.7, 1.0) << stall << " ns: a whole period, no catch-up";
        for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(double(t[i] - t[i - 1]), 16666666.7, 1.0) << stall;
    }
}

TEST_F(PacingTest, NoBurstAfterTheWindowWasInactive) {
    Run(10);
    LunaTest::SetInactiveHook([](int turn) {
        // Turns 0, 1 and 2 add six seconds in all, and they pass inside SyncFrame, not between two
        // frames.
        fakeNow += 2000000000ull;   // two seconds away each turn
        if (turn == 2) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    LunaGraphics::Present();
    EXPECT_EQ(Luna::SyncFrame(), 1);
    uint64_t back = fakeNow;
    LunaTest::SetInactiveHook(nullptr);
    std::vector<uint64_t> t = Run(5);
    EXPECT_NEAR(double(t[0] - back), 16666666.7, 1.0);
    for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(double(t[i] - t[i - 1]), 16666666.7, 1.0);
}

TEST_F(PacingTest, FrameRateCountsPresentsOfTheLastSecond) {
    Run(120);
    EXPECT_EQ(Luna::GetFPS(), 60);
    // Sixty frames of 30 ms take 1.8 seconds, so the last second holds slow frames only. 1000 / 30
    // is 33.3, and 33 or 34 presents fall into it depending on where its edge lies.
    Run(60, 30000000);   // 30 ms of work: every frame is late, 33 and a third a second
    EXPECT_GE(Luna::GetFPS(), 33);
    EXPECT_LE(Luna::GetFPS(), 34);
}

}  // namespace
