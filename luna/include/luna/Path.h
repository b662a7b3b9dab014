// File paths as the game writes them (".\data\options.vsx") opened on this system:
// every file the game or the game library opens goes through here.
#pragma once
#include <cstddef>
#include <cstdio>

namespace LunaPath {
// Copies path into out (size bytes, always terminated) with every '\' turned into '/'.
// Returns false when it did not fit.
bool ToNative(const char* path, char* out, size_t size);
// fopen on the native form of path; null when it cannot be opened.
FILE* Open(const char* path, const char* mode);
}  // namespace LunaPath
