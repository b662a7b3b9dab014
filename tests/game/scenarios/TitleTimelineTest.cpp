// The title sequence through the real frame loop, frame by frame, on the
// scenario harness. Frames are counted from 0, the first frame of the logo
// fade-in; "in frame n" means the state after the n-th loop iteration's update.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

struct Snapshot {
    int phase, logo, notice, title, menu;
    bool music;  // the title track has been started
};

bool TitleMusicStarted()
{
    return currentMusic != nullptr && std::strcmp(currentMusicPath, musicPaths[MusicTrack::Title]) == 0;
}

// Z held in the frames where zDown[f] is set, as runs of held frames.
std::vector<ScenarioKey> ZKeys(const std::vector<bool>& zDown)
{
    std::vector<ScenarioKey> keys;
    for (int f = 0; f < static_cast<int>(zDown.size()); ++f) {
        if (!zDown[f]) continue;
        if (!keys.empty() && keys.back().to == f) keys.back().to = f + 1;
        else keys.push_back({DIK_Z, f, f + 1});
    }
    return keys;
}

// Runs the loop for the given number of frames from program start; zDown[f]
// holds Z in frame f. Each frame's title state lands in the returned snapshots.
std::vector<Snapshot> RunTitle(int frames, const std::vector<bool>& zDown = {}, Scenario scenario = {})
{
    std::vector<Snapshot> shots;
    scenario.name = scenario.name.empty() ? "title" : scenario.name;
    scenario.frames = frames;
    scenario.keys = ZKeys(zDown);
    auto extra = scenario.afterFrame;
    scenario.afterFrame = [&shots, extra](int frame) {
        shots.push_back({titlePhase, logoAlpha, noticeAlpha, titleAlpha, menuAlpha, TitleMusicStarted()});
        if (extra) extra(frame);
    };
    RunScenario(scenario);
    EXPECT_EQ(static_cast<int>(shots.size()), frames) << "the window closed early";
    return shots;
}

struct Checkpoint {
    int frame;
    Snapshot expected;
};

void ExpectCheckpoints(const std::vector<Snapshot>& shots, const std::vector<Checkpoint>& checkpoints)
{
    for (const Checkpoint& c : checkpoints) {
        ASSERT_LT(c.frame, static_cast<int>(shots.size()));
        const Snapshot& s = shots[c.frame];
        const Snapshot& e = c.expected;
        EXPECT_EQ(s.phase, e.phase) << "frame " << c.frame;
        EXPECT_EQ(s.logo, e.logo) << "frame " << c.frame;
        EXPECT_EQ(s.notice, e.notice) << "frame " << c.frame;
        EXPECT_EQ(s.title, e.title) << "frame " << c.frame;
        EXPECT_EQ(s.menu, e.menu) << "frame " << c.frame;
        EXPECT_EQ(s.music, e.music) << "frame " << c.frame;
    }
}

using namespace TitlePhase;

class TitleTimelineTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

TEST_F(TitleTimelineTest, WithoutInputEveryPhaseTakesItsFullLength)
{
    Scenario scenario;
    scenario.name = "title-timeline";
    scenario.checkpoints = {{0, "logo-begins"},        {84, "logo-full"},         {85, "logo-hold"},
                            {256, "logo-fades"},       {341, "notice-begins"},    {426, "notice-hold"},
                            {597, "notice-fades"},     {682, "title-and-music"},  {809, "menu-begins"},
                            {872, "menu-full"},        {899, "last"}};
    std::string text;
    const std::vector<Snapshot> shots = [&] {
        std::vector<Snapshot> recorded;
        scenario.frames = 900;
        scenario.afterFrame = [&recorded](int) {
            recorded.push_back({titlePhase, logoAlpha, noticeAlpha, titleAlpha, menuAlpha, TitleMusicStarted()});
        };
        text = RunScenario(scenario);
        return recorded;
    }();
    ASSERT_EQ(shots.size(), 900u);
    // The same run, table by table and frame by frame, as reviewed in its file.
    EXPECT_EQ(CheckScenarioFile("title-timeline", text), "");
    ExpectCheckpoints(shots, {
        {0, {LogoFadeIn, 3, 0, 0, 0, false}},
        // 3 a frame gives exactly 255 in frame 84; the clamp and the hold come in
        // frame 85, the first frame in which the sum passes 255.
        {84, {LogoFadeIn, 255, 0, 0, 0, false}},
        {85, {LogoHold, 255, 0, 0, 0, false}},
        {255, {LogoHold, 255, 0, 0, 0, false}},
        {256, {LogoFadeOut, 252, 0, 0, 0, false}},
        {340, {LogoFadeOut, 0, 0, 0, 0, false}},
        {341, {NoticeFadeIn, 0, 3, 0, 0, false}},
        {425, {NoticeFadeIn, 0, 255, 0, 0, false}},
        {426, {NoticeHold, 0, 255, 0, 0, false}},
        {596, {NoticeHold, 0, 255, 0, 0, false}},
        {597, {NoticeFadeOut, 0, 252, 0, 0, false}},
        {681, {NoticeFadeOut, 0, 0, 0, 0, false}},
        {682, {TitleFadeIn, 0, 0, 2, 0, true}},
        {808, {TitleFadeIn, 0, 0, 254, 0, true}},
        {809, {Menu, 0, 0, 255, 2, true}},
        {871, {Menu, 0, 0, 255, 126, true}},
        {872, {Menu, 0, 0, 255, 128, true}},
        {899, {Menu, 0, 0, 255, 128, true}},
    });
    // The notice restarted the counter: 341 frames of logo, then 559 more.
    EXPECT_EQ(frontEndFrames, 900 - 341);
}

