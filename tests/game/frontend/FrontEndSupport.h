// Shared set-up of the front-end tests: the game library started once per process
// on a dummy display with scripted input and no pacing, the images as named
// textures (the draw log names them), and a scratch program folder as the current
// directory, with a data folder for the key, music, options and time files.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/state/GameState.h"
#include "luna/LunaTest.h"

// Every test starts from program-start state: all state words 0, no input, no
// scripted keys or buttons, the draw log off and empty, an empty data folder, and
// the images and music paths in place.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// One frame as the main loop runs it, without the drawing: the scripted keys
// (DirectInput codes) and pad buttons are held for this frame's sample, then
// ReadInput and UpdateFrontEnd.
void RunFrontEndFrame(const std::vector<int>& keys = {}, const std::vector<int>& buttons = {});

// Sets this frame's input directly: the given signals pressed (now 1, before 0),
// everything else idle.
void SetPressed(std::initializer_list<int> signals);

// The whole content of a file of the scratch folder (a game path like
// ".\data\key.vsx"), or "<missing>".
std::string ReadGameFile(const char* path);
void WriteGameFile(const char* path, const std::string& text);

// A ripple marker that no spawner writes, to see whether a slot was touched.
void MarkRipple(int slot);
bool RippleMarked(int slot);

// The draw log since the last clear.
std::vector<LunaTest::DrawRecord> TakeDrawLog();

// One expected picture, as the tables give it.
struct Expected {
    const char* entry;
    LunaRect src;
    LunaRect dst;
    uint32_t argb;
    int blend;
};

// Compares records with the expected pictures one by one (also z 0 and angle 0).
void ExpectPictures(const std::vector<LunaTest::DrawRecord>& log, const std::vector<Expected>& expected);
