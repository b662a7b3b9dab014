// libFuzzer target for the options file: any bytes as ".\data\options.vsx", read
// by LoadOptions, then the application name built from whatever it read, whole and
// into buffers of every small size. A field keeps its value unless it was read; a
// name is always terminated and always a prefix of the whole name.
#include <cstdint>
#include <cstring>

#include "luna/LunaTest.h"
#include "shell/Shell.h"

namespace {

constexpr char kOptionsFile[] = ".\\data\\options.vsx";
constexpr int32_t kUnread = 0x5A5A5A5A;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LunaTest::ServeFileFromMemory(kOptionsFile, data, size);
    options = Options{kUnread, kUnread, kUnread, kUnread, kUnread};
    LoadOptions();

    char whole[256];
    BuildApplicationName(whole, sizeof whole);
    const size_t length = std::strlen(whole);
    if (std::strncmp(whole, "VESPRA", 6) != 0) __builtin_trap();
    const bool noted = std::strstr(whole, " F4[background off]") != nullptr;
    if (noted != (options.backgroundOff != 0)) __builtin_trap();
    for (size_t small = 1; small <= 48; ++small) {
        char cut[48];
        BuildApplicationName(cut, small);
        const size_t n = std::strlen(cut);
        if (n >= small || n > length || std::strncmp(cut, whole, n) != 0) __builtin_trap();
    }
    return 0;
}
