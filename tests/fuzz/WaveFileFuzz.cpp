// libFuzzer target for the wave-file parser: any bytes as a wave file, read as the
// loader reads it. The reading must always end (at most one read per row slot,
// none after a row that does not parse), and a row it calls usable must have a
// known kind and a finite position within reach of the field.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/enemies/EnemyKinds.h"
#include "game/run/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen takes no empty buffer; an empty file holds no count anyway.
    if (size == 0) return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file == nullptr) return 0;
    int32_t count = 0;
    if (ReadWaveCount(file, &count)) {
        for (int32_t i = 0; i < count && i < 300; ++i) {
            WaveRow row{};
            const int status = ReadWaveRow(file, &row);
            if (status == WaveRowStatus::NotParsed) break;
            if (status == WaveRowStatus::Ok) {
                if (FindEnemyKind(row.kind) == nullptr) __builtin_trap();
                if (!std::isfinite(row.x) || !std::isfinite(row.y)) __builtin_trap();
                if (std::fabs(row.x) > kFarthestPlace || std::fabs(row.y) > kFarthestPlace) __builtin_trap();
            } else if (status != WaveRowStatus::UnknownKind && status != WaveRowStatus::NotFinite &&
                       status != WaveRowStatus::TooFar) {
                __builtin_trap();
            }
        }
    }
    std::fclose(file);
    return 0;
}
