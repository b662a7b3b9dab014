// Shared pieces of the game-library tests: a started library on a window with a
// test procedure, and archive fixtures (PNG pictures, WAV sounds) written to disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace LunaTestSupport {

// Every message the test window procedure received, in order.
struct Received {
    uint32_t message;
    WPARAM wParam;
};
std::vector<Received>& Messages();
int CountOf(uint32_t message);

// The window procedure a game shell would have: cursor, close, activation, the
// registered callbacks, then the default handling. Records every message.
LRESULT TestWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Settings reset, class registered, window created with TestWindowProc, library
// started (pacing off); Finalize in TearDown.
class LibraryTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND window = nullptr;
};

// A w x h RGBA picture, every pixel the same 0xAARRGGBB, as PNG bytes.
std::vector<uint8_t> SolidPng(int w, int h, uint32_t argb);
// A picture given pixel by pixel (0xAARRGGBB, rows top-down), as PNG bytes.
std::vector<uint8_t> Png(int w, int h, const std::vector<uint32_t>& pixels);
// A 16-bit PCM mono WAV of `frames` samples at 22050 Hz.
std::vector<uint8_t> Wav(int frames);

struct Item {
    std::string name;
    std::vector<uint8_t> bytes;
};
// Writes a valid archive of the items to a file in the test temp folder; returns its path.
std::string WriteArchive(const std::string& fileName, const std::vector<Item>& items);
std::vector<uint8_t> BuildArchive(const std::vector<Item>& items);
std::string WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y);
std::vector<uint32_t> ReadFrame();

}  // namespace LunaTestSupport
