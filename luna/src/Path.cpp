// Game paths (".\data\options.vsx") turned into native ones and opened. Only a
// regular file opens: a folder, FIFO, device or socket counts as missing, and the
// open never waits on one.
#include "luna/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "luna/LunaTest.h"

namespace {

// The one file a test serves from memory (see LunaTest::ServeFileFromMemory).
struct ServedFile {
    bool on = false;
    std::string native;
    std::vector<char> bytes;
};
ServedFile served;

// open(2) flags for an fopen mode ("r", "rb", "w+", "a", "wbx", ...); false for a
// mode fopen would refuse.
bool OpenFlags(const char* mode, int& flags) {
    switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return false;
    }
    for (const char* m = mode + 1; *m != '\0'; ++m) {
        if (*m == '+') flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
        else if (*m == 'x') flags |= O_EXCL;
    }
    return true;
}

FILE* OpenServed(const char* mode) {
    if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr) return nullptr;
    static char none[1];   // an empty file still needs a buffer to point at
    return fmemopen(served.bytes.empty() ? none : served.bytes.data(), served.bytes.size(), "r");
}

}  // namespace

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
    int flags = 0;
    if (mode == nullptr || !ToNative(path, native, sizeof native) || !OpenFlags(mode, flags)) return nullptr;
    if (served.on && served.native == native) return OpenServed(mode);

    // Looked at before the open, so that a FIFO or a device is never opened at
    // all; looked at again on what was opened, in case the name changed between.
    struct stat info;
    if (stat(native, &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
    int fd = open(native, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace LunaPath

namespace LunaTest {

void ServeFileFromMemory(const char* path, const void* bytes, size_t size) {
    char native[4096];
    served.on = path != nullptr && LunaPath::ToNative(path, native, sizeof native);
    served.native = served.on ? native : "";
    const char* begin = static_cast<const char*>(bytes);
    if (served.on && bytes != nullptr) served.bytes.assign(begin, begin + size);
    else served.bytes.clear();
}

}  // namespace LunaTest
