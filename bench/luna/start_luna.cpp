// The game library's start-up on the path it chooses: one process per run, from
// main to the first frame shown (Luna::Initialize, a clear and a Present), then
// what the process holds at that moment from /proc/self: resident memory, threads,
// and how many of its mappings are OpenGL driver libraries. One line:
//   start_ms=<ms> rss_kb=<kB> threads=<n> gl_maps=<n> cpu=<0|1>
// Run it through startup.sh, which starts it many times on a virtual display.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

long StatusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t length = std::strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

// Mappings of the OpenGL dispatch and driver libraries (and the compiler llvmpipe loads).
int GlMappings() {
    static const char* const names[] = {"libGL", "libEGL", "libGLX", "_dri.so", "libgallium", "libLLVM", "libglapi"};
    std::ifstream in("/proc/self/maps");
    std::string line;
    int found = 0;
    while (std::getline(in, line))
        for (const char* n : names)
            if (line.find(n) != std::string::npos) {
                ++found;
                break;
            }
    return found;
}

void SayBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace

int main() {
    double start = NowMs();
    LunaTest::SetMessageBoxHook(SayBox);
    Luna::SetScreenSize(640, 480);
    Luna::SetWindowMode(1);
    if (Luna::Initialize() == 0) return 1;
    LunaGraphics::Clear(0xFF000000);
    LunaGraphics::Present();
    double shown = NowMs();
    std::printf("start_ms=%.2f rss_kb=%ld threads=%ld gl_maps=%d cpu=%d\n", shown - start, StatusField("VmRSS"),
                StatusField("Threads"), GlMappings(), LunaTest::DrawsOnCpu() ? 1 : 0);
    Luna::Finalize();
    return 0;
}
