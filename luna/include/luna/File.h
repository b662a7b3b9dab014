// Files as the game names them (".\data\options.vsx"): whether one exists,
// writing one whole so that a failure never leaves a half-written file behind,
// writing a new one that replaces nothing, and clearing away what a killed writer
// left in a folder.
//
// A write that fails says so on standard error, in one line naming the file and
// the reason ("luna: data/time.vsx was not saved: No space left on device"): once
// for a file, and again only after a write to it has succeeded in between. Nothing
// else happens; the caller goes on.
#pragma once
#include <cstddef>

namespace LunaFile {

// True when anything (a file, a folder, a link) already has that path.
bool Exists(const char* path);

// Writes size bytes to path through the temporary file "<path>.tmp" beside it and
// a rename. On failure the old file is untouched, no temporary file is left, and
// false is returned. A file or folder without write permission is not written,
// also for a user whom the system would let write anyway. A writer killed on the
// way leaves at most that one temporary file, which the next write takes over.
bool WriteWhole(const char* path, const void* bytes, size_t size);

// Writes size bytes to path as a new file, through "<path>.tmp" in the same way:
// nothing is written when anything (a file, a folder, a link, even a broken one)
// already has the name, so no link is followed and nothing replaced. A folder
// without write permission gets no file, as with WriteWhole. A failed write (a
// full disk) leaves neither file. False when nothing was written.
bool WriteNew(const char* path, const void* bytes, size_t size);

// Removes from the folder every regular file named like a temporary file of the
// two writers above ("<name>.tmp", or "<name>.tmp<digits>" as earlier versions
// named them), unless a writer is using it right now. Called at start.
void RemoveLeftovers(const char* folder);

}  // namespace LunaFile
