// Decoding a picture (a PNG entry of the image archive, or the window icon) into
// an ARGB8888 surface, with its size read from the PNG header and checked before
// anything is decoded: a picture no bigger than 2048 x 2048, which every picture of
// the game is far inside, so a hostile entry cannot take gigabytes.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace LunaInternal {

constexpr uint32_t kMaxPictureSide = 2048;

// The width and height in a PNG's header; false when the bytes do not begin as a
// PNG does (signature, then the 13-byte IHDR chunk).
bool PngDeclaredSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height);

// The PNG bytes as a new ARGB8888 surface (the caller frees it), or null with the
// reason in why: not a PNG, a size of 0 or beyond the limit on either side, or
// data that does not decode.
SDL_Surface* DecodePicture(const uint8_t* bytes, size_t size, std::string& why);

}  // namespace LunaInternal
