// The text of a wave file: a row count ("%ld,\n"), then one row per enemy
// ("%ld,%ld,%f,%f," and "\n": kind, appear delay in frames, x, y). White space
// between values and rows is free; every value is followed by a comma.
#pragma once
#include <cstdint>
#include <cstdio>

struct WaveRow {
    int32_t kind;         // EnemyKind
    int32_t appearDelay;  // frames
    float x, y;           // pixels
    // For a kind that is no EnemyKind: the kind as the file writes it (a value
    // past 32 bits included), for the messages; cut short with "..." when long.
    char kindText[24];
};

namespace WaveRowStatus {
constexpr int Ok = 0;
constexpr int NotParsed = 1;    // the row is missing or broken: the wave's rows end here
constexpr int UnknownKind = 2;  // parsed, but its kind is no EnemyKind: the slot stays empty
constexpr int NotFinite = 3;    // parsed, but x or y is "nan" or "inf": the slot stays empty
constexpr int TooFar = 4;       // parsed, but x or y lies beyond kFarthestPlace: the slot stays empty
}  // namespace WaveRowStatus

// The farthest a row may stand from the screen's corner on either axis, in pixels.
// Enemies are held inside the walls from their first frame, but a boss's children
// are laid out around the row's own place and pulled towards it: from much farther
// off, the squares of their distances would overflow and their places turn into
// "not a number", which nothing could ever bring back inside.
constexpr float kFarthestPlace = 100000.0f;

// Reads the row count. False when the file holds none (empty, not a number, or a
// read error).
bool ReadWaveCount(FILE* file, int32_t* count);

// Reads one row and the white space after it into *row and says what it is
// (WaveRowStatus). After NotParsed the stream is left where the row broke and
// *row holds nothing of use.
int ReadWaveRow(FILE* file, WaveRow* row);
