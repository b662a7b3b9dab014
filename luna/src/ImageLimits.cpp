// Pictures: the PNG header's size is checked first, then SDL_image decodes the PNG
// (and nothing else: the archive's pictures are PNG files) and the result is
// converted to ARGB8888.
#include "ImageLimits.h"

#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace LunaInternal {

namespace {

// PNG stores its integers with the most significant byte first. Each byte is widened to uint32_t
// before the shift, so a first byte of 0x80 or more cannot run into the sign bit of an int.
uint32_t GetU32BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool PngDeclaredSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, chunk length, "IHDR", width, height.
    if (bytes == nullptr || size < 24 || std::memcmp(bytes, kSignature, 8) != 0) return false;
    if (GetU32BigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    // The two outputs are written only once both checks have passed; on false the caller's values
    // stay as they were.
    width = GetU32BigEndian(bytes + 16);
    height = GetU32BigEndian(bytes + 20);
    return true;
}

SDL_Surface* DecodePicture(const uint8_t* bytes, size_t size, std::string& why) {
    uint32_t width = 0, height = 0;
    // SDL_RWFromConstMem takes the length as an int, so a larger size has to be turned away before
    // the cast below.
    if (!PngDeclaredSize(bytes, size, width, height) || size > size_t(INT_MAX)) {
        why = "not a PNG picture";
        return nullptr;
    }
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        why = std::to_string(width) + " x " + std::to_string(height) + " is outside what a picture may be (" +
              std::to_string(kMaxPictureSide) + " on either side at most)";
        return nullptr;
    }
    // The stream reads straight from bytes without copying them, so they must stay valid until
    // decoding ends. The 1 passed to IMG_LoadTyped_RW makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* decoded = rw != nullptr ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (decoded == nullptr) {
        why = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* picture = nullptr;
    if (uint32_t(decoded->w) == width && uint32_t(decoded->h) == height) {
        picture = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (picture == nullptr) why = SDL_GetError();
    } else {
        why = "the decoded size differs from the header's";
    }
    // The conversion makes a separate surface, so the decoded one is freed whether or not there is
    // a picture to return.
    SDL_FreeSurface(decoded);
    return picture;
}

}  // namespace LunaInternal
