// A run's progression: the wave check with its stage steps and music, the wait
// after the last wave, the stage timer, and the best times read and kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlayFixture.h"
#include "ayame/Ayame.h"
#include "game/audio/Audio.h"
#include "game/ending/Ending.h"
#include "game/player/Contacts.h"
#include "game/player/Pause.h"
#include "game/play/Play.h"
#include "game/run/Run.h"

namespace {

// Checks the progression of a run by setting its globals by hand, calling one step such as
// AdvanceWave, UpdateStageTimer or SaveBestTimes, and reading the globals back. No enemies are
// placed unless a test does so, so a call to AdvanceWave finds the wave already empty. Music is
// judged by the path last asked for, and the best times by the contents of data/time.vsx.
class RunTest : public PlayTest {
protected:
    // The track that PlayMusic was last asked for, by its path.
    int LastTrack() const
    {
        // Tracks are told apart by the text of their path, and the first match wins; -1 means that
        // the current path is none of the table's.
        for (int track = 0; track < MusicTrack::Count; ++track)
            if (std::strcmp(currentMusicPath, musicPaths[track]) == 0) return track;
        return -1;
    }
};

TEST_F(RunTest, TheStageTimerCountsATenthEverySixthFrameFromTheFirst)
{
    stage = 2;
    for (int frame = 0; frame < 13; ++frame) UpdateStageTimer();
    // Frames 0, 6 and 12 count.
    EXPECT_EQ(runTimes[2], 3);
    EXPECT_EQ(runTimes[8], 3);
    EXPECT_EQ(gameFrames, 13);
    EXPECT_EQ(stageFrames, 13);
}

TEST_F(RunTest, AStageTimeStopsAt12000AndTheTotalAddsTheCappedTimes)
{
    // One stage is at the cap and the other a tenth below it. The first update falls on a counting
    // frame, yet stage 0 must stay at 12000, so the total is 12000 + 11999 = 23999.
    runTimes[0] = 12000;
    runTimes[1] = 11999;
    stage = 0;
    UpdateStageTimer();
    EXPECT_EQ(runTimes[0], 12000);
    EXPECT_EQ(runTimes[8], 23999);
    stage = 1;
    // Only multiples of 6 count a tenth, so the frame count is set by hand before each call. The
    // first call takes stage 1 from 11999 to 12000, the second must leave it there.
    gameFrames = 6;
    UpdateStageTimer();
    gameFrames = 12;
    UpdateStageTimer();
    EXPECT_EQ(runTimes[1], 12000);
    EXPECT_EQ(runTimes[8], 24000);
}

TEST_F(RunTest, AnEmptyWaveRequestsTheNextOne)
{
    wave = 5;
    AdvanceWave();
    EXPECT_EQ(wave, 6);
    EXPECT_EQ(waveLoadRequest, 1);
    // An enemy still waiting to appear holds the wave, as does an active one.
    waveLoadRequest = 0;
    enemies[299].pending = 1;
    AdvanceWave();
    EXPECT_EQ(wave, 6);
    enemies[299].pending = 0;
    enemies[0].active = 1;
    AdvanceWave();
    EXPECT_EQ(wave, 6);
    EXPECT_EQ(waveLoadRequest, 0);
}

TEST_F(RunTest, BossWavesBringTheBossMusicAndTheNextStageWithItsOwn)
{
    struct {
        int from;
        int stageAfter;
        int track;
    } const cases[] = {
        {2, 0, MusicTrack::Boss},       // entering boss wave 3
        {3, 1, MusicTrack::StageA},     // boss wave 3 over: stage 1 and its music
        {8, 1, MusicTrack::Boss},       {9, 2, MusicTrack::StageA},  {30, 6, MusicTrack::Boss},
        {31, 7, MusicTrack::StageA},    {38, 7, MusicTrack::LastBoss},
        {4, 1, MusicTrack::Title},      // an ordinary wave starts no track
    };
    // The stage each wave belongs to, indexed by wave. A stage ends with its boss wave: waves 0 to
    // 3 are stage 0, so leaving wave 3 steps to stage 1.
    const int stageOf[40] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4,
                             4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        wave = c.from;
        stage = stageOf[c.from];
        // A marker that is not 0: it must survive a wave change within a stage and be zeroed when
        // the stage steps.
        stageFrames = 77;
        // Without this the track of the case before would still be the last one, and the ordinary
        // wave could not be seen to start none.
        LoadMusicPaths();  // the last track: the title's
        AdvanceWave();
        EXPECT_EQ(wave, c.from + 1);
        EXPECT_EQ(stage, c.stageAfter);
        EXPECT_EQ(stageFrames, c.stageAfter != stageOf[c.from] ? 0 : 77);
        EXPECT_EQ(LastTrack(), c.track);
    }
}

