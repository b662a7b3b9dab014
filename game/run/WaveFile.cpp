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

// The characters from `start` up to the stream's place now, read again into text
// (cut short with "..." when they do not fit); the stream is left where it was.
// False when the stream cannot say or go back to where it is.
bool ReadBack(FILE* file, long start, char* text, size_t size)
{
    const long end = std::ftell(file);
    if (start < 0 || end < start || std::fseek(file, start, SEEK_SET) != 0) return false;
    const size_t length = static_cast<size_t>(end - start);
    const size_t kept = length < size ? length : size - 1;
    const size_t got = std::fread(text, 1, kept, file);
    text[got] = '\0';
    if (kept < length && size > 4) std::snprintf(text + size - 4, 4, "...");
    return std::fseek(file, end, SEEK_SET) == 0 && got == kept;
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
    row->kindText[0] = '\0';
    SkipSpace(file);
    const long kindStart = std::ftell(file);
    if (ReadLongField(file, "%ld", &row->kind) != 1) return WaveRowStatus::NotParsed;
    const bool known = FindEnemyKind(row->kind) != nullptr;
    if (!known && !ReadBack(file, kindStart, row->kindText, sizeof row->kindText))
        std::snprintf(row->kindText, sizeof row->kindText, "%ld", static_cast<long>(row->kind));
    if (!TakeComma(file)) return WaveRowStatus::NotParsed;
    if (ReadLongField(file, "%ld", &row->appearDelay) != 1 || !TakeComma(file)) return WaveRowStatus::NotParsed;
    if (!ReadFloat(file, &row->x) || !TakeComma(file)) return WaveRowStatus::NotParsed;
    if (!ReadFloat(file, &row->y)) return WaveRowStatus::NotParsed;
    TakeComma(file);
    SkipSpace(file);

    if (!known) return WaveRowStatus::UnknownKind;
    // "%f" takes "nan" and "inf" too, and a value past the float range comes back
    // as infinite: such an enemy could never be clamped, coupled or hurt.
    if (!std::isfinite(row->x) || !std::isfinite(row->y)) return WaveRowStatus::NotFinite;
    if (std::fabs(row->x) > kFarthestPlace || std::fabs(row->y) > kFarthestPlace) return WaveRowStatus::TooFar;
    return WaveRowStatus::Ok;
}
