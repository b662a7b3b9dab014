// libFuzzer target for picture entries: any bytes as a PNG entry, decoded as the
// texture loader does. An odd first byte mends every chunk's CRC first, so that
// the search gets past the decoder's checksums to the header and the data. A
// picture is refused or decoded at the size its header declares, within the limit.
#include <cstdint>
#include <string>
#include <vector>

#include "ImageLimits.h"
#include "luna/Pack.h"

namespace {

uint32_t GetU32BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Each chunk's CRC-32 over its type and data, as far as the chunks lie in the bytes.
void MendChunkCrcs(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint64_t length = GetU32BigEndian(png.data() + at);
        if (at + 12 + length > png.size()) return;
        const uint32_t crc = LunaPack::Crc32(png.data() + at + 4, size_t(length) + 4);
        uint8_t* out = png.data() + at + 8 + length;
        for (int k = 0; k < 4; ++k) out[k] = uint8_t(crc >> (24 - 8 * k));
        at += 12 + size_t(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> png(data + 1, data + size);
    if ((data[0] & 1) != 0) MendChunkCrcs(png);
    std::string why;
    SDL_Surface* picture = LunaInternal::DecodePicture(png.data(), png.size(), why);
    if (picture == nullptr) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    uint32_t width = 0, height = 0;
    if (!LunaInternal::PngDeclaredSize(png.data(), png.size(), width, height)) __builtin_trap();
    if (uint32_t(picture->w) != width || uint32_t(picture->h) != height) __builtin_trap();
    if (width > LunaInternal::kMaxPictureSide || height > LunaInternal::kMaxPictureSide) __builtin_trap();
    if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) __builtin_trap();
    SDL_FreeSurface(picture);
    return 0;
}
