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
};

namespace WaveRowStatus {
constexpr int Ok = 0;
constexpr int NotParsed = 1;    // the row is missing or broken: the wave's rows end here
constexpr int UnknownKind = 2;  // parsed, but its kind is no EnemyKind: the slot stays empty
constexpr int NotFinite = 3;    // parsed, but x or y is "nan" or "inf": the slot stays empty
}  // namespace WaveRowStatus

// Reads the row count. False when the file holds none (empty, not a number, or a
// read error).
bool ReadWaveCount(FILE* file, int32_t* count);

// Reads one row and the white space after it into *row and says what it is
// (WaveRowStatus). After NotParsed the stream is left where the row broke and
// *row holds nothing of use.
int ReadWaveRow(FILE* file, WaveRow* row);
