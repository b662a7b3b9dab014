// What the drawing-path choice asks before any OpenGL context exists in the game:
// whether the X display can give direct rendering at all, and otherwise a
// short-lived child process that makes the renderer SDL would make and reports
// it. The child is this same program started again with LUNA_RENDERER_PROBE set:
// it answers before main and ends, taking the OpenGL driver, its threads and its
// memory with it.
#include "PathProbe.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kProbeVariable = "LUNA_RENDERER_PROBE";
// The descriptor the child writes its answer to.
constexpr int kAnswerFd = 197;

int probeTimeoutMs = 10000;
std::string probeFault;   // a fault the next child acts out (tests)

void WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

// The child's side: the renderer SDL makes by itself for a hidden window, as
// "made\n<name>\n<1 if accelerated>\n<OpenGL renderer string>\n", or "none\n<why>\n".
[[noreturn]] void AnswerProbe(const char* value) {
    int fd = kAnswerFd;
    const char* fault = std::strchr(value, ',');
    if (fault != nullptr) {
        ++fault;
        if (std::strcmp(fault, "crash") == 0) std::abort();
        if (std::strcmp(fault, "hang") == 0) {
            for (;;) pause();
        }
        if (std::strcmp(fault, "garble") == 0) {
            WriteAll(fd, "made\n");
            _exit(0);
        }
    }
    std::string answer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        answer = std::string("none\nvideo: ") + SDL_GetError() + "\n";
    } else {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer =
            window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        SDL_RendererInfo info;
        if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
            answer = std::string("none\n") + SDL_GetError() + "\n";
        } else {
            std::string gl;
            if (std::strncmp(info.name, "opengl", 6) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
                using GetString = const unsigned char* (*)(unsigned int);
                auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const unsigned char* text = getString != nullptr ? getString(0x1F01) : nullptr;   // GL_RENDERER
                if (text != nullptr) gl = reinterpret_cast<const char*>(text);
            }
            for (char& c : gl)
                if (c == '\n') c = ' ';
            answer = std::string("made\n") + info.name + "\n" +
                     ((info.flags & SDL_RENDERER_ACCELERATED) != 0 ? "1" : "0") + "\n" + gl + "\n";
        }
    }
    WriteAll(fd, answer);
    // No clean-up: the process ends here, and everything it loaded with it.
    _exit(0);
}

// Runs before main in every program built on the library; only the probe's
// child has the variable.
struct ProbeMode {
    ProbeMode() {
        const char* value = std::getenv(kProbeVariable);
        if (value != nullptr) AnswerProbe(value);
    }
} probeMode;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

}  // namespace

namespace LunaInternal {

int DisplayOffersDirectRendering(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return -1;
    // The X library SDL already loaded; nothing new is loaded to ask.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return -1;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    int offered = -1;
    if (query != nullptr) {
        // Mesa renders directly through DRI3 or DRI2; NVIDIA's driver through its own extension.
        offered = 0;
        for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode, event, error;
            if (query(wm.info.x11.display, name, &opcode, &event, &error) != 0) offered = 1;
        }
    }
    dlclose(x11);
    return offered;
}

ProbeAnswer ProbeRenderer() {
    ProbeAnswer answer;
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        answer.detail = "this program's path is unknown";
        return answer;
    }
    self[length] = '\0';
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        answer.detail = std::string("no pipe: ") + std::strerror(errno);
        return answer;
    }
    // Everything the child needs is made before it starts: argument and environment lists.
    std::string variable = std::string(kProbeVariable) + "=" + std::to_string(kAnswerFd);
    if (!probeFault.empty()) variable += "," + probeFault;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, kProbeVariable, std::strlen(kProbeVariable)) != 0) env.push_back(*e);
    env.push_back(&variable[0]);
    env.push_back(nullptr);
    char* argv[] = {self, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kAnswerFd);
    pid_t child = -1;
    int spawned = posix_spawn(&child, self, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        answer.detail = std::string("the probe did not start: ") + std::strerror(spawned);
        return answer;
    }
    answer.started = true;
    std::string text;
    uint64_t deadline = SDL_GetTicks64() + uint64_t(probeTimeoutMs);
    bool timedOut = false;
    for (;;) {
        uint64_t now = SDL_GetTicks64();
        if (now >= deadline) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int ready = poll(&p, 1, int(deadline - now));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[512];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > 4096) break;
    }
    close(fds[0]);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        answer.detail = "the probe gave no answer in time";
        return answer;
    }
    if (WIFSIGNALED(status)) {
        answer.detail = std::string("the probe died of signal ") + std::to_string(WTERMSIG(status));
        return answer;
    }
    std::vector<std::string> lines = Lines(text);
    if (lines.size() >= 4 && lines[0] == "made") {
        answer.answered = true;
        answer.made = true;
        answer.rendererName = lines[1];
        answer.accelerated = lines[2] == "1";
        answer.glRenderer = lines[3];
    } else if (lines.size() >= 2 && lines[0] == "none") {
        answer.answered = true;
        answer.detail = lines[1];
    } else {
        answer.detail = "the probe's answer is unreadable";
    }
    return answer;
}

void SetProbeTimeout(int ms) {
    probeTimeoutMs = ms > 0 ? ms : 10000;
}

void SetProbeFault(const char* fault) {
    probeFault = fault != nullptr ? fault : "";
}

}  // namespace LunaInternal
