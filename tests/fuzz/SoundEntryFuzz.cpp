// libFuzzer target for sound entries: any bytes as a WAV entry, decoded for one of
// a few mixer formats (chosen by the first byte). An entry is refused or decoded
// within the bounds, into whole frames of the target format, and never ends the
// program.
#include <cstdint>
#include <string>
#include <vector>

#include "SoundEntry.h"

namespace {

const LunaInternal::SoundFormat kTargets[] = {
    {AUDIO_S16SYS, 2, 44100},  // the mixer's device format, and the one without a device
    {AUDIO_S16SYS, 2, 48000},
    {AUDIO_S16SYS, 1, 22050},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const LunaInternal::SoundFormat& target = kTargets[data[0] % 3];
    std::vector<int16_t> samples;
    std::string why;
    const bool ok = LunaInternal::DecodeSoundEntry(data + 1, size - 1, target, samples, why);
    if (!ok && (!samples.empty() || why.empty())) __builtin_trap();
    if (ok && samples.size() % target.channels != 0) __builtin_trap();
    if (samples.size() * sizeof(int16_t) > LunaInternal::kMaxConvertedSoundBytes) __builtin_trap();
    return 0;
}
