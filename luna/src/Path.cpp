// Game paths (".\data\options.vsx") turned into native ones and opened.
#include "luna/Path.h"

#include <cstring>

namespace LunaPath {

bool ToNative(const char* path, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    if (path == nullptr) {
        out[0] = '\0';
        return false;
    }
    size_t n = 0;
    for (; path[n] != '\0'; ++n) {
        if (n + 1 >= size) {
            out[n] = '\0';
            return false;
        }
        out[n] = path[n] == '\\' ? '/' : path[n];
    }
    out[n] = '\0';
    return true;
}

FILE* Open(const char* path, const char* mode) {
    char native[4096];
    if (!ToNative(path, native, sizeof native)) return nullptr;
    return std::fopen(native, mode);
}

}  // namespace LunaPath
