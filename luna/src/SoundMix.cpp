// The effects mixer's sum and its limiter (see SoundMix.h).
#include "SoundMix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace LunaInternal {

// The caller's sum must hold frames * channels values. Even 256 voices at full scale add up to
// about 8.4 million, far inside an int32, so the sum needs no clamping here.
void MixVoices(MixVoice* voices, int count, int channels, int32_t* sum, int frames) {
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill(sum, sum + samples, 0);
    for (int k = 0; k < count; ++k) {
        MixVoice& v = voices[k];
        if (!v.playing || v.data == nullptr) continue;
        // Unsigned, so position must never pass frames, or this would wrap to a huge count;
        // advancing by at most left keeps that true.
        const uint32_t left = v.frames - v.position;
        const uint32_t n = left < uint32_t(frames) ? left : uint32_t(frames);
        const int16_t* src = v.data + size_t(v.position) * size_t(channels);
        for (size_t i = 0; i < size_t(n) * size_t(channels); ++i) sum[i] += src[i];
        v.position += n;
        if (v.position >= v.frames) v.playing = false;
    }
}

void EffectsLimiter::Reset(int rate) {
    const int perSecond = rate > 0 ? rate : 44100;
    gain = 1.0f;
    hold = 0;
    holdFrames = perSecond / 50;
    // The share of the remaining distance to unity regained each frame: at 44100 about 0.00015, so
    // 6615 frames close some 63% of it.
    recovery = float(1.0 - std::exp(-1.0 / (0.15 * perSecond)));
}

void EffectsLimiter::Run(const int32_t* sum, int16_t* out, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        const int32_t* in = sum + size_t(f) * size_t(channels);
        int32_t peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(in[c]));
        // The gain this frame may have at most: the ceiling over its peak.
        const float most = peak > kEffectsCeiling ? float(kEffectsCeiling) / float(peak) : 1.0f;
        // A peak of 32768 gives 0.5 and applies to this very frame; only a deeper cut restarts the
        // hold.
        if (most < gain) {
            gain = most;
            hold = holdFrames;
        } else if (hold > 0) {
            --hold;
        } else if (gain < 1.0f) {
            // Capped at most, so a frame that is still loud cannot be lifted past the ceiling
            // while the gain recovers.
            gain = std::min(most, gain + (1.0f - gain) * recovery);
            if (gain > 0.999f && most >= 1.0f) gain = 1.0f;   // within 0.01 dB: unity again, exactly
        }
        int16_t* to = out + size_t(f) * size_t(channels);
        for (int c = 0; c < channels; ++c) {
            // Within the ceiling by construction; the limit only guards the rounding.
            const float scaled = std::clamp(float(in[c]) * gain, -float(kEffectsCeiling), float(kEffectsCeiling));
            to[c] = int16_t(std::lround(scaled));
        }
    }
}

}  // namespace LunaInternal
