// Wave files for one test: a scratch program folder with a stage/ folder, the
// loader run on a file written there, and what it said on stderr and in boxes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/run/StageLoader.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"
#include "tests/game/support/ScratchFolder.h"

class WaveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        std::filesystem::create_directory(folder.Path() + "/stage");
        Boxes().clear();
        LunaTest::SetMessageBoxHook(RecordBox);
        scene = Scene::Play;
    }
    void TearDown() override
    {
        LunaTest::SetMessageBoxHook(nullptr);
        ResetGameState();
    }

    void WriteWave(int n, const std::string& text) const
    {
        folder.Write("stage/stage_sta" + std::to_string(n) + ".vsx", text);
    }

    // Loads wave n as the play update would; returns what went to stderr.
    std::string Load(int n, bool* loaded = nullptr)
    {
        wave = n;
        waveLoadRequest = 1;
        testing::internal::CaptureStderr();
        const bool ok = LoadWave();
        std::string err = testing::internal::GetCapturedStderr();
        if (loaded) *loaded = ok;
        return err;
    }

    // "caption|text" of every box shown since the test began.
    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> boxes;
        return boxes;
    }

    ScratchFolder folder;

private:
    static void RecordBox(const char* caption, const char* text)
    {
        Boxes().push_back(std::string(caption) + "|" + text);
    }
};
