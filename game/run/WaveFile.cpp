// Reading wave files: the row count and the rows, each value through the 32-bit
// field reader for integers or "%f" for positions, each checked before the loader
// may use it.
#include "game/run/WaveFile.h"

#include <cctype>
#include <cmath>

#include "shell/DataFile.h"
#include "game/enemies/EnemyKinds.h"

namespace {

// The comma that ends a value; anything else is put back and the row is broken.
bool TakeComma(FILE* file)
{
    const int c = std::fgetc(file);
    if (c == ',') return true;
    if (c != EOF) std::ungetc(c, file);
    return false;
}

// What the format's "\n" does: every white-space character up to the next value.
void SkipSpace(FILE* file)
{
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    if (c != EOF) std::ungetc(c, file);
}

bool ReadFloat(FILE* file, float* value)
{
    return std::fscanf(file, "%f", value) == 1;
}

}  // namespace

bool ReadWaveCount(FILE* file, int32_t* count)
{
    int32_t value = 0;
    if (ReadLongField(file, "%ld,\n", &value) != 1) return false;
    *count = value;
    return true;
}

int ReadWaveRow(FILE* file, WaveRow* row)
{
    // "%ld,%ld,%f,%f,": the first three values need their comma for the next to
    // be read; the last one's comma is taken when it is there.
    if (ReadLongField(file, "%ld", &row->kind) != 1 || !TakeComma(file)) return WaveRowStatus::NotParsed;
    if (ReadLongField(file, "%ld", &row->appearDelay) != 1 || !TakeComma(file)) return WaveRowStatus::NotParsed;
    if (!ReadFloat(file, &row->x) || !TakeComma(file)) return WaveRowStatus::NotParsed;
    if (!ReadFloat(file, &row->y)) return WaveRowStatus::NotParsed;
    TakeComma(file);
    SkipSpace(file);

    if (FindEnemyKind(row->kind) == nullptr) return WaveRowStatus::UnknownKind;
    // "%f" takes "nan" and "inf" too, and a value past the float range comes back
    // as infinite: such an enemy could never be clamped, coupled or hurt.
    if (!std::isfinite(row->x) || !std::isfinite(row->y)) return WaveRowStatus::NotFinite;
    return WaveRowStatus::Ok;
}
