// The assets the build writes into the program folder: both archives read back
// through the game library's reader with every entry the game loads; every picture
// decodes at its size with its cells painted or kept empty; every sound effect and
// music track decodes, lasts as long as it should, and every track loops cleanly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AtlasCells.h"
#include "luna/Pack.h"

namespace {

// Reads the built pictures, sounds and music back from the program folder and measures the decoded
// data. Archive entries come through LunaPack, then PNG data goes through SDL, WAV data through
// the byte readers here and Ogg files through vorbisfile. The expected picture sizes and cells
// come from AtlasCells, the sound and track limits from tables below. The last test runs the
// builder again and compares its output with the built files, so the assets must exist before
// these tests run.
const std::string kDir = VESPRA_DIR;
const std::string kImages = kDir + "/image/image_p.vsx";
const std::string kSounds = kDir + "/sound/sound_p.vsx";

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Pixels are four bytes each in rows without padding: in a picture 64 wide, x 2 and y 1 start
    // at byte (64 + 2) * 4 = 264. The coordinates are not checked, and the pointer is good until
    // rgba is resized.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// The stream reads directly from the caller's bytes and is closed before the surface is converted.
// Each surface is freed on the way out, and out is written after both steps have succeeded, so a
// failure leaves it as it was.
bool DecodePng(const std::vector<uint8_t>& bytes, Picture& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return false;
    // RGBA32 means the byte order R, G, B, A in memory on either endianness, which the tests rely
    // on when they read index 3 as alpha.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(size_t(c->w) * c->h * 4);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * c->w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

bool LoadPicture(const char* entry, Picture& out) {
    std::vector<uint8_t> bytes;
    if (LunaPack::ReadEntry(kImages.c_str(), entry, bytes) != LunaPack::Result::Ok) return false;
    return DecodePng(bytes, out);
}

// Names are read up to their terminating zero. A list that cannot be read gives an empty result,
// which then fails the comparison with the expected names.
std::vector<std::string> EntryNames(const std::string& path) {
    std::vector<std::vector<char>> names;
    std::vector<std::string> out;
    if (!LunaPack::ListEntries(path.c_str(), names)) return out;
    for (const auto& n : names) out.emplace_back(n.data());
    return out;
}

// Comparing whole vectors checks count, spelling and order together, so the order of kSizes
// matters too.
TEST(Images, ArchiveHoldsTheThirteenPicturesInLoadOrder) {
    std::vector<std::string> expected;
    for (const auto& s : AtlasCells::kSizes) expected.push_back(s.image);
    EXPECT_EQ(EntryNames(kImages), expected);
}

TEST(Images, EveryPictureDecodesAtItsSize) {
    for (const auto& s : AtlasCells::kSizes) {
        Picture p;
        ASSERT_TRUE(LoadPicture(s.image, p)) << s.image;
        EXPECT_EQ(p.w, s.w) << s.image;
        EXPECT_EQ(p.h, s.h) << s.image;
    }
}

TEST(Images, DrawnCellsHoldPixelsAndKeptEmptyCellsNone) {
    std::string current;
    Picture p;
    for (const auto& cell : AtlasCells::kCells) {
        // Decodes again when the image name changes, so neighbouring cells of one image share a
        // single decode.
        if (current != cell.image) {
            current = cell.image;
            ASSERT_TRUE(LoadPicture(cell.image, p)) << cell.image;
        }
        SCOPED_TRACE(std::string(cell.image) + ": " + cell.what);
        // Stops the test here, because At would read past the pixels for a cell reaching beyond
        // the picture.
        ASSERT_LE(cell.x1, p.w);
        ASSERT_LE(cell.y1, p.h);
        int visible = 0, opaque = 0, area = (cell.x1 - cell.x0) * (cell.y1 - cell.y0);
        double light = 0.0;
        for (int y = cell.y0; y < cell.y1; ++y)
            for (int x = cell.x0; x < cell.x1; ++x) {
                const uint8_t* q = p.At(x, y);
                int bright = std::max({q[0], q[1], q[2]});
                // Nearly transparent or nearly black pixels do not count as visible.
                if (q[3] > 24 && bright > 24) ++visible;
                if (q[3] == 255) ++opaque;
                // Adds the pixel's mean colour on a scale of 0 to 1, so light / area is the cell's
                // average brightness; alpha plays no part.
                light += (q[0] + q[1] + q[2]) / (3.0 * 255.0);
                if (cell.kind == AtlasCells::Empty) {
                    ASSERT_EQ(q[3], 0) << "pixel " << x << "," << y << " is not empty";
                }
            }
        if (cell.kind == AtlasCells::Drawn) {
            // Something worth seeing: at least 2% of the cell and never fewer than 4 pixels.
            EXPECT_GE(visible, std::max(4, area / 50)) << "too few visible pixels";
        } else if (cell.kind == AtlasCells::Dims) {
            EXPECT_EQ(opaque, area) << "a multiplied box must be opaque everywhere";
            EXPECT_LT(light / area, 0.6) << "the box must darken what lies under it";
            EXPECT_GT(light / area, 0.05) << "the box must not black the scene out";
        }
    }
}

// The HUD digits are added onto whatever passes under them, so they read by the
// contrast of their strokes with the unlit gaps: solid strokes, no haze of faint
// light around and inside them, and the ink inside the middle 16 columns, as the
// digits stand 13 pixels apart on screen (26 drawn from 32).
TEST(Images, HudDigitsAreSolidStrokesWithoutAHazeInsideTheirPitch) {
    Picture p;
    ASSERT_TRUE(LoadPicture("systemgraphic", p));
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE("digit " + std::to_string(d));
        int solid = 0, faint = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 32 * d; x < 32 * d + 32; ++x) {
                const uint8_t* q = p.At(x, y);
                const int light = std::max({q[0], q[1], q[2]}) * q[3] / 255;
                if (light >= 230) ++solid;
                if (light > 5 && light < 128) ++faint;
                if (light > 5) {
                    EXPECT_GE(x - 32 * d, 8) << "ink at column " << x - 32 * d;
                    EXPECT_LT(x - 32 * d, 24) << "ink at column " << x - 32 * d;
                }
            }
        EXPECT_GE(solid, 60) << "strokes of full white";
        // Their anti-aliased edges only (about half as many pixels as the strokes);
        // a glow around them would be two or three times as many.
        EXPECT_LT(faint, solid * 3 / 4) << "faint light around the strokes";
    }
}

