// Reading and writing the game's small text files.
#include "game/DataFile.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "luna/Path.h"

// Hands back fscanf's own result, so a caller can tell a mismatch (0) from the end of the file
// (EOF); the field changes only on 1.
int ReadLongField(FILE* file, const char* format, int32_t* field)
{
    long value = 0;
    const int result = std::fscanf(file, format, &value);
    if (result == 1) {
        // Where long has 64 bits, 3000000000 becomes 2147483647 instead of wrapping to a negative
        // number.
        if (value > INT32_MAX) value = INT32_MAX;
        if (value < INT32_MIN) value = INT32_MIN;
        *field = static_cast<int32_t>(value);
    }
    return result;
}

bool WriteDataFile(const char* path, const char* bytes, size_t size)
{
    char target[1024];
    char temporary[1100];
    if (!LunaPath::ToNative(path, target, sizeof target)) return false;
    const int n = std::snprintf(temporary, sizeof temporary, "%s.tmp%ld", target, static_cast<long>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof temporary) return false;

    FILE* file = std::fopen(temporary, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    // Each call stands before ok, so the file is still closed after a failed write.
    ok = (std::fflush(file) == 0) && ok;
    ok = (fsync(fileno(file)) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    // Until this rename replaces it in one step, the old file stays whole.
    if (ok) ok = std::rename(temporary, target) == 0;
    if (!ok) std::remove(temporary);
    return ok;
}