TEST_F(TitleTimelineTest, PressInTheFirstLogoFrameFadesOutAtOnce)
{
    std::vector<bool> z(2, false);
    z[0] = true;
    const std::vector<Snapshot> shots = RunTitle(800, z);
    ExpectCheckpoints(shots, {
        // Faded in to 3, out to 0 in the same frame: not below 0, so no notice yet.
        {0, {LogoFadeOut, 0, 0, 0, 0, false}},
        {1, {NoticeFadeIn, 0, 3, 0, 0, false}},
        {86, {NoticeHold, 0, 255, 0, 0, false}},
        {257, {NoticeFadeOut, 0, 252, 0, 0, false}},
        {341, {NoticeFadeOut, 0, 0, 0, 0, false}},
        {342, {TitleFadeIn, 0, 0, 2, 0, true}},
    });
}

TEST_F(TitleTimelineTest, KeyHeldFromTheLogoOnDoesNotSkipTheNotice)
{
    // Z goes down in frame 100 (the logo hold) and stays down.
    std::vector<bool> z(800, false);
    for (int f = 100; f < 800; ++f) z[f] = true;
    const std::vector<Snapshot> shots = RunTitle(800, z);
    ExpectCheckpoints(shots, {
        {99, {LogoHold, 255, 0, 0, 0, false}},
        {100, {LogoFadeOut, 252, 0, 0, 0, false}},
        {185, {NoticeFadeIn, 0, 3, 0, 0, false}},
        {270, {NoticeHold, 0, 255, 0, 0, false}},
        {441, {NoticeFadeOut, 0, 252, 0, 0, false}},
        {526, {TitleFadeIn, 0, 0, 2, 0, true}},
        // Held through the title fade-in and into the menu: never a press.
        {653, {Menu, 0, 0, 255, 2, true}},
        {799, {Menu, 0, 0, 255, 128, true}},
    });
    EXPECT_EQ(titleCursor, TitleMenuItem::Start);
    EXPECT_EQ(scene, Scene::FrontEnd);
}

TEST_F(TitleTimelineTest, PressDuringTheNoticeFadeInFadesOutFromTheAlphaReached)
{
    std::vector<bool> z(400, false);
    z[361] = true;  // the notice's 21st frame: 63 reached
    const std::vector<Snapshot> shots = RunTitle(400, z);
    ExpectCheckpoints(shots, {
        {360, {NoticeFadeIn, 0, 60, 0, 0, false}},
        {361, {NoticeFadeOut, 0, 60, 0, 0, false}},
        {381, {NoticeFadeOut, 0, 0, 0, 0, false}},
        {382, {TitleFadeIn, 0, 0, 2, 0, true}},
    });
}

TEST_F(TitleTimelineTest, TheTitleFadeInCannotBeSkipped)
{
    // Start loads wave 0, from the shipped file, in the same frame.
    // Z pressed every other frame from the title's start on.
    std::vector<bool> z(900, false);
    for (int f = 682; f < 900; f += 2) z[f] = true;
    const std::vector<Snapshot> shots = RunTitle(811, z);
    ExpectCheckpoints(shots, {
        {808, {TitleFadeIn, 0, 0, 254, 0, true}},
        {809, {Menu, 0, 0, 255, 2, true}},
    });
    // Frame 810 presses Z on the menu's second frame: Start.
    EXPECT_EQ(scene, Scene::Play);
}

TEST_F(TitleTimelineTest, TheMusicFileIsReadInTheFirstFrameOnly)
{
    Scenario scenario;
    scenario.files = {{"data/music.vsx", "2"}};
    scenario.afterFrame = [](int frame) {
        if (frame != 0) return;
        EXPECT_EQ(musicChoice, 2);
        // Not read again, also not when the notice restarts the counter.
        std::FILE* file = std::fopen("data/music.vsx", "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("1", file);
        std::fclose(file);
    };
    RunTitle(401, {}, scenario);
    EXPECT_EQ(musicChoice, 2);
}

}  // namespace