TEST(Images, FullPicturesAreOpaque) {
    for (const char* name : {"staticbg", "zulogo"}) {
        Picture p;
        ASSERT_TRUE(LoadPicture(name, p)) << name;
        // Starts at byte 3 and steps by 4 to visit the alpha bytes alone.
        for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << name << " byte " << i;
    }
}

TEST(Images, StrandIsTheSameInEveryColumnAndPeaksInTheMiddle) {
    Picture p;
    ASSERT_TRUE(LoadPicture("sword", p));
    // Once every column is known to equal column 0, the search for the peak can look at that
    // column alone.
    for (int y = 0; y < 64; ++y)
        for (int x = 1; x < 64; ++x) ASSERT_EQ(std::memcmp(p.At(x, y), p.At(0, y), 4), 0) << x << "," << y;
    int peak = 0;
    for (int y = 1; y < 64; ++y)
        if (p.At(0, y)[2] > p.At(0, peak)[2]) peak = y;
    // The middle of 64 rows lies between rows 31 and 32, and the tolerance of 1 accepts exactly
    // these two.
    EXPECT_NEAR(peak, 31.5, 1.0);
    EXPECT_LT(p.At(0, peak)[2], 255) << "the strand's peak must stay moderate";
}

TEST(Images, WindowIconIs64SquareWithAlpha) {
    FILE* f = std::fopen((kDir + "/image/icon.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes;
    // An int, so that EOF stays distinct from a byte of 255.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    Picture p;
    ASSERT_TRUE(DecodePng(bytes, p));
    EXPECT_EQ(p.w, 64);
    EXPECT_EQ(p.h, 64);
    EXPECT_EQ(p.At(0, 0)[3], 0) << "rounded corners are transparent";
    EXPECT_EQ(p.At(32, 32)[3], 255);
}

// --- sounds ----------------------------------------------------------------

struct Effect {
    const char* name;
    int minMs, maxMs;
};
// The order of the rows is tested against the archive, so a new effect belongs at its place in the
// load order.
constexpr Effect kEffects[] = {
    {"bosu33", 400, 1200}, {"power35", 20, 200},  {"power36", 100, 600},  {"power39", 100, 500},
    {"puu54", 400, 1500},  {"push13", 80, 400},   {"puu21", 100, 600},    {"pi29", 10, 49},
    {"pyoro36", 200, 1000}, {"puu39", 300, 1200}, {"power23", 700, 1500}, {"shoot05", 40, 200},
    {"puu71_b", 80, 400},  {"don20", 100, 500},   {"don19", 200, 900},    {"pyoro21", 50, 400},
    {"pyoro67", 50, 400},  {"pyoro29", 50, 400},  {"puu05", 600, 2000},
};

// Reads little-endian bytes whatever the host's order. Widening before the shift keeps a top byte
// of 128 or more out of the sign bit of an int. The caller must make sure that four bytes are
// there.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(Sounds, ArchiveHoldsTheNineteenEffectsInLoadOrder) {
    std::vector<std::string> expected;
    for (const Effect& e : kEffects) expected.push_back(e.name);
    EXPECT_EQ(EntryNames(kSounds), expected);
}

TEST(Sounds, EveryEffectIs16Bit44kPcmOfItsLength) {
    for (const Effect& e : kEffects) {
        SCOPED_TRACE(e.name);
        std::vector<uint8_t> b;
        ASSERT_EQ(LunaPack::ReadEntry(kSounds.c_str(), e.name, b), LunaPack::Result::Ok);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
        EXPECT_EQ(U16(b, 20), 1) << "PCM";
        int channels = U16(b, 22);
        EXPECT_EQ(U32(b, 24), 44100u);
        EXPECT_EQ(U16(b, 34), 16);
        ASSERT_EQ(std::memcmp(&b[36], "data", 4), 0);
        uint32_t bytes = U32(b, 40);
        ASSERT_EQ(size_t(bytes) + 44, b.size());
        size_t frames = bytes / 2 / channels;
        double ms = frames * 1000.0 / 44100.0;
        EXPECT_GE(ms, e.minMs);
        EXPECT_LE(ms, e.maxMs);
        int peak = 0, early = 0;
        for (size_t i = 0; i < frames * channels; ++i) {
            int v = std::abs(int(int16_t(U16(b, 44 + 2 * i))));
            peak = std::max(peak, v);
            if (i < 88 * size_t(channels)) early = std::max(early, v);  // the first 2 ms
        }
        EXPECT_GT(peak, 3000) << "audible";
        // Under the effects mixer's limit of half of full scale: a lone effect plays as
        // it was made, only overlapping ones are turned down.
        EXPECT_LE(peak, 16384) << "over the mixer's limit";
        if (std::strcmp(e.name, "pi29") == 0) {
            // Restarted every frame, only its first 16.7 ms are heard: it must start at once.
            EXPECT_GE(early, peak / 2);
        }
        // The last sample is silent, so a cut-off end never clicks.
        EXPECT_LT(std::abs(int(int16_t(U16(b, b.size() - 2)))), 200);
    }
}

// --- music -----------------------------------------------------------------

struct Track {
    const char* file;
    double minSeconds;
};
constexpr Track kTracks[] = {
    {"let_me_space.ogg", 60}, {"black_out.ogg", 60}, {"rest_room.ogg", 60}, {"lost_space.ogg", 60},
    {"product_line.ogg", 60}, {"logic.ogg", 60},     {"city.ogg", 82},
};

// Fills pcm with interleaved 16-bit samples. A file that does not open returns at once with
// nothing to clear; after that ov_clear runs whether decoding succeeded or not.
bool DecodeOgg(const std::string& path, std::vector<int16_t>& pcm, int& channels, long& rate) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    channels = vi->channels;
    rate = vi->rate;
    pcm.clear();
    char buf[16384];
    int section = 0;
    long n;
    // Asks for little-endian, 2-byte, signed samples. A call may return less than the buffer
    // holds, so the loop goes on until 0 at the end or a negative error; an error makes the
    // function return false.
    while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
        size_t at = pcm.size();
        pcm.resize(at + size_t(n) / 2);
        std::memcpy(&pcm[at], buf, size_t(n));
    }
    ov_clear(&vf);
    return n == 0;
}

