// A whole run through the real loop over wave files of its own, all empty: Start
// on the title, every wave in order with the stage steps and their music, the
// 500-frame wait after the last wave, the ending's 4888 frames and the logo
// again; the time file rewritten by the faster run and not by an equal one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

constexpr int kStart = 810;          // Z on the menu's second frame
constexpr int kLastWaveLoaded = kStart + 39;
constexpr int kEnding = kLastWaveLoaded + 500;  // the 501st frame of the wait
constexpr int kLogo = kEnding + 4887;           // the ending's 4888th frame
constexpr int kSecondStart = kLogo + 1 + kStart;

std::string ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int TrackNow()
{
    if (currentMusic == nullptr) return -1;
    for (int track = 0; track < MusicTrack::Count; ++track)
        if (std::strcmp(currentMusicPath, musicPaths[track]) == 0) return track;
    return -1;
}

bool IsBossWave(int w)
{
    return w == 3 || w == 9 || w == 13 || w == 18 || w == 26 || w == 29 || w == 31;
}

TEST(WholeRun, EveryWaveInOrderThenTheEndingAndTheLogo)
{
    Scenario scenario;
    scenario.name = "whole-run";
    scenario.frames = kSecondStart + (kEnding - kStart) + 2;  // the second run's ending has begun
    scenario.keys = {{DIK_Z, kStart, kStart + 1}, {DIK_Z, kSecondStart, kSecondStart + 1}};
    for (int w = 0; w < 40; ++w) scenario.files.push_back({"stage/stage_sta" + std::to_string(w) + ".vsx", "0,\n"});
    scenario.tables = {"enemies", "bestTimes", "runTimes"};
    scenario.checkpoints = {{kStart - 1, "menu"},          {kStart, "start"},          {kStart + 3, "boss-wave-3"},
                            {kLastWaveLoaded, "last-wave"}, {kEnding - 1, "waiting"},   {kEnding, "ending"},
                            {kEnding + 626, "first-slide"}, {kLogo - 1, "last-ending"}, {kLogo, "logo"},
                            {kSecondStart, "second-start"}};

    struct Change {
        int frame, track;
    };
    std::vector<Change> music;
    std::vector<int> waveAt(scenario.frames, -1);
    std::vector<int> sceneAt(scenario.frames, -1);
    std::vector<int> stageAt(scenario.frames, -1);
    std::string timeAfterFirst;
    std::string equalTimes;
    std::string timeAfterSecond;
    scenario.afterFrame = [&](int frame) {
        const int track = TrackNow();
        if (track >= 0 && (music.empty() || music.back().track != track)) music.push_back({frame, track});
        waveAt[frame] = wave;
        sceneAt[frame] = scene;
        stageAt[frame] = stage;
        if (frame == kLogo) {
            timeAfterFirst = ReadAll("data/time.vsx");
            // Stage times that add up to this run's total in another layout: an
            // equal run must leave them as they are.
            std::FILE* file = std::fopen("data/time.vsx", "wb");
            ASSERT_NE(file, nullptr);
            equalTimes = std::to_string(runTimes[8]) + "\n0\n0\n0\n0\n0\n0\n0\n" + std::to_string(runTimes[8]) + "\n";
            std::fputs(equalTimes.c_str(), file);
            std::fclose(file);
        }
        if (frame == scenario.frames - 1) timeAfterSecond = ReadAll("data/time.vsx");
    };
    const std::string text = RunScenario(scenario);

    // One wave a frame: wave w is loaded in frame kStart + w and, empty, ends there.
    for (int w = 0; w < 39; ++w) EXPECT_EQ(waveAt[kStart + w], w + 1) << w;
    EXPECT_EQ(waveAt[kLastWaveLoaded], 39);
    // The stage steps in the frame its boss wave ends.
    EXPECT_EQ(stageAt[kStart + 2], 0);
    EXPECT_EQ(stageAt[kStart + 3], 1);
    EXPECT_EQ(stageAt[kLastWaveLoaded], 7);

    // Stage, boss, stage ... last boss, then the ending, then the title again.
    std::vector<Change> expected = {{682, MusicTrack::Title}, {kStart, MusicTrack::StageA}};
    for (int w = 1; w < 39; ++w) {
        if (IsBossWave(w)) expected.push_back({kStart + w - 1, MusicTrack::Boss});
        if (IsBossWave(w - 1)) expected.push_back({kStart + w - 1, MusicTrack::StageA});
    }
    expected.push_back({kStart + 38, MusicTrack::LastBoss});
    expected.push_back({kEnding, MusicTrack::Ending});
    expected.push_back({kLogo + 1 + 682, MusicTrack::Title});
    expected.push_back({kSecondStart, MusicTrack::StageA});
    ASSERT_GE(music.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(music[i].track, expected[i].track);
        EXPECT_EQ(music[i].frame, expected[i].frame);
    }

    // The wait, the ending in its 501st frame, the logo in the ending's 4888th.
    EXPECT_EQ(sceneAt[kEnding - 1], Scene::Play);
    EXPECT_EQ(sceneAt[kEnding], Scene::Ending);
    EXPECT_EQ(sceneAt[kLogo - 1], Scene::Ending);
    EXPECT_EQ(sceneAt[kLogo], Scene::FrontEnd);
    EXPECT_EQ(sceneAt[kSecondStart], Scene::Play);
    EXPECT_EQ(sceneAt[scenario.frames - 1], Scene::Ending);

    // The first run beat the shipped record: its nine times, lines ending in CR LF.
    EXPECT_NE(timeAfterFirst.find("\r\n"), std::string::npos);
    int lines = 0;
    for (size_t at = 0; (at = timeAfterFirst.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 9);
    EXPECT_EQ(timeAfterFirst.rfind("90\r\n"), timeAfterFirst.size() - 4) << timeAfterFirst;
    // The second run took as long: the record stays as it was, byte for byte.
    EXPECT_EQ(timeAfterSecond, equalTimes);
    EXPECT_EQ(CheckScenarioFile("whole-run", text), "");
}

}  // namespace
