// Whole-file writes through a temporary file and a rename, new files that never
// replace or follow anything, the line on standard error that names a file that
// could not be written, the clean-up of temporary files a killed writer left, and
// existence checks.
#include "luna/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "luna/Path.h"

namespace {

// Every writer of a file uses the same temporary name beside it: a writer killed
// half-way leaves at most that one file, which the next write of the same file
// takes over and the next start removes. Writers take turns by a lock on it.
constexpr char kTemporarySuffix[] = ".tmp";
// How long a writer waits for another one holding the temporary file (a second
// copy of the game saving the same file), in steps of a millisecond.
constexpr int kLockTries = 1000;

// Why the write under way failed, for the line that names the file.
thread_local char failure[160];

bool Fail(const char* why) {
    std::snprintf(failure, sizeof failure, "%s", why);
    return false;
}

// strerror_r comes in two kinds; either gives the text.
[[maybe_unused]] const char* ErrorText(int, const char* buffer) { return buffer; }
[[maybe_unused]] const char* ErrorText(const char* text, const char*) { return text; }

// The failure of the system call just made, by errno.
bool FailBySystem() {
    const int error = errno;
    char buffer[128] = "";
    return Fail(error != 0 ? ErrorText(strerror_r(error, buffer, sizeof buffer), buffer) : "unknown error");
}

// The descriptor of a temporary file that could not be had, with the reason kept.
int NoFile() {
    FailBySystem();
    return -1;
}

// Files whose last write failed and was reported: each is named on standard error
// once, and again only after a write to it has succeeded in between.
std::mutex reportedLock;
std::set<std::string>& Reported() {
    static std::set<std::string>* files = new std::set<std::string>;
    return *files;
}

bool Report(const char* target, bool ok) {
    std::lock_guard<std::mutex> hold(reportedLock);
    if (ok) {
        Reported().erase(target);
        return true;
    }
    if (Reported().insert(target).second) {
        // Named as it lies in the program folder, the game's current folder.
        const char* shown = std::strncmp(target, "./", 2) == 0 ? target + 2 : target;
        std::fprintf(stderr, "luna: %s was not saved: %s\n", shown, failure);
        std::fflush(stderr);
    }
    return false;
}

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

// Both writers leave a read-only folder alone, as a plain open for writing would:
// it gets no new file and no file in it is replaced.
bool FolderReadOnly(const char* target) {
    char folder[1024];
    FolderOf(target, folder, sizeof folder);
    return MarkedReadOnly(folder);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void SleepOneMillisecond() {
    const timespec step{0, 1000000};
    nanosleep(&step, nullptr);
}

// Opens the temporary file at `temporary` and holds its lock: a regular file
// only, never through a link, never waiting on a FIFO. The file is taken over
// whatever it holds; a link, another kind of file or a file that cannot be
// written that has the name is removed first (no writer makes one). While the lock is held nobody else renames or
// removes the file, so the name still leads to the open file. -1 on failure.
int TakeTemporary(const char* temporary) {
    for (int tries = 0; tries < kLockTries; ++tries) {
        int fd = open(temporary, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        // A link, a FIFO or socket, or a file left without write permission.
        if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EACCES)) {
            if (unlink(temporary) != 0) return NoFile();
            continue;
        }
        if (fd < 0) return NoFile();
        struct stat opened;
        if (fstat(fd, &opened) != 0) {
            FailBySystem();
            close(fd);
            return -1;
        }
        if (!S_ISREG(opened.st_mode)) {
            close(fd);
            if (unlink(temporary) != 0) return NoFile();
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK) {
                errno = error;
                return NoFile();
            }
            SleepOneMillisecond();
            continue;
        }
        // The writer before us may have renamed the file we opened into place
        // while we waited: then ours is not the temporary file any more.
        struct stat named;
        if (lstat(temporary, &named) == 0 && SameFile(named, opened)) {
            // A second name for the file (a hard link) would have its other file
            // cut short: such a file is given up and a fresh one made.
            if (opened.st_nlink != 1) {
                unlink(temporary);
                close(fd);
                continue;
            }
            if (ftruncate(fd, 0) == 0 && fcntl(fd, F_SETFL, 0) == 0) return fd;
            FailBySystem();
            close(fd);
            return -1;
        }
        close(fd);
    }
    Fail("another writer kept its temporary file");
    return -1;
}

