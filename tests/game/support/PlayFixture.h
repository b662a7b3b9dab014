// A fixture for tests of play units: every table and state word at program start,
// and, for tests that read what was drawn, the game library on a dummy display
// with the thirteen images as named textures (no archive: they draw nothing, but
// the draw log names every picture). Music paths are in place and the music off,
// so PlayMusic only moves currentMusicPath. The current directory is a scratch
// folder with a data/ folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/GameState.h"
#include "luna/LunaTest.h"

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The draw log since the last call, and an empty log from here on.
    std::vector<LunaTest::DrawRecord> TakeDrawLog();
    // The active enemy shots, in slot order.
    static std::vector<EnemyShot> Shots();
    // The whole content of a file of the scratch folder, or "<missing>".
    std::string ReadFile(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& text) const;
};

// One picture as a table gives it, compared with a draw record (z 0 always).
struct ExpectedPicture {
    const char* entry;
    LunaRect src;
    LunaRect dst;
    int angle;
    uint32_t argb;
    int blend;
};
void ExpectPictures(const std::vector<LunaTest::DrawRecord>& log, const std::vector<ExpectedPicture>& expected);
