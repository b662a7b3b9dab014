// Sound entries into mixer samples: the WAV's chunks and declared format are
// checked against the entry's size and what an effect can be before any buffer is
// sized from them, then SDL reads the WAV and converts it to the mixer's format.
#include "SoundEntry.h"

#include <climits>
#include <cstring>
#include <new>

namespace LunaInternal {

namespace {

// The WAV as SDL decoded it, freed with it.
struct DecodedWav {
    SDL_AudioSpec format;
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    ~DecodedWav() {
        if (bytes != nullptr) SDL_FreeWAV(bytes);
    }
};

bool Refuse(std::string& why, const std::string& text) {
    why = text;
    return false;
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t GetU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// What the WAV's chunks declare, read before SDL sees the bytes: SDL sizes its
// buffers from the declared chunk lengths, so a chunk reaching past the entry's
// end (a "data" chunk of 4 GB in a 300-byte entry) is refused here.
bool CheckWavHeader(const uint8_t* bytes, size_t size, std::string& why) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return Refuse(why, "not a RIFF WAV file");
    bool format = false, data = false;
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const uint32_t length = GetU32(chunk + 4);
        if (length > size - at - 8) return Refuse(why, "a chunk reaches past the end of the entry");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {
            if (length < 16) return Refuse(why, "the format chunk is too short");
            const uint16_t tag = GetU16(chunk + 8), channels = GetU16(chunk + 10), bits = GetU16(chunk + 22);
            const uint32_t rate = GetU32(chunk + 12);
            if (tag != 1 || (bits != 8 && bits != 16)) return Refuse(why, "the samples are not 8- or 16-bit PCM");
            if (rate < uint32_t(kMinSoundRate) || rate > uint32_t(kMaxSoundRate))
                return Refuse(why, "a rate of " + std::to_string(rate) + " a second is outside what a sound may have");
            if (channels < 1 || channels > kMaxSoundChannels)
                return Refuse(why, std::to_string(channels) + " channels are outside what a sound may have");
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = true;
        }
        // Chunks are padded to an even length; a missing last pad byte is harmless.
        at += 8 + size_t(length) + (length & 1);
        if (at > size) break;
    }
    if (!format || !data) return Refuse(why, "the format or data chunk is missing");
    return true;
}

bool Decode(const uint8_t* bytes, size_t size, const SoundFormat& target, std::vector<int16_t>& samples,
            std::string& why) {
    if (size > size_t(INT_MAX)) return Refuse(why, "the entry is too large for a sound");
    if (!CheckWavHeader(bytes, size, why)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (rw == nullptr) return Refuse(why, SDL_GetError());
    DecodedWav wav;
    if (SDL_LoadWAV_RW(rw, 1, &wav.format, &wav.bytes, &wav.size) == nullptr) return Refuse(why, SDL_GetError());

    const int rate = wav.format.freq;
    const int channels = wav.format.channels;
    // SDL's reading of the format must agree with the check above.
    if (rate < kMinSoundRate || rate > kMaxSoundRate || channels < 1 || channels > kMaxSoundChannels)
        return Refuse(why, "the decoded format is outside what a sound may have");

    // Whole frames only: the conversion reads the source frame by frame.
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(wav.format.format) / 8) * Uint32(channels);
    if (frameBytes == 0) return Refuse(why, "the samples have no size");
    const Uint32 sourceBytes = wav.size - wav.size % frameBytes;

    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wav.format.format, wav.format.channels, rate, target.format,
                                        target.channels, target.rate);
    if (built < 0) return Refuse(why, SDL_GetError());
    const uint64_t multiplier = uint64_t(cvt.len_mult > 0 ? cvt.len_mult : 1);
    const uint64_t bufferBytes = uint64_t(sourceBytes) * multiplier;
    if (bufferBytes > kMaxConvertedSoundBytes || bufferBytes > uint64_t(INT_MAX))
        return Refuse(why, "it would take " + std::to_string(bufferBytes >> 20) + " MiB, more than a sound may");

    std::vector<uint8_t> converted(size_t(bufferBytes) + 1);
    if (sourceBytes > 0) std::memcpy(converted.data(), wav.bytes, sourceBytes);
    size_t resultBytes = sourceBytes;
    if (built > 0) {
        cvt.buf = converted.data();
        cvt.len = int(sourceBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return Refuse(why, SDL_GetError());
        if (cvt.len_cvt < 0 || uint64_t(cvt.len_cvt) > bufferBytes) return Refuse(why, "the conversion overran");
        resultBytes = size_t(cvt.len_cvt);
    }
    samples.resize(resultBytes / sizeof(int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(int16_t));
    return true;
}

}  // namespace

bool DecodeSoundEntry(const uint8_t* bytes, size_t size, const SoundFormat& target, std::vector<int16_t>& samples,
                      std::string& why) {
    samples.clear();
    why.clear();
    bool ok = false;
    try {
        ok = Decode(bytes, size, target, samples, why);
    } catch (const std::bad_alloc&) {
        why = "not enough memory to decode it";
        ok = false;
    }
    if (!ok) samples.clear();
    return ok;
}

}  // namespace LunaInternal
