// The frame of the CPU drawing path: the clear and the draws are kept in call
// order and filled when the frame is flushed, the buffer cut into bands of rows
// that a few worker threads take one at a time. Every band sets up and fills all
// its draws in call order, so the picture is the same for any number of threads.
// Idle workers sleep.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Internal.h"
#include "SpanFill.h"
#include "luna/LunaTest.h"

namespace {

constexpr int kBandRows = 16;
constexpr int kMaxThreads = 8;
// Pixels of the draws' bounding boxes below which the calling thread fills the
// frame alone (a clear alone included): waking the workers would cost more than
// it saves.
constexpr int64_t kThreadedWork = 20000;

// One DrawRotate as it was called: the turned corners and their texture coordinates.
struct DrawCommand {
    const SDL_Surface* picture;
    float xs[4], ys[4], us[4], vs[4];
    uint32_t argb;
    int blend;
};

std::vector<DrawCommand> draws;
std::vector<std::vector<uint32_t>> bandDraws;   // per band, the draws touching it, in call order
bool clearPending = false;
uint32_t clearColour = 0;
int64_t pendingWork = 0;

bool directFiller = false;   // the earlier filler: each draw at once, on the calling thread
int threadSetting = 0;       // 0: chosen by the machine

// The flush in progress.
uint32_t* framePixels = nullptr;
int frameWidth = 0;
int frameHeight = 0;
int frameBands = 0;
std::atomic<int> nextBand{0};

std::vector<std::thread> workers;
std::mutex workMutex;
std::condition_variable workWake;
std::condition_variable workDone;
uint64_t job = 0;        // counts flushes handed to the workers
int busy = 0;            // workers still on the current job
bool stopping = false;

void DropPending() {
    draws.clear();
    for (std::vector<uint32_t>& b : bandDraws) b.clear();
    clearPending = false;
    pendingWork = 0;
}

void FillBand(int band) {
    int first = band * kBandRows, last = std::min(frameHeight - 1, first + kBandRows - 1);
    if (clearPending) {
        std::fill(framePixels + size_t(first) * size_t(frameWidth), framePixels + size_t(last + 1) * size_t(frameWidth),
                  clearColour);
    }
    if (size_t(band) >= bandDraws.size()) return;
    for (uint32_t index : bandDraws[size_t(band)]) {
        const DrawCommand& d = draws[index];
        LunaInternal::QuadSetup q;
        if (LunaInternal::SetUpQuad(q, d.picture, d.xs, d.ys, d.us, d.vs, d.argb, d.blend, frameWidth, frameHeight))
            LunaInternal::FillQuadRows(q, framePixels, frameWidth, first, last);
    }
}

void TakeBands() {
    for (int band = nextBand.fetch_add(1); band < frameBands; band = nextBand.fetch_add(1)) FillBand(band);
}

void WorkerMain(uint64_t seen) {
    std::unique_lock<std::mutex> lock(workMutex);
    for (;;) {
        workWake.wait(lock, [&] { return stopping || job != seen; });
        if (stopping) return;
        seen = job;
        lock.unlock();
        TakeBands();
        lock.lock();
        if (--busy == 0) workDone.notify_one();
    }
}

void StopWorkers() {
    {
        std::lock_guard<std::mutex> lock(workMutex);
        stopping = true;
    }
    workWake.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    stopping = false;
}

// Workers are joined at exit too, should the library never be finalised.
struct JoinAtExit {
    ~JoinAtExit() { StopWorkers(); }
} joinAtExit;

int ThreadCount() {
    if (threadSetting > 0) return std::min(threadSetting, 64);
    int cores = int(std::thread::hardware_concurrency());
    return std::max(1, std::min(cores, kMaxThreads));
}

void FillOnWorkers(int threads) {
    size_t helpers = size_t(threads - 1);
    if (workers.size() != helpers) {
        StopWorkers();
        for (size_t i = 0; i < helpers; ++i) {
            workers.emplace_back(WorkerMain, job);
            pthread_setname_np(workers.back().native_handle(), "luna-fill");
        }
    }
    {
        std::lock_guard<std::mutex> lock(workMutex);
        nextBand.store(0);
        busy = int(helpers);
        ++job;
    }
    workWake.notify_all();
    TakeBands();
    std::unique_lock<std::mutex> lock(workMutex);
    workDone.wait(lock, [] { return busy == 0; });
}

}  // namespace

namespace LunaInternal {

void CpuClear(uint32_t argb) {
    uint32_t* pixels = SoftwarePixels();
    if (pixels == nullptr) return;
    if (directFiller) {
        std::fill(pixels, pixels + size_t(BufferWidth()) * size_t(BufferHeight()), argb | 0xFF000000u);
        return;
    }
    DropPending();   // every pending draw is covered by the clear
    clearPending = true;
    clearColour = argb | 0xFF000000u;
}

void CpuQuad(const SDL_Surface* picture, const float xs[4], const float ys[4], const float us[4], const float vs[4],
             uint32_t argb, int blend) {
    uint32_t* pixels = SoftwarePixels();
    if (pixels == nullptr) return;
    int width = BufferWidth(), height = BufferHeight();
    if (directFiller) {
        RasterQuad(pixels, width, height, picture, xs, ys, us, vs, argb, blend);
        return;
    }
    int first, last;
    if (!QuadRows(ys, height, first, last)) return;
    uint32_t index = uint32_t(draws.size());
    DrawCommand d{picture, {}, {}, {}, {}, argb, blend};
    std::copy(xs, xs + 4, d.xs);
    std::copy(ys, ys + 4, d.ys);
    std::copy(us, us + 4, d.us);
    std::copy(vs, vs + 4, d.vs);
    draws.push_back(d);
    size_t bands = size_t((height + kBandRows - 1) / kBandRows);
    if (bandDraws.size() < bands) bandDraws.resize(bands);
    for (int band = first / kBandRows; band <= last / kBandRows; ++band) bandDraws[size_t(band)].push_back(index);
    float minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    float maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    pendingWork += int64_t(std::min(float(width), std::max(1.0f, maxX - minX + 1.0f))) * (last - first + 1);
}

void CpuFlush() {
    if (!clearPending && draws.empty()) return;
    framePixels = SoftwarePixels();
    if (framePixels == nullptr) {
        DropPending();
        return;
    }
    frameWidth = BufferWidth();
    frameHeight = BufferHeight();
    frameBands = (frameHeight + kBandRows - 1) / kBandRows;
    int threads = ThreadCount();
    if (threads <= 1 || pendingWork < kThreadedWork) {
        for (int band = 0; band < frameBands; ++band) FillBand(band);
    } else {
        FillOnWorkers(threads);
    }
    DropPending();
}

void StopCpuDrawing() {
    DropPending();
    StopWorkers();
    directFiller = false;
    threadSetting = 0;
}

}  // namespace LunaInternal

namespace LunaTest {

void SetDrawThreads(int threads) {
    LunaInternal::CpuFlush();
    threadSetting = threads > 0 ? threads : 0;
}

void SetDirectSpanFiller(bool on) {
    LunaInternal::CpuFlush();
    directFiller = on;
}

}  // namespace LunaTest