TEST_F(RunTest, TheStageMusicFollowsTheChoiceAndAnOddChoiceReplaysTheLastTrack)
{
    for (auto [choice, track] : {std::pair{1, MusicTrack::StageB}, std::pair{2, MusicTrack::StageC},
                                 std::pair{7, MusicTrack::Boss}}) {
        SCOPED_TRACE(choice);
        musicChoice = choice;
        // Wave 9 is a boss wave, so leaving it asks for the stage music, which is where the choice
        // matters.
        wave = 9;
        stage = 1;
        PlayMusic(MusicTrack::Boss);
        AdvanceWave();
        EXPECT_EQ(LastTrack(), track);
    }
}

TEST_F(RunTest, TheFrameThatEndsABossWaveCountsItsTenthForTheNextStage)
{
    scene = Scene::Play;
    wave = 3;
    stage = 0;
    // A multiple of 6, so this frame counts a tenth. The wave step runs before the timer, so the
    // tenth goes to stage 1.
    gameFrames = 600;
    runTimes[0] = 50;
    UpdatePlay();
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(runTimes[0], 50);
    EXPECT_EQ(runTimes[1], 1);
}

TEST_F(RunTest, AfterTheLastWaveTheMusicStopsAndTheEndingComesInThe501stFrame)
{
    scene = Scene::Play;
    wave = 39;
    stage = 7;
    PlayMusic(MusicTrack::LastBoss);
    for (int frame = 1; frame <= 500; ++frame) {
        AdvanceWave();
        ASSERT_EQ(scene, Scene::Play) << frame;
    }
    EXPECT_EQ(finalWaveCleared, 1);
    EXPECT_EQ(clearTimer, 500);
    EXPECT_EQ(LastTrack(), MusicTrack::LastBoss);
    // Any value but 0 would do; it shows that entering the ending rewinds its steps.
    endingStep = 7;
    AdvanceWave();
    EXPECT_EQ(scene, Scene::Ending);
    EXPECT_EQ(endingStep, 0);
    EXPECT_EQ(LastTrack(), MusicTrack::Ending);
    EXPECT_EQ(wave, 39);
}

// A stand-in for the playing track: it counts what the game asks of it.
struct CountingTrack : AyameInstance {
    // Stops and releases are counted apart, because stopping a track must not also let go of it.
    int stops = 0;
    int releases = 0;
    void SetVolume(float) override {}
    void PlayLoop() override {}
    void Stop() override { ++stops; }
    void Release() override { ++releases; }
};

