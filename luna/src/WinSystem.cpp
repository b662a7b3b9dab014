// The window-system calls of start-up that are not about the window: the program's
// own path and folder, the single-instance lock, the window icon, shared
// libraries opened by name, and message boxes, each shown by a process of its own.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImageLimits.h"
#include "Internal.h"
#include "luna/Path.h"

struct LunaHandleObject {
    int fd;
    bool held;
};

struct LunaIconObject {
    SDL_Surface* surface;
};

struct LunaInstanceObject {
    int unused;
};

namespace {

constexpr int kIconResource = 101;
constexpr size_t kMaxLockName = 180;   // escaped characters kept before the name's hash

LunaInstanceObject instance{0};
std::vector<LunaIconObject*> icons;

// Bytes other than letters, digits, '.', '_' and '-' become %XX.
std::string Escape(const char* name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = name; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.empty() || out[0] == '.') out.insert(0, "%");
    return out;
}

// A file name stays within the file system's limit: a long name keeps its start and
// a hash of the whole, so different long names still get different locks.
std::string LockFileName(const char* name) {
    std::string escaped = Escape(name);
    if (escaped.size() > kMaxLockName) {
        uint64_t hash = 1469598103934665603ull;
        for (const char* p = name; *p != '\0'; ++p) hash = (hash ^ uint8_t(*p)) * 1099511628211ull;
        char tail[24];
        std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
        escaped = escaped.substr(0, kMaxLockName) + tail;
    }
    return "vespra-" + escaped + ".lock";
}

// $XDG_RUNTIME_DIR, else a folder of this user's own under /tmp (made 0700, and
// refused when someone else owns it or it is not a real folder).
bool LockFolder(std::string& folder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        folder = runtime;
        return true;
    }
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/vespra-%u", unsigned(getuid()));
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return false;
    if (lstat(path, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    folder = path;
    return true;
}

// A message box is shown by this same program started again with these
// variables: the pid of the program that asks, then the kind, caption and text.
constexpr const char* kBoxVariable = "LUNA_MESSAGE_BOX";
constexpr const char* kBoxKindVariable = "LUNA_MESSAGE_BOX_KIND";
constexpr const char* kBoxCaptionVariable = "LUNA_MESSAGE_BOX_CAPTION";
constexpr const char* kBoxTextVariable = "LUNA_MESSAGE_BOX_TEXT";

bool IsBoxVariable(const char* entry) {
    return std::strncmp(entry, kBoxVariable, std::strlen(kBoxVariable)) == 0;
}

// Ends the box process's whole group: SDL may show the box from a copy of it.
void EndBoxGroup(int) {
    kill(0, SIGKILL);
}

// The box process's side. It ends, with every process it made, when the program
// that asked for it ends, also when that one is killed; if that one has already
// ended, no box is shown. Exit code 0 once the box was shown and dismissed, 1 when
// no box could be shown.
[[noreturn]] void ShowBoxAndEnd(const char* asker) {
    setpgid(0, 0);
    struct sigaction ending{};
    ending.sa_handler = EndBoxGroup;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGTERM, &ending, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    char* end = nullptr;
    long pid = std::strtol(asker, &end, 10);
    if (end == asker || *end != '\0' || pid <= 1 || getppid() != pid_t(pid)) _exit(1);
    const char* kind = std::getenv(kBoxKindVariable);
    const char* caption = std::getenv(kBoxCaptionVariable);
    const char* text = std::getenv(kBoxTextVariable);
    Uint32 flags = kind != nullptr && std::strcmp(kind, "error") == 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    int shown = SDL_ShowSimpleMessageBox(flags, caption != nullptr ? caption : "", text != nullptr ? text : "", nullptr);
    // Nothing to tidy: the process ends here with whatever SDL opened.
    _exit(shown == 0 ? 0 : 1);
}

// Runs before main in every program built on the library; only a box process
// has the variable.
struct BoxMode {
    BoxMode() {
        const char* asker = std::getenv(kBoxVariable);
        if (asker != nullptr) ShowBoxAndEnd(asker);
    }
} boxMode;

}  // namespace

