// The loudest the game can get: the music's loudest moment with two Blasts and a
// death on top, mixed by the game library's effects mixer and the music library from
// the built assets, stays under full scale, as the sound server that adds the two
// outputs gets them. So does every effect at once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "SoundEntry.h"
#include "SoundMix.h"
#include "ayame/AyameTest.h"
#include "luna/Pack.h"

namespace {

const std::string kDir = VESPRA_DIR;
constexpr int kRate = 44100;        // the effects device's rate; the music capture runs at it too
constexpr int kChannels = 2;
constexpr int kDeviceFrames = 1024; // what the effects device asks for at a time
constexpr float kFullScale = 32768.0f;

double Dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

std::vector<int16_t> LoadEffect(const char* name) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(LunaPack::ReadEntry((kDir + "/sound/sound_p.vsx").c_str(), name, bytes), LunaPack::Result::Ok) << name;
    std::vector<int16_t> samples;
    std::string why;
    const LunaInternal::SoundFormat target{AUDIO_S16SYS, kChannels, kRate};
    EXPECT_TRUE(LunaInternal::DecodeSoundEntry(bytes.data(), bytes.size(), target, samples, why)) << name << ": " << why;
    return samples;
}

struct Start {
    const std::vector<int16_t>* sound;
    int block;   // the device block at whose start it is set playing
};

struct Mixed {
    std::vector<int16_t> out;   // what the effects device plays
    int32_t sumPeak = 0;        // the voices' sum before the limiter
};