// The music stops, and only stops (the track stays the current one), when the
// last wave is cleared, when a game starts, and on every road back to the title.
TEST_F(RunTest, TheMusicStopsAtTheLastWaveAtTheStartAndOnEveryReturnToTheTitle)
{
    struct {
        const char* label;
        // A plain function pointer is enough, since the lambdas capture nothing and work on the
        // globals alone. Each sets up the state in which a single call reaches the stop.
        void (*act)();
    } const cases[] = {
        {"the last wave cleared",
         [] {
             scene = Scene::Play;
             wave = 39;
             AdvanceWave();
         }},
        {"a new game", [] { StartNewGame(); }},
        {"the game over's end",
         [] {
             scene = Scene::Play;
             playerDead = 1;
             gameOver = 1;
             gameOverTimer = 600;
             UpdatePlayerDeath();
         }},
        {"quit from the pause",
         [] {
             scene = Scene::Play;
             paused = 1;
             pauseCursor = PauseRow::ConfirmYes;
             input.pair[InputSignal::ActionA] = InputPair{1, 0};
             UpdatePause();
         }},
        {"the ending's end",
         [] {
             scene = Scene::Ending;
             endingStep = 20;
             endingAlpha = 3;
             UpdateEnding();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CountingTrack track;
        currentMusic = &track;
        c.act();
        EXPECT_EQ(track.stops, 1);
        EXPECT_EQ(track.releases, 0);
        EXPECT_EQ(currentMusic, &track);
        // The track lives on this loop's stack, so the global must let go of it before the pass
        // ends. The checks above are EXPECT, not ASSERT, so a failure still gets here.
        currentMusic = nullptr;
        // The pause case leaves its button held, which must not leak into the next case.
        input = InputState{};
    }
}

TEST_F(RunTest, OnlyAStrictlyFasterRunIsKept)
{
    // Totals decide, not single stages: in the equal case stage 0 is far slower, but 800 is not
    // below 800. In the huge case the best times add up to exactly 2 to the 33rd, which is 0 in 32
    // bits, and a run of 96000 would then look slower.
    struct {
        const char* label;
        int32_t best[8];
        int32_t run[8];
        bool written;
    } const cases[] = {
        {"faster by a tenth", {100, 100, 100, 100, 100, 100, 100, 100}, {100, 100, 100, 100, 100, 100, 100, 99}, true},
        {"equal", {100, 100, 100, 100, 100, 100, 100, 100}, {800, 0, 0, 0, 0, 0, 0, 0}, false},
        {"slower", {1, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1}, false},
        {"a best total of 0 is never beaten", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        // Summed in 32 bits these stage times would wrap below the run's total.
        {"edited huge best times", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1, 1, 1, 1},
         {12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile("data/time.vsx", "old");
        int64_t total = 0;
        for (int i = 0; i < 8; ++i) {
            bestTimes[i] = c.best[i];
            runTimes[i] = c.run[i];
            total += c.run[i];
        }
        runTimes[8] = static_cast<int32_t>(total);
        // Were this total used, the first case's run of 799 would lose to 5 and not be written.
        bestTimes[8] = 5;  // the stored total takes no part
        SaveBestTimes();
        if (!c.written) {
            EXPECT_EQ(ReadFile("data/time.vsx"), "old");
            continue;
        }
        std::string expected;
        for (int32_t t : runTimes) expected += std::to_string(t) + "\r\n";
        EXPECT_EQ(ReadFile("data/time.vsx"), expected);
    }
}

TEST_F(RunTest, BestTimesReadWholeWithDefaultsForWhatTheFileLacks)
{
    // A bad number costs only its own slot: after -3 the 7 still lands in the third. The total is
    // read like any other line and not summed again, so the short file keeps the default 96000
    // although its stages add up to 72011.
    struct {
        const char* label;
        const char* file;  // null: no file
        int32_t expected[9];
    } const cases[] = {
        {"no file", nullptr, {12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000, 96000}},
        {"whole", "1\n2\n3\n4\n5\n6\n7\n8\n36\n", {1, 2, 3, 4, 5, 6, 7, 8, 36}},
        {"CR LF lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n36\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 36}},
        {"short", "5\n6\n", {5, 6, 12000, 12000, 12000, 12000, 12000, 12000, 96000}},
        {"a negative time", "5\n-3\n7\n", {5, 12000, 7, 12000, 12000, 12000, 12000, 12000, 96000}},
        {"a time of 0 is a time", "0\n-1\n0\n", {0, 12000, 0, 12000, 12000, 12000, 12000, 12000, 96000}},
        {"garbage", "fast\n", {12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000, 96000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A file left by an earlier case or test would otherwise be read in the case without one.
        std::remove("data/time.vsx");
        if (c.file) WriteFile("data/time.vsx", c.file);
        LoadBestTimes();
        for (int i = 0; i < 9; ++i) EXPECT_EQ(bestTimes[i], c.expected[i]) << i;
    }
}

TEST_F(RunTest, EveryRunBeginsProtected)
{
    // Well past the 160 frames below which the body is drawn half transparent, so the 0 afterwards
    // can only come from the start of the run.
    spawnFrames = 900;
    StartNewGame();
    EXPECT_EQ(spawnFrames, 0);
    EXPECT_EQ(lives, 20);
    EXPECT_EQ(scene, Scene::Play);
    EXPECT_EQ(waveLoadRequest, 1);
}

}  // namespace