namespace LunaInternal {

bool ShowBoxInOwnProcess(bool error, const char* caption, const char* text) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    // Everything the new process gets is made before it starts; it inherits no
    // descriptor but the standard three (the single-instance lock stays here).
    std::string asker = std::string(kBoxVariable) + "=" + std::to_string(getpid());
    std::string kind = std::string(kBoxKindVariable) + "=" + (error ? "error" : "information");
    std::string shownCaption = std::string(kBoxCaptionVariable) + "=" + caption;
    std::string shownText = std::string(kBoxTextVariable) + "=" + text;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!IsBoxVariable(*e)) env.push_back(*e);
    for (std::string* v : {&asker, &kind, &shownCaption, &shownText}) env.push_back(&(*v)[0]);
    env.push_back(nullptr);
    char* argv[] = {self, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    int spawned = posix_spawn(&child, self, &actions, &attributes, argv, env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    // Modal: the caller waits until the box is dismissed.
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) return true;   // reaped elsewhere: whether it was shown is unknown
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SDL_Surface* IconSurface(HICON icon) {
    for (LunaIconObject* i : icons)
        if (i == icon) return i->surface;
    return nullptr;
}

void ReleaseIcons() {
    for (LunaIconObject* i : icons) {
        if (i->surface != nullptr) SDL_FreeSurface(i->surface);
        delete i;
    }
    icons.clear();
}

}  // namespace LunaInternal

namespace Win {

int GetModuleFileName(char* path, int size) {
    if (path == nullptr || size <= 0) return 0;
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0 || n >= size) {
        path[0] = '\0';
        return 0;
    }
    std::memcpy(path, buffer.data(), size_t(n));
    path[n] = '\0';
    return int(n);
}

bool SetCurrentDirectory(const char* path) {
    char native[4096];
    return LunaPath::ToNative(path, native, sizeof native) && chdir(native) == 0;
}

int GetCurrentDirectory(char* path, int size) {
    if (path == nullptr || size <= 0 || getcwd(path, static_cast<size_t>(size)) == nullptr) return 0;
    return static_cast<int>(std::strlen(path));
}

HANDLE CreateMutex(const char* name) {
    std::string folder;
    if (name == nullptr || !LockFolder(folder)) return nullptr;
    std::string file = folder + "/" + LockFileName(name);
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    return new LunaHandleObject{fd, false};
}

uint32_t WaitForSingleObject(HANDLE handle, uint32_t) {
    if (handle == nullptr) return WAIT_FAILED;
    if (handle->held) return WAIT_OBJECT_0;
    if (flock(handle->fd, LOCK_EX | LOCK_NB) == 0) {
        handle->held = true;
        return WAIT_OBJECT_0;
    }
    return errno == EWOULDBLOCK ? WAIT_TIMEOUT : WAIT_FAILED;
}

// Closing the file gives the lock up; the file itself stays for the next holder.
void CloseHandle(HANDLE handle) {
    if (handle == nullptr) return;
    close(handle->fd);
    delete handle;
}

HINSTANCE GetModuleHandle(const char*) {
    return &instance;
}

namespace {

// A whole small file; false when it cannot be read or is larger than any icon.
bool ReadIconFile(const char* path, std::vector<uint8_t>& bytes) {
    constexpr long kMaxIconBytes = 1 << 20;
    FILE* file = LunaPath::Open(path, "rb");
    if (file == nullptr) return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    bool ok = size >= 0 && size <= kMaxIconBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// A path the loader would open that is there but no regular file (a FIFO would
// hold the open for good) counts as missing.
bool OpensAsLibrary(const char* path) {
    struct stat info;
    return stat(path, &info) != 0 || S_ISREG(info.st_mode);
}

}  // namespace

HICON LoadIcon(HINSTANCE, int resourceId) {
    if (resourceId != kIconResource) return nullptr;
    // Read as every file of the program folder is: anything but a regular file
    // (a FIFO, say) counts as no icon, and so does a picture beyond the size limit.
    std::vector<uint8_t> bytes;
    if (!ReadIconFile("image\\icon.png", bytes)) return nullptr;
    std::string why;
    SDL_Surface* surface = LunaInternal::DecodePicture(bytes.data(), bytes.size(), why);
    if (surface == nullptr) return nullptr;
    auto* icon = new LunaIconObject{surface};
    icons.push_back(icon);
    return icon;
}

// A bare file name is looked for in the current folder (the program's) first, as
// the window system looks in the program's folder before anywhere else.
HMODULE LoadLibrary(const char* path) {
    char native[4096];
    if (path == nullptr || !LunaPath::ToNative(path, native, sizeof native)) return nullptr;
    void* module = nullptr;
    if (std::strchr(native, '/') == nullptr) {
        std::string local = std::string("./") + native;
        if (OpensAsLibrary(local.c_str())) module = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // A bare name is then looked for in the system's folders only.
    const bool bare = std::strchr(native, '/') == nullptr;
    if (module == nullptr && (bare || OpensAsLibrary(native))) module = dlopen(native, RTLD_NOW | RTLD_LOCAL);
    return static_cast<HMODULE>(module);
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return dlsym(static_cast<void*>(module), name);
}

void FreeLibrary(HMODULE module) {
    if (module != nullptr) dlclose(static_cast<void*>(module));
}

}  // namespace Win
