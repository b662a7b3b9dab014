// Files as the game names them (".\data\options.vsx"): whether one exists, and
// writing one whole so that a failure never leaves a half-written file behind.
#pragma once
#include <cstddef>

namespace LunaFile {

// True when anything (a file, a folder, a link) already has that path.
bool Exists(const char* path);

// Writes size bytes to path through a temporary file beside it and a rename. On
// failure the old file is untouched, no temporary file is left, and false is
// returned. A file or folder without write permission is not written, also for
// a user whom the system would let write anyway.
bool WriteWhole(const char* path, const void* bytes, size_t size);

}  // namespace LunaFile
