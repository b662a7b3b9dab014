// Reading and writing the game's small text files.
#include "shell/DataFile.h"

#include <cstdio>
#include <cstring>

#include "luna/File.h"

// Fields are parsed into a long and then narrowed, while whole-file writes are passed on to
// LunaFile.
int ReadLongField(FILE* file, const char* format, int32_t* field)
{
    long value = 0;
    const int result = std::fscanf(file, format, &value);
    if (result == 1) {
        // Where long has 64 bits, 3000000000 is stored as 2147483647 instead of wrapping.
        if (value > INT32_MAX) value = INT32_MAX;
        if (value < INT32_MIN) value = INT32_MIN;
        *field = static_cast<int32_t>(value);
    }
    return result;
}

bool WriteDataFile(const char* path, const char* bytes, size_t size)
{
    return LunaFile::WriteWhole(path, bytes, size);
}