TEST(Music, EveryTrackIsStereoVorbisOfItsLengthAndLoopsWithoutAJump) {
    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.file);
        std::vector<int16_t> pcm;
        int channels = 0;
        long rate = 0;
        ASSERT_TRUE(DecodeOgg(kDir + "/music/" + t.file, pcm, channels, rate));
        ASSERT_EQ(channels, 2);
        ASSERT_EQ(rate, 44100);
        size_t frames = pcm.size() / 2;
        EXPECT_GE(frames / 44100.0, t.minSeconds);
        ASSERT_GT(frames, 44100u);
        // The jump from the last frame back to the first must look like any other
        // step of the music: no larger than the 99.9th percentile of its steps.
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<int> steps;
            steps.reserve(frames);
            for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(pcm[2 * i + ch] - pcm[2 * (i - 1) + ch]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            int typical = steps[steps.size() * 999 / 1000];
            int jump = std::abs(pcm[ch] - pcm[2 * (frames - 1) + ch]);
            EXPECT_LE(jump, std::max(typical, 64)) << "channel " << ch;
        }
        // Music right up to the last frame and from the first: padding at either end
        // would be heard as a gap at every loop.
        auto rmsOf = [&](size_t from, size_t count) {
            double acc = 0.0;
            for (size_t i = from; i < from + count; ++i) acc += double(pcm[2 * i]) * pcm[2 * i];
            return std::sqrt(acc / double(count));
        };
        size_t edge = 44100 / 20;
        EXPECT_GT(rmsOf(0, edge), 200.0) << "silent start";
        EXPECT_GT(rmsOf(frames - edge, edge), 200.0) << "silent end";
        // Neither silent nor flattened against full scale.
        double sum = 0.0;
        int peak = 0;
        for (int16_t v : pcm) {
            sum += double(v) * v;
            peak = std::max(peak, std::abs(int(v)));
        }
        double rms = std::sqrt(sum / pcm.size());
        EXPECT_GT(rms, 1500.0);
        EXPECT_LT(rms, 14000.0);
        // Its peak a little under three eighths of full scale, where the effects on
        // top of it, which their mixer holds under half, never take the sum to full.
        EXPECT_GT(peak, 9800);
        EXPECT_LT(peak, 13100);
    }
}

