// The small data files (options, key, music and time files): reading 32-bit
// fields with the files' printf-style formats, and writing a file whole so that
// a failed write never leaves a half-written file behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// fscanf of one "%ld"-style conversion (format holds exactly one, e.g. "%ld,")
// into *field, narrowed to 32 bits with saturation. Returns fscanf's result; the
// field is changed only when it is 1.
int ReadLongField(FILE* file, const char* format, int32_t* field);

// Writes size bytes to the game path (e.g. ".\data\key.vsx") through a temporary
// file beside it and a rename. On failure the old file is untouched, no temporary
// file is left, and false is returned. A read-only file (or a file in a read-only
// folder) is not written. A failed write is named once on standard error, with
// its reason, until a write to the file succeeds again.
bool WriteDataFile(const char* path, const char* bytes, size_t size);