bool WriteAll(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FailBySystem();
        if (n == 0) return Fail("the disk took nothing");
        at += n;
        size -= size_t(n);
    }
    return true;
}

// The temporary file's name for a native target path; false when it does not fit.
bool TemporaryName(const char* target, char* out, size_t size) {
    int n = std::snprintf(out, size, "%s%s", target, kTemporarySuffix);
    return n > 0 && size_t(n) < size;
}

// Writes the bytes into the temporary file of target and hands the file, written
// and on the disk, to publish(temporary, target). Whatever fails, the temporary
// file is gone afterwards.
template <typename Publish>
bool WriteThroughTemporary(const char* target, const void* bytes, size_t size, Publish publish) {
    char temporary[1100];
    if (!TemporaryName(target, temporary, sizeof temporary)) return Fail("the path is too long");
    int fd = TakeTemporary(temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, size);
    ok = ok && (fsync(fd) == 0 || FailBySystem());
    // The lock is held until the file has its name, so no other writer can take
    // the temporary file over half-way; it goes with the descriptor. What close
    // could still report, fsync has reported already.
    ok = ok && publish(temporary, target);
    if (!ok) unlink(temporary);
    close(fd);
    return ok;
}

bool Replace(const char* temporary, const char* target) {
    return rename(temporary, target) == 0 || FailBySystem();
}

// Moves the temporary file to target only while nothing at all has that name (a
// link, even a broken one, included), so no link is ever followed and nothing
// replaced. Where the file system has no such rename, a hard link does the same.
bool PublishNew(const char* temporary, const char* target) {
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return Fail("the name is taken");
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return FailBySystem();
    if (link(temporary, target) != 0) return errno == EEXIST ? Fail("the name is taken") : FailBySystem();
    unlink(temporary);
    return true;
}

// "name.tmp", or "name.tmp<digits>" as earlier versions named theirs per process.
bool LooksTemporary(const char* name) {
    const char* at = std::strstr(name, kTemporarySuffix);
    if (at == nullptr || at == name) return false;
    for (;;) {
        const char* digits = at + sizeof kTemporarySuffix - 1;
        while (*digits >= '0' && *digits <= '9') ++digits;
        if (*digits == '\0') return true;
        at = std::strstr(at + 1, kTemporarySuffix);
        if (at == nullptr) return false;
    }
}

// Removes one leftover unless a writer holds it now.
void RemoveIfUnheld(const char* path) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path, &named) == 0 && SameFile(named, opened)) {
        unlink(path);
    }
    close(fd);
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
    if (!LunaPath::ToNative(path, target, sizeof target)) return Report(path, Fail("the path is too long"));
    // A read-only file is not replaced: the rename would otherwise go past what a
    // plain open for writing allows.
    if (MarkedReadOnly(target)) return Report(target, Fail("the file is read-only"));
    if (FolderReadOnly(target)) return Report(target, Fail("the folder is read-only"));
    return Report(target, WriteThroughTemporary(target, bytes, size, Replace));
}

bool WriteNew(const char* path, const void* bytes, size_t size) {
    char target[1024];
    if (!LunaPath::ToNative(path, target, sizeof target)) return Report(path, Fail("the path is too long"));
    if (FolderReadOnly(target)) return Report(target, Fail("the folder is read-only"));
    return Report(target, WriteThroughTemporary(target, bytes, size, PublishNew));
}

void RemoveLeftovers(const char* folder) {
    char native[1024];
    if (!LunaPath::ToNative(folder, native, sizeof native)) return;
    DIR* dir = opendir(native);
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        if (!LooksTemporary(entry->d_name)) continue;
        char path[1300];
        int n = std::snprintf(path, sizeof path, "%s/%s", native, entry->d_name);
        if (n > 0 && size_t(n) < sizeof path) RemoveIfUnheld(path);
    }
    closedir(dir);
}

}  // namespace LunaFile
