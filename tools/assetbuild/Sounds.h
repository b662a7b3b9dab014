// The nineteen sound effects, synthesised as 16-bit mono 44.1 kHz WAV.
#pragma once
#include <cstdint>
#include <vector>

struct SoundSpec {
    const char* name;                 // entry name in sound_p.vsx
    std::vector<int16_t> (*make)();   // the samples
};

// In the order the game loads them.
const std::vector<SoundSpec>& SoundTable();

// RIFF WAV, PCM 16-bit, one channel, 44100 Hz.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples);
