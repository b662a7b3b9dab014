// Decoding one sound entry of the sound archive (a WAV file) into the samples the
// mixer plays, within bounds that no sound effect comes near: a hostile or broken
// entry fails alone instead of costing gigabytes or ending the program.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace LunaInternal {

// What an entry may declare: 8- or 16-bit PCM at a rate of 8,000 to 192,000 a
// second, one or two channels, chunks inside the entry, and at most 32 MiB of
// samples once converted (three minutes of CD sound; the game's effects take well
// under a megabyte each).
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;
constexpr int kMaxSoundChannels = 2;
constexpr uint64_t kMaxConvertedSoundBytes = uint64_t(32) << 20;

// The mixer's format: 16-bit samples of some rate and channel count.
struct SoundFormat {
    SDL_AudioFormat format;
    Uint8 channels;
    int rate;
};

// Decodes the WAV bytes into interleaved 16-bit samples of the target format.
// False, with samples empty and the reason in why, for anything it refuses or
// cannot decode; never throws.
bool DecodeSoundEntry(const uint8_t* bytes, size_t size, const SoundFormat& target, std::vector<int16_t>& samples,
                      std::string& why);

}  // namespace LunaInternal
