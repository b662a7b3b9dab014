// The window-system stand-ins: program path, current folder, the single-instance
// lock (against a second process), icons, shared libraries, the path helper, and
// message boxes on a real display.
#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "LunaTestSupport.h"
#include "luna/Path.h"

namespace {

using namespace LunaTestSupport;

// Runs the test body in its own folder and puts the current folder back after.
class InFolder {
public:
    explicit InFolder(const std::string& name) {
        char here[PATH_MAX];
        old_ = getcwd(here, sizeof here) != nullptr ? here : "/";
        // A new folder every time: one named by the pid alone may be left from an
        // earlier run that had the same pid, with its files in it.
        std::string pattern = testing::TempDir() + name + "_XXXXXX";
        std::vector<char> made(pattern.begin(), pattern.end());
        made.push_back('\0');
        EXPECT_NE(mkdtemp(made.data()), nullptr);
        folder_ = made.data();
        EXPECT_EQ(chdir(folder_.c_str()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(chdir(old_.c_str()), 0);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string old_, folder_;
};

// Gives the same path on every call within a process, so the test can set it as the runtime folder
// first and list it later.
std::string LockFolder() {
    std::string folder = testing::TempDir() + "luna_runtime_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder;
}

TEST(SingleInstanceLock, RefusesASecondHolderUntilTheFirstHasExited) {
    setenv("XDG_RUNTIME_DIR", LockFolder().c_str(), 1);
    // The slash cannot stand in a file name, and the folder check at the end looks for it as %2F.
    // The process ID tells this run's lock file from others.
    std::string name = "VESPRA F2/F3[2 frameskip] F4[background off] " + std::to_string(getpid());
    // ready carries the child's answer to the parent. Nothing is written to release: closing its
    // write end gives the child end-of-file, and that lets it exit.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Were the child to keep this end open, its own read below would never see end-of-file.
        close(release[1]);
        HANDLE lock = Win::CreateMutex(name.c_str());
        char took = Win::WaitForSingleObject(lock, 0) == WAIT_OBJECT_0 ? 'y' : 'n';
        (void)!write(ready[1], &took, 1);
        char dummy;
        (void)!read(release[0], &dummy, 1);   // hold until the parent lets go of the pipe
        // _exit skips the static destructors and test teardown copied from the parent. The lock is
        // not closed first, so the test covers a holder that simply ends.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies early makes the read below return 0 and not
    // hang.
    close(ready[1]);
    close(release[0]);
    char took = 0;
    ASSERT_EQ(read(ready[0], &took, 1), 1);
    EXPECT_EQ(took, 'y') << "the first copy takes the lock";

    HANDLE second = Win::CreateMutex(name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Win::WaitForSingleObject(second, 0), WAIT_TIMEOUT) << "a second copy is refused";
    HANDLE other = Win::CreateMutex((name + " other").c_str());
    EXPECT_EQ(Win::WaitForSingleObject(other, 0), WAIT_OBJECT_0) << "another name is another lock";
    Win::CloseHandle(other);

    close(release[1]);
    int status = 0;
    // Reaping the child first makes sure it is gone; otherwise the next check would race with its
    // exit. It also shows that a handle refused once can still take the lock later.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Win::WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "free once the holder is gone";
    Win::CloseHandle(second);
    close(ready[0]);
    EXPECT_EQ(Win::WaitForSingleObject(nullptr, 0), WAIT_FAILED);

    // The name is escaped into one file of the runtime folder, no subfolders.
    DIR* dir = opendir(LockFolder().c_str());
    ASSERT_NE(dir, nullptr);
    bool found = false;
    while (dirent* e = readdir(dir)) {
        std::string file = e->d_name;
        if (file.find("%2F") != std::string::npos && file.find(std::to_string(getpid())) != std::string::npos &&
            file.find(' ') == std::string::npos && file.find('/') == std::string::npos)
            found = true;
    }
    closedir(dir);
    EXPECT_TRUE(found);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstanceLock, FallsBackToAPrivateFolderAndTakesLongNames) {
    unsetenv("XDG_RUNTIME_DIR");
    // The process ID comes first so that the cleanup below can find the files by how their names
    // begin.
    std::string longName = std::to_string(getpid()) + std::string(240, 'V');
    HANDLE lock = Win::CreateMutex(longName.c_str());
    ASSERT_NE(lock, nullptr) << "a long name still gives a lock file";
    EXPECT_EQ(Win::WaitForSingleObject(lock, 0), WAIT_OBJECT_0);
    HANDLE again = Win::CreateMutex(longName.c_str());
    // Refused within the same process as well, so the lock belongs to the handle that took it and
    // not to the process.
    EXPECT_EQ(Win::WaitForSingleObject(again, 0), WAIT_TIMEOUT);
    // The name is shorter than 254 characters, so substr keeps all of it and the W is added at the
    // end. Simply cutting long names could send both to one file.
    HANDLE differs = Win::CreateMutex((longName.substr(0, 254) + "W").c_str());
    EXPECT_EQ(Win::WaitForSingleObject(differs, 0), WAIT_OBJECT_0) << "names differing only at the end";
    Win::CloseHandle(differs);
    Win::CloseHandle(again);
    Win::CloseHandle(lock);
    struct stat st;
    std::string folder = "/tmp/vespra-" + std::to_string(getuid());
    // With XDG_RUNTIME_DIR unset the locks land in this folder per user, and mode 0700 keeps other
    // users out.
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // This test's own lock files go again.
    if (DIR* dir = opendir(folder.c_str())) {
        // The letters after the number keep process 12 from also matching the files of process
        // 123.
        std::string mine = "vespra-" + std::to_string(getpid()) + "VVVV";
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind(mine, 0) == 0) unlink((folder + "/" + e->d_name).c_str());
        closedir(dir);
    }
}

TEST(ProgramFolder, ModulePathAndCurrentFolder) {
    char path[4096];
    int n = Win::GetModuleFileName(path, sizeof path);
    ASSERT_GT(n, 0);
    EXPECT_EQ(int(std::strlen(path)), n);
    EXPECT_EQ(path[0], '/');
    // Depends on the path of the test program, so renaming the binary breaks this check.
    EXPECT_NE(std::string(path).find("test_luna"), std::string::npos);
    char tiny[4];
    EXPECT_EQ(Win::GetModuleFileName(tiny, sizeof tiny), 0) << "does not fit";

    InFolder folder("luna_cwd");
    mkdir("data", 0700);
    EXPECT_TRUE(Win::SetCurrentDirectory(".\\data"));
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // getcwd resolves symbolic links, so this comparison needs a temp folder whose path has none.
    EXPECT_EQ(std::string(here), folder.Folder() + "/data");
    EXPECT_FALSE(Win::SetCurrentDirectory(".\\no such folder"));
}

TEST(PathHelper, BackslashesBecomeSlashes) {
    char out[64];
    EXPECT_TRUE(LunaPath::ToNative(".\\ss\\vespra_ss12.bmp", out, sizeof out));
    EXPECT_STREQ(out, "./ss/vespra_ss12.bmp");
    EXPECT_TRUE(LunaPath::ToNative("music\\let_me_space.ogg", out, sizeof out));
    EXPECT_STREQ(out, "music/let_me_space.ogg");
    char small[8];
    EXPECT_FALSE(LunaPath::ToNative(".\\data\\options.vsx", small, sizeof small));
    // Eight bytes hold seven characters and the zero. The false reports the cut, yet the buffer is
    // still a proper string.
    EXPECT_EQ(std::strlen(small), 7u) << "cut and terminated";

    InFolder folder("luna_path");
    mkdir("data", 0700);
    std::ofstream(folder.Folder() + "/data/options.vsx") << "0,0,0,2,1,";
    FILE* f = LunaPath::Open(".\\data\\options.vsx", "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Needs a temp folder on a case-sensitive file system.
    EXPECT_EQ(LunaPath::Open(".\\data\\OPTIONS.vsx", "r"), nullptr) << "names are case-sensitive";
}

TEST(SharedLibraries, OpenedByNameFromTheProgramFolderFirst) {
    EXPECT_EQ(Win::LoadLibrary("no-such-library.so"), nullptr);
    HMODULE libm = Win::LoadLibrary("libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_NE(Win::GetProcAddress(libm, "cos"), nullptr);
    EXPECT_EQ(Win::GetProcAddress(libm, "Ayame_Initialize"), nullptr);
    EXPECT_EQ(Win::GetProcAddress(nullptr, "cos"), nullptr);

    // A copy under a name the system search would never find, in the current folder.
    char found[PATH_MAX];
    Dl_info info;
    // dladdr names the file that holds cos. This has to happen while the library is loaded, and
    // realpath copies the result into found, because dli_fname may not outlive FreeLibrary.
    ASSERT_NE(dladdr(Win::GetProcAddress(libm, "cos"), &info), 0);
    ASSERT_NE(realpath(info.dli_fname, found), nullptr);
    Win::FreeLibrary(libm);
    InFolder folder("luna_lib");
    std::ifstream in(found, std::ios::binary);
    // The output stream is a temporary, so the copy is flushed and closed at the end of this
    // statement, before LoadLibrary opens it.
    std::ofstream(folder.Folder() + "/Maths.dll", std::ios::binary) << in.rdbuf();
    HMODULE local = Win::LoadLibrary("Maths.dll");
    ASSERT_NE(local, nullptr);
    EXPECT_NE(Win::GetProcAddress(local, "sin"), nullptr);
    Win::FreeLibrary(local);
}

TEST(WindowIcon, Resource101IsTheProgramFoldersIconFile) {
    LunaTest::ResetSettings();
    InFolder folder("luna_icon");
    EXPECT_EQ(Win::LoadIcon(Win::GetModuleHandle(nullptr), 101), nullptr) << "no file yet";
    mkdir("image", 0700);
    std::vector<uint8_t> png = SolidPng(64, 64, 0xFF20C0FF);
    std::ofstream(folder.Folder() + "/image/icon.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    // The file exists by now, so a null here shows that 102 does not stand for it.
    EXPECT_EQ(Win::LoadIcon(Win::GetModuleHandle(nullptr), 102), nullptr);
    ASSERT_NE(Luna::Initialize(), 0);
    HICON icon = Win::LoadIcon(Win::GetModuleHandle(nullptr), 101);
    ASSERT_NE(icon, nullptr);
    // WM_SETICON answers with the previous icon, and none was set before, hence 0.
    EXPECT_EQ(Win::SendMessage(Luna::GetWindowHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    Luna::Finalize();
    LunaTest::ResetSettings();
}

// Message boxes on a real X display (the X11 drawing script runs these; elsewhere
// they are skipped): a box is shown by a new process of this program, which holds
// none of this one's descriptors, while the threads of this one run on.
bool OnX11Display() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "x11") == 0 && std::getenv("DISPLAY") != nullptr;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The processes whose parent is this one.
std::vector<pid_t> ChildProcesses() {
    std::vector<pid_t> found;
    DIR* dir = opendir("/proc");
    if (dir == nullptr) return found;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        std::string stat = ReadWhole("/proc/" + std::string(e->d_name) + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == getpid() &&
            state != 'Z')
            found.push_back(pid_t(pid));
    }
    closedir(dir);
    return found;
}

// Where a process's open descriptors lead.
std::vector<std::string> OpenFiles(pid_t pid) {
    std::vector<std::string> files;
    std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        char target[4096];
        ssize_t n = readlink((folder + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (n > 0) files.emplace_back(target, size_t(n));
    }
    closedir(dir);
    return files;
}

// What the watcher saw of one box.
struct BoxSeen {
    pid_t pid = -1;                 // a child whose first environment asks for this box
    std::vector<std::string> files;
    int dismissRc = -1;
};

// Waits for this process's box child, looks at it, then dismisses its box by the
// Return key.
void WatchAndDismiss(const std::string& caption, BoxSeen& seen) {
    std::string marker = "LUNA_MESSAGE_BOX=" + std::to_string(getpid());
    for (int i = 0; i < 400 && seen.pid < 0; ++i) {
        for (pid_t child : ChildProcesses()) {
            std::string env = ReadWhole("/proc/" + std::to_string(child) + "/environ");
            if (env.find(marker) == std::string::npos) continue;
            seen.pid = child;
        }
        if (seen.pid < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (seen.pid > 0) seen.files = OpenFiles(seen.pid);
    // xdotool's search by name misses the box's title: every window's name is compared.
    const char* script =
        "for i in $(seq 200); do for w in $(xdotool search --class '' 2>/dev/null); do "
        "[ \"$(xdotool getwindowname \"$w\" 2>/dev/null)\" = \"$1\" ] && "
        "{ xdotool windowfocus --sync \"$w\" key Return; exit $?; }; done; sleep 0.1; done; exit 1";
    const char* argv[] = {"sh", "-c", script, "sh", caption.c_str(), nullptr};
    // The tools run without what the sanitizer build preloads into the tests.
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t tool = -1;
    if (posix_spawnp(&tool, "sh", nullptr, nullptr, const_cast<char* const*>(argv), env.data()) != 0) return;
    int status = 0;
    while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    seen.dismissRc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(MessageBoxOnDisplay, ShownByANewProcessWhileThreadsRunAndReturnsWhenDismissed) {
    if (!OnX11Display() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs an X display and xdotool";
    LunaTest::ResetSettings();
    std::string folder = LockFolder();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    std::string lockName = "box-" + std::to_string(getpid());
    HANDLE lock = Win::CreateMutex(lockName.c_str());
    ASSERT_EQ(Win::WaitForSingleObject(lock, 0), WAIT_OBJECT_0);
    const std::string lockFile = folder + "/vespra-" + lockName + ".lock";
    // A descriptor left open across programs on purpose: the box must not get it either.
    const std::string strayFile = folder + "/stray";
    int stray = open(strayFile.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stray, 0);

    // Fifty threads that keep taking the allocator's, the standard streams' and
    // their own locks, as a running game's threads do.
    std::atomic<bool> stop{false};
    std::mutex shared;
    std::vector<std::thread> workers;
    for (int t = 0; t < 50; ++t) {
        workers.emplace_back([&stop, &shared, t] {
            unsigned n = unsigned(t);
            while (!stop.load()) {
                n = n * 1103515245u + 12345u;
                std::vector<char> block(64 + n % 8192);
                char text[64];
                std::snprintf(text, sizeof text, "%u %p", n, static_cast<void*>(block.data()));
                {
                    std::lock_guard<std::mutex> hold(shared);
                    block[0] = text[0];
                }
                // A breath between rounds, as a game's workers wait for their next
                // frame: fifty threads that never sleep starve the box's own process
                // on a loaded machine and under the sanitizers.
                if (n % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    for (int round = 0; round < 5; ++round) {
        std::string caption = "luna box " + std::to_string(getpid()) + "-" + std::to_string(round);
        BoxSeen seen;
        std::thread watcher(WatchAndDismiss, caption, std::ref(seen));
        Win::MessageBox(nullptr, "Frame Rate: 60, diff: 0", caption.c_str(), MB_ICONERROR);
        watcher.join();
        ASSERT_GT(seen.pid, 0) << "round " << round << ": no box process of this one was seen";
        for (const std::string& f : seen.files) {
            EXPECT_NE(f, lockFile) << "the box process holds the lock";
            EXPECT_NE(f, strayFile) << "the box process got a descriptor of this one";
        }
        EXPECT_EQ(seen.dismissRc, 0) << "round " << round << ": the box window was not found or not dismissed";
        EXPECT_NE(kill(seen.pid, 0), 0) << "round " << round << ": the box process outlived its box";
    }
    stop.store(true);
    for (std::thread& w : workers) w.join();
    close(stray);
    Win::CloseHandle(lock);
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