// The effects as the device's callback mixes them, block by block; each voice is
// started between two blocks, where the sound thread starts it.
Mixed MixEffects(const std::vector<Start>& starts) {
    size_t longest = 0;
    int lastBlock = 0;
    for (const Start& s : starts) {
        longest = std::max(longest, s.sound->size() / kChannels);
        lastBlock = std::max(lastBlock, s.block);
    }
    const int blocks = lastBlock + int(longest / kDeviceFrames) + 2;
    std::vector<LunaInternal::MixVoice> voices(starts.size(), LunaInternal::MixVoice{nullptr, 0, 0, false});
    LunaInternal::EffectsLimiter limiter;
    limiter.Reset(kRate);
    std::vector<int32_t> sum(kDeviceFrames * kChannels);
    Mixed mixed;
    mixed.out.resize(size_t(blocks) * kDeviceFrames * kChannels);
    for (int b = 0; b < blocks; ++b) {
        for (size_t k = 0; k < starts.size(); ++k)
            if (starts[k].block == b) {
                const std::vector<int16_t>& s = *starts[k].sound;
                voices[k] = LunaInternal::MixVoice{s.data(), uint32_t(s.size() / kChannels), 0, true};
            }
        LunaInternal::MixVoices(voices.data(), int(voices.size()), kChannels, sum.data(), kDeviceFrames);
        for (int32_t v : sum) mixed.sumPeak = std::max(mixed.sumPeak, std::abs(v));
        limiter.Run(sum.data(), &mixed.out[size_t(b) * kDeviceFrames * kChannels], kDeviceFrames, kChannels);
    }
    return mixed;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

long TrackFrames(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return 0;
    const long frames = long(ov_pcm_total(&file, -1));
    ov_clear(&file);
    return frames;
}

// One whole pass of a track as the music library plays it at full volume.
std::vector<float> PlayTrack(const std::string& path) {
    std::vector<float> out;
    const long frames = TrackFrames(path);
    EXPECT_GT(frames, kRate) << path;
    AyameInstance* music = Ayame_CreateInstanceFromFile(path.c_str(), 1);
    EXPECT_NE(music, nullptr) << path;
    if (music == nullptr || frames <= 0) return out;
    music->SetVolume(100.0f);
    music->PlayLoop();
    out.resize(size_t(frames) * 2);
    EXPECT_EQ(AyameTest_ReadOutput(out.data(), int(frames)), int(frames));
    music->Stop();
    music->Release();
    return out;
}

class Headroom : public testing::Test {
protected:
    static void SetUpTestSuite() {
        blast = LoadEffect("bosu33");
        death = LoadEffect("puu54");
        burst = LoadEffect("puu05");
    }
    static std::vector<int16_t> blast, death, burst;
};
std::vector<int16_t> Headroom::blast, Headroom::death, Headroom::burst;

// The limiter holds any overlap of the loud effects under its ceiling, while a lone
// effect passes it untouched (no effect is levelled into the limiter).
TEST_F(Headroom, EffectsStayUnderTheCeilingHoweverTheyOverlap) {
    for (const std::vector<int16_t>* lone : {&blast, &death, &burst}) {
        Mixed one = MixEffects({{lone, 0}});
        ASSERT_LE(one.sumPeak, LunaInternal::kEffectsCeiling);
        std::vector<int16_t> own(one.out.begin(), one.out.begin() + long(lone->size()));
        EXPECT_TRUE(own == *lone) << "a lone effect must play as it was made";
    }
    // Two Blasts (each on a voice of its own, harsher than the game's one voice per
    // sound) and a death between them, at every spacing up to 0.7 s.
    int worst = 0, worstSum = 0;
    for (int second = 0; second <= 30; second += 2)
        for (int hit = 0; hit <= 30; hit += 3) {
            Mixed m = MixEffects({{&blast, 0}, {&blast, second}, {&death, hit}});
            worst = std::max(worst, Peak(m.out));
            worstSum = std::max(worstSum, int(m.sumPeak));
            ASSERT_LE(Peak(m.out), LunaInternal::kEffectsCeiling) << "second Blast at block " << second << ", death at " << hit;
        }
    std::printf("two Blasts and a death: voices sum to %.2f dBFS, the mixer plays %.2f dBFS\n",
                Dbfs(worstSum / kFullScale), Dbfs(worst / kFullScale));
    EXPECT_GT(worstSum, LunaInternal::kEffectsCeiling) << "the overlap must have tested the limiter";

    // The limiter lets go: a throw well after the burst plays as it was made.
    const std::vector<int16_t> swish = LoadEffect("push13");
    const int later = 2 * kRate / kDeviceFrames;
    Mixed after = MixEffects({{&blast, 0}, {&blast, 0}, {&death, 0}, {&swish, later}});
    const auto from = after.out.begin() + long(later) * kDeviceFrames * kChannels;
    EXPECT_TRUE(std::vector<int16_t>(from, from + long(swish.size())) == swish) << "still turned down 2 s later";

    // Every effect at once, twice over.
    std::vector<std::vector<int16_t>> all;
    std::vector<std::vector<char>> names;
    ASSERT_TRUE(LunaPack::ListEntries((kDir + "/sound/sound_p.vsx").c_str(), names));
    for (const auto& name : names) all.push_back(LoadEffect(name.data()));
    std::vector<Start> starts;
    for (const auto& s : all) starts.push_back({&s, 0});
    for (const auto& s : all) starts.push_back({&s, 1});
    Mixed everything = MixEffects(starts);
    EXPECT_LE(Peak(everything.out), LunaInternal::kEffectsCeiling);
}

// The music's loudest sample with the loudest effects' on top, at the same moment and
// the same sign, stays under full scale, on every track.
TEST_F(Headroom, MusicWithTheLoudestEffectsNeverReachesFullScale) {
    AyameTest_UseCaptureOutput(kRate);
    ASSERT_NE(Ayame_Initialize(nullptr, nullptr, nullptr, nullptr), 0);
    Mixed effects = MixEffects({{&blast, 0}, {&death, 6}, {&blast, 26}});
    const int effectsPeak = Peak(effects.out);
    for (const char* track : {"let_me_space", "black_out", "rest_room", "lost_space", "product_line", "logic", "city"}) {
        SCOPED_TRACE(track);
        std::vector<float> music = PlayTrack(kDir + "/music/" + track + ".ogg");
        ASSERT_FALSE(music.empty());
        size_t loudest = 0;
        for (size_t i = 0; i < music.size(); ++i)
            if (std::fabs(music[i]) > std::fabs(music[loudest])) loudest = i;
        const float peak = std::fabs(music[loudest]);
        // The effects' sample of the same sign on the same side that adds most.
        const int side = int(loudest % 2);
        float most = 0.0f;
        for (size_t i = size_t(side); i < effects.out.size(); i += 2)
            most = std::max(most, std::copysign(1.0f, music[loudest]) * effects.out[i] / kFullScale);
        const float together = peak + most;
        std::printf("%-13s music peak %.2f dBFS; with two Blasts and a death on top %.2f dBFS\n", track, Dbfs(peak),
                    Dbfs(together));
        EXPECT_LT(together, 1.0f);
        // However the two line up, never more than both peaks together.
        EXPECT_LT(peak + effectsPeak / kFullScale, 1.0f);
    }
    Ayame_Uninitialize();
    AyameTest_UseCaptureOutput(0);
}

}  // namespace
