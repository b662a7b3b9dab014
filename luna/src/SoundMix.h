// The effects mixer: the voices that are playing summed into one buffer, and the
// limiter that holds the sum under half of full scale. The music plays from its own
// device beside the effects and peaks near three eighths of full scale, never at 0.4
// (the asset builder levels it so), so the two together never reach full scale.
#pragma once
#include <cstdint>

namespace LunaInternal {

// The effects' ceiling: no output sample of the mixer goes beyond it.
constexpr int32_t kEffectsCeiling = 16384;

// One effect's voice: its samples (interleaved frames in the mixer's format) and
// where it is in them.
struct MixVoice {
    const int16_t* data;
    uint32_t frames;
    uint32_t position;
    bool playing;
};

// Adds frames frames of every playing voice into sum (frames * channels samples,
// which it clears first) and moves each voice on; a voice that reaches its end stops.
void MixVoices(MixVoice* voices, int count, int channels, int32_t* sum, int frames);

// A peak limiter on the summed voices. A frame whose louder side would pass the
// ceiling lowers the gain at once to just meet it; the gain then holds for 20 ms and
// recovers with a time constant of 150 ms, so a burst of overlapping explosions is
// turned down as a whole instead of being flattened against full scale. Below the
// ceiling with the gain recovered, samples pass unchanged.
class EffectsLimiter {
public:
    // Back to unity gain, for an output of rate frames a second.
    void Reset(int rate);
    // sum (frames * channels samples) into out at the current gain.
    void Run(const int32_t* sum, int16_t* out, int frames, int channels);
    float Gain() const { return gain; }

private:
    float gain = 1.0f;
    int hold = 0;
    int holdFrames = 882;
    float recovery = 1.5e-4f;
};

}  // namespace LunaInternal
