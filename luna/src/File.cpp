// Whole-file writes through a temporary file and a rename, and existence checks.
#include "luna/File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "luna/Path.h"

namespace {

// A file or folder that carries no write permission at all counts as read-only,
// also for a user whom the system would let write anyway.
bool MarkedReadOnly(const char* native) {
    struct stat info;
    if (stat(native, &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(native, W_OK) != 0;
}

// The folder part of a native path ("." for a bare file name).
void FolderOf(const char* native, char* out, size_t size) {
    std::snprintf(out, size, "%s", native);
    char* slash = std::strrchr(out, '/');
    if (!slash) std::snprintf(out, size, ".");
    else if (slash == out) slash[1] = '\0';
    else *slash = '\0';
}

}  // namespace

namespace LunaFile {

bool Exists(const char* path) {
    char native[1024];
    struct stat info;
    return LunaPath::ToNative(path, native, sizeof native) && lstat(native, &info) == 0;
}

bool WriteWhole(const char* path, const void* bytes, size_t size) {
    char target[1024];
    char temporary[1100];
    if (!LunaPath::ToNative(path, target, sizeof target)) return false;
    const int n = std::snprintf(temporary, sizeof temporary, "%s.tmp%ld", target, static_cast<long>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof temporary) return false;

    // A read-only file is not replaced, and a read-only folder gets no new file:
    // the rename would otherwise go past what a plain open for writing allows.
    char folder[1024];
    FolderOf(target, folder, sizeof folder);
    if (MarkedReadOnly(target) || MarkedReadOnly(folder)) return false;

    FILE* file = std::fopen(temporary, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    ok = (std::fflush(file) == 0) && ok;
    ok = (fsync(fileno(file)) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok) ok = std::rename(temporary, target) == 0;
    if (!ok) std::remove(temporary);
    return ok;
}

}  // namespace LunaFile
