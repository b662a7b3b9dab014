// Archive entries that pass the checksum but declare more than any sound or picture
// of the game can be: each fails alone, with one line on standard error naming it
// and why, and costs nothing like what it declares.
#include <cstdint>
#include <string>
#include <vector>

#include "LunaTestSupport.h"

namespace {

using namespace LunaTestSupport;

// A PCM WAV; dataLength, when not 0, is the data chunk's declared length in place
// of the real one.
std::vector<uint8_t> WavOf(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, uint32_t dataLength = 0) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const uint32_t frameBytes = uint32_t(channels) * bits / 8;
    const uint32_t bytes = frames * frameBytes;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * frameBytes);
    u16(frameBytes);
    u16(bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataLength != 0 ? dataLength : bytes);
    for (uint32_t i = 0; i < bytes; ++i) out.push_back(uint8_t(i * 37));
    return out;
}

// The lines of the captured text that name the entry (in quotes, as the game
// library's lines do).
int LinesNaming(const std::string& said, const std::string& entry) {
    int lines = 0;
    size_t start = 0;
    while (start < said.size()) {
        size_t end = said.find('\n', start);
        if (end == std::string::npos) end = said.size();
        if (said.substr(start, end - start).find("\"" + entry + "\"") != std::string::npos) ++lines;
        start = end + 1;
    }
    return lines;
}

class HostileSoundTest : public LibraryTest {};

TEST_F(HostileSoundTest, EntriesBeyondAnyEffectFailAloneWithOneLine) {
    struct Case {
        const char* entry;
        std::vector<uint8_t> wav;
        bool loads;
        const char* reason;  // part of the line for a refused entry
    };
    const Case cases[] = {
        // A 4 KB entry at 1 Hz would be resampled into gigabytes.
        {"one_hertz", WavOf(1, 2, 16, 1024), false, "rate of 1 a second"},
        {"below_8000", WavOf(7999, 1, 16, 64), false, "rate of 7999"},
        {"above_192000", WavOf(192001, 1, 16, 64), false, "rate of 192001"},
        {"six_channels", WavOf(44100, 6, 16, 64), false, "6 channels"},
        {"no_channels", WavOf(44100, 0, 16, 64), false, "0 channels"},
        {"float_samples", WavOf(44100, 1, 32, 64), false, "PCM"},
        // A 200-byte entry whose data chunk says 4 GB.
        {"four_gigabytes", WavOf(22050, 1, 16, 64, 0xFF000000u), false, "past the end"},
        {"lowest_rate", WavOf(8000, 1, 8, 800), true, ""},
        {"highest_rate", WavOf(192000, 2, 16, 1920), true, ""},
        {"usual", WavOf(22050, 1, 16, 2205), true, ""},
    };
    std::vector<Item> items;
    for (const Case& c : cases) items.push_back(Item{c.entry, c.wav});
    const std::string archive = WriteArchive("hostile_sounds.vsx", items);

    testing::internal::CaptureStderr();
    std::vector<LSOUND> sounds;
    for (const Case& c : cases) sounds.push_back(LunaSound::CreateFromPack(archive.c_str(), c.entry));
    LunaTest::WaitForSoundThread();
    const std::string said = testing::internal::GetCapturedStderr();

    for (size_t i = 0; i < sounds.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(LunaTest::SoundLoaded(sounds[i]), c.loads);
        EXPECT_EQ(LinesNaming(said, c.entry), c.loads ? 0 : 1) << said;
        if (!c.loads) {
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        }
    }
    // A refused entry plays nothing, harmlessly.
    LunaSound::Play(sounds[0], 0);
    LunaTest::WaitForSoundThread();
}

// A PNG of only its signature and header, declaring any size: refused before any
// decoding, so it needs no data.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int k = 3; k >= 0; --k) out.push_back(uint8_t(v >> (8 * k)));
    out.insert(out.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0});  // 1-bit grey; the CRC is not looked at
    return out;
}

class HostilePictureTest : public LibraryTest {};

TEST_F(HostilePictureTest, SizesNoPictureCanHaveAreRefusedBeforeDecoding) {
    std::vector<uint8_t> bmp(70, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    struct Case {
        const char* entry;
        std::vector<uint8_t> bytes;
        int width;  // 0: refused
        const char* reason;
    };
    const Case cases[] = {
        {"vast", PngHeaderOnly(30000, 30000), 0, "30000 x 30000"},
        {"too_wide", SolidPng(2049, 1, 0xFFFFFFFF), 0, "2049 x 1"},
        {"too_tall", SolidPng(1, 2049, 0xFFFFFFFF), 0, "1 x 2049"},
        {"no_width", PngHeaderOnly(0, 16), 0, "0 x 16"},
        {"widest", SolidPng(2048, 2, 0xFF00FF00), 2048, ""},
        {"tallest", SolidPng(2, 2048, 0xFF00FF00), 2, ""},
        {"not_png", bmp, 0, "not a PNG"},
    };
    std::vector<Item> items;
    for (const Case& c : cases) items.push_back(Item{c.entry, c.bytes});
    const std::string archive = WriteArchive("hostile_pictures.vsx", items);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        testing::internal::CaptureStderr();
        LTEXTURE t = LunaTexture::CreateFromPack(archive.c_str(), c.entry, 1, nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(LunaTest::TextureLoaded(t), c.width != 0);
        EXPECT_EQ(LunaTest::TextureWidth(t), c.width);
        EXPECT_EQ(LinesNaming(said, c.entry), c.width != 0 ? 0 : 1) << said;
        if (c.width == 0) {
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        }
    }
}

}  // namespace