// --- levels ----------------------------------------------------------------

// The level of every tenth of a second (windows 50 ms apart), in dB of full scale.
std::vector<double> WindowLevels(const std::vector<int16_t>& pcm, int channels) {
    const size_t frames = pcm.size() / size_t(channels), window = 4410;
    std::vector<double> levels;
    for (size_t at = 0; at + window <= frames; at += window / 2) {
        double power = 0.0;
        for (size_t i = at * channels; i < (at + window) * channels; ++i) power += double(pcm[i]) * pcm[i];
        levels.push_back(10.0 * std::log10(power / double(window * channels) / (32768.0 * 32768.0) + 1e-12));
    }
    return levels;
}

double LoudestTenth(const char* effect) {
    std::vector<uint8_t> b;
    EXPECT_EQ(LunaPack::ReadEntry(kSounds.c_str(), effect, b), LunaPack::Result::Ok) << effect;
    std::vector<int16_t> pcm((b.size() - 44) / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(U16(b, 44 + 2 * i));
    std::vector<double> levels = WindowLevels(pcm, 1);
    return levels.empty() ? -120.0 : *std::max_element(levels.begin(), levels.end());
}

// A bomb's throw carries over the music: its loudest tenth of a second stands at
// least 2 dB over the median tenth of every track (in plain level, which counts the
// music's bass in full; weighted as the ear hears, the margin is more than twice that). The explosions stay the loudest
// sounds: 3 dB over the throw.
TEST(Levels, TheThrowCarriesOverTheMusicAndExplosionsOverTheThrow) {
    const double throwLevel = LoudestTenth("push13");
    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.file);
        std::vector<int16_t> pcm;
        int channels = 0;
        long rate = 0;
        ASSERT_TRUE(DecodeOgg(kDir + "/music/" + t.file, pcm, channels, rate));
        std::vector<double> levels = WindowLevels(pcm, channels);
        ASSERT_FALSE(levels.empty());
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        EXPECT_GE(throwLevel, levels[levels.size() / 2] + 2.0);
    }
    for (const char* explosion : {"bosu33", "puu54", "puu05", "don19"})
        EXPECT_GE(LoudestTenth(explosion), throwLevel + 3.0) << explosion;
}

// --- determinism -----------------------------------------------------------

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> b;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    return b;
}

TEST(Determinism, AnotherRunOfTheBuilderWritesTheSameBytes) {
    std::string tmp = testing::TempDir() + "assets_again_";
    // Pairs a builder command with one file it writes and the built file that must match it.
    struct Run {
        std::string args;
        std::string made, built;
    } runs[] = {
        {"images " + tmp + "image_p.vsx " + tmp + "icon.png", tmp + "image_p.vsx", kImages},
        {"images " + tmp + "image_p.vsx " + tmp + "icon.png", tmp + "icon.png", kDir + "/image/icon.png"},
        {"sounds " + tmp + "sound_p.vsx", tmp + "sound_p.vsx", kSounds},
        {"music product_line.ogg " + tmp + "product_line.ogg", tmp + "product_line.ogg",
         kDir + "/music/product_line.ogg"},
    };
    std::string last;
    for (const Run& r : runs) {
        // The first two rows share a command that writes both the archive and the icon, so the
        // second row checks the icon without building again.
        if (r.args != last) {
            ASSERT_EQ(std::system((std::string(ASSETBUILD) + " " + r.args).c_str()), 0) << r.args;
        }
        last = r.args;
        std::vector<uint8_t> made = ReadAll(r.made), built = ReadAll(r.built);
        // Without this, two files that both failed to open would compare as equal.
        ASSERT_FALSE(made.empty()) << r.made;
        EXPECT_TRUE(made == built) << r.made << " differs from " << r.built;
        std::remove(r.made.c_str());
    }
}

}  // namespace
