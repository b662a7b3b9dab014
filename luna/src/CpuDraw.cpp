// The frame of the CPU drawing path: the clear and the draws are kept in call
// order and filled when the frame is flushed. On one thread each draw is set up
// once and filled over all its rows; on several the buffer is cut into one strip
// of rows per thread, and every strip sets up and fills the draws that touch it,
// in call order, so the picture is the same for any number of threads. A thread
// starts on its own strip, the same one every frame, so the strip's pixels stay
// in its core's cache; a thread done early takes a strip nobody started. At
// EndScene, in a window of the frame's size, each strip also copies its rows into
// the window's pixels as soon as it is filled, and Present shows them as they are;
// otherwise the window's copy (scaled in full screen) is cut the same way at
// Present and made by the workers alone. Idle workers sleep.
#include <emmintrin.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Internal.h"
#include "SpanFill.h"
#include "WindowCopy.h"
#include "luna/LunaTest.h"

namespace {

constexpr int kMaxThreads = 8;
constexpr int kMostThreads = 64;   // what the test seam may ask for
// Pixels of the draws' bounding boxes below which the calling thread fills the
// frame alone (a clear alone included): waking the workers would cost more than
// it saves.
constexpr int64_t kThreadedWork = 20000;
// How many draws ahead of the one being filled a strip asks for the draws' memory.
constexpr size_t kPrefetchAhead = 4;

// One DrawRotate as it was called: the turned corners and their texture coordinates.
struct alignas(16) DrawCommand {
    float xs[4], ys[4], us[4], vs[4];
    const SDL_Surface* picture;
    uint32_t argb;
    int blend;
    DrawCommand() {}   // left as it is: CpuQuad writes it whole
};
static_assert(sizeof(DrawCommand) == 80, "five 16-byte stores");

// The rows a draw may touch.
struct DrawRows {
    int first, last;
};

std::vector<DrawCommand> draws;
std::vector<DrawRows> drawRows;
// With several threads, per strip the draws that touch it, in call order; the
// strips of `listedStrips` strips over `listedHeight` rows.
std::vector<std::vector<uint32_t>> stripDraws;
std::vector<int> stripOfRow;   // the strip each row of the buffer is in
int listedStrips = 0;
int listedHeight = 0;
bool clearPending = false;
uint32_t clearColour = 0;
int64_t pendingWork = 0;

bool directFiller = false;   // the earlier filler: each draw at once, on the calling thread
int threadSetting = 0;       // 0: chosen by the machine

// The flush in progress; with `copyAhead`, each strip also copies its rows into
// the window's pixels once they are filled.
uint32_t* framePixels = nullptr;
int frameWidth = 0;
int frameHeight = 0;
int frameStrips = 0;
const LunaInternal::WindowCopy* copyAhead = nullptr;

// The job the threads share: parts 0..parts-1, each run once by whoever takes it.
// Thread `slot` (0 the calling thread, 1.. the workers) starts with part
// (slot - firstSlot), then takes any part left.
struct Job {
    int parts = 0;
    int firstSlot = 0;
    void (*run)(int part) = nullptr;
};
Job current;
std::atomic<bool> partTaken[kMostThreads];

std::vector<std::thread> workers;
std::mutex workMutex;
std::condition_variable workWake;
std::condition_variable workDone;
uint64_t job = 0;        // counts jobs handed to the workers
int busy = 0;            // workers still on the current job
bool stopping = false;

void DropPending() {
    draws.clear();
    drawRows.clear();
    for (std::vector<uint32_t>& list : stripDraws) list.clear();
    clearPending = false;
    pendingWork = 0;
}

// The rows of strip `part` of `parts` over `height` rows.
int StripFirst(int part, int parts, int height) {
    return int(int64_t(height) * part / parts);
}

void StripRows(int part, int parts, int height, int& first, int& last) {
    first = StripFirst(part, parts, height);
    last = StripFirst(part + 1, parts, height) - 1;
}

void ListDraw(uint32_t index, DrawRows rows) {
    int from = stripOfRow[size_t(rows.first)], to = stripOfRow[size_t(rows.last)];
    for (int part = from; part <= to; ++part) stripDraws[size_t(part)].push_back(index);
}

// Pixels count..count+n set to `colour`, sixteen bytes a store.
void ClearPixels(uint32_t* pixels, size_t count, uint32_t colour) {
    const __m128i four = _mm_set1_epi32(int(colour));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    for (; i < count; ++i) pixels[i] = colour;
}

void FillStrip(int part) {
    int first, last;
    StripRows(part, frameStrips, frameHeight, first, last);
    if (first > last) return;
    if (clearPending) {
        ClearPixels(framePixels + size_t(first) * size_t(frameWidth), size_t(last - first + 1) * size_t(frameWidth),
                    clearColour);
    }
    const std::vector<uint32_t>& list = stripDraws[size_t(part)];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(&draws[list[i + kPrefetchAhead]]);
            _mm_prefetch(ahead, _MM_HINT_T0);
            _mm_prefetch(ahead + sizeof(DrawCommand) - 1, _MM_HINT_T0);
        }
        const DrawCommand& d = draws[list[i]];
        LunaInternal::QuadSetup q;
        if (LunaInternal::SetUpQuad(q, d.picture, d.xs, d.ys, d.us, d.vs, d.argb, d.blend, frameWidth, frameHeight))
            LunaInternal::FillQuadRows(q, framePixels, frameWidth, first, last);
    }
    if (copyAhead != nullptr) LunaInternal::CopyRowsToWindow(*copyAhead, framePixels, first, last);
}

// The whole frame on the calling thread: each draw set up once and filled over
// all its rows. Every pixel sees the same draws in the same order as in strips.
void FillInCallOrder() {
    if (clearPending)
        ClearPixels(framePixels, size_t(frameWidth) * size_t(frameHeight), clearColour);
    for (const DrawCommand& d : draws) {
        LunaInternal::QuadSetup q;
        if (LunaInternal::SetUpQuad(q, d.picture, d.xs, d.ys, d.us, d.vs, d.argb, d.blend, frameWidth, frameHeight))
            LunaInternal::FillQuadRows(q, framePixels, frameWidth, 0, frameHeight - 1);
    }
}

void TakeParts(int slot) {
    const int parts = current.parts;
    const int own = ((slot - current.firstSlot) % parts + parts) % parts;
    for (int k = 0; k < parts; ++k) {
        int part = (own + k) % parts;
        if (!partTaken[part].load(std::memory_order_relaxed) && !partTaken[part].exchange(true))
            current.run(part);
    }
}

void WorkerMain(int slot, uint64_t seen) {
    std::unique_lock<std::mutex> lock(workMutex);
    for (;;) {
        workWake.wait(lock, [&] { return stopping || job != seen; });
        if (stopping) return;
        seen = job;
        lock.unlock();
        TakeParts(slot);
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
    if (threadSetting > 0) return std::min(threadSetting, kMostThreads);
    // Asked once: the answer is read from the system's files.
    static const int cores = int(std::thread::hardware_concurrency());
    return std::max(1, std::min(cores, kMaxThreads));
}

// Runs `parts` parts of `run` on the workers of a `threads`-thread team; the
// calling thread takes parts too when `callerHelps`, else it only waits.
void RunOnWorkers(int threads, int parts, void (*run)(int), bool callerHelps) {
    size_t helpers = size_t(threads - 1);
    if (workers.size() != helpers) {
        StopWorkers();
        for (size_t i = 0; i < helpers; ++i) {
            workers.emplace_back(WorkerMain, int(i) + 1, job);
            pthread_setname_np(workers.back().native_handle(), "luna-fill");
        }
    }
    {
        std::lock_guard<std::mutex> lock(workMutex);
        for (int i = 0; i < parts; ++i) partTaken[i].store(false, std::memory_order_relaxed);
        current = Job{parts, callerHelps ? 0 : 1, run};
        busy = int(helpers);
        ++job;
    }
    workWake.notify_all();
    if (callerHelps) TakeParts(0);
    std::unique_lock<std::mutex> lock(workMutex);
    workDone.wait(lock, [] { return busy == 0; });
}

// The window's copy in progress.
const uint32_t* showFrom = nullptr;
LunaInternal::WindowCopy* showTo = nullptr;
int showParts = 0;

void ShowStrip(int part) {
    int first, last;
    StripRows(part, showParts, showTo->height, first, last);
    if (first <= last) LunaInternal::CopyRowsToWindow(*showTo, showFrom, first, last);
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
    // With no alpha, every blend but Mul leaves every pixel as it is.
    if ((argb >> 24) == 0 && blend != LUNA_BLEND_MUL) return;
    int width = BufferWidth(), height = BufferHeight();
    if (directFiller) {
        RasterQuad(pixels, width, height, picture, xs, ys, us, vs, argb, blend);
        return;
    }
    int first, last;
    if (!QuadRows(ys, height, first, last)) return;
    // Written past the cache: on several threads the workers read it, and no core
    // has to take its lines back from the ones that read the last frame's draws.
    draws.emplace_back();
    auto* to = reinterpret_cast<__m128i*>(&draws.back());
    _mm_stream_si128(to, _mm_castps_si128(_mm_loadu_ps(xs)));
    _mm_stream_si128(to + 1, _mm_castps_si128(_mm_loadu_ps(ys)));
    _mm_stream_si128(to + 2, _mm_castps_si128(_mm_loadu_ps(us)));
    _mm_stream_si128(to + 3, _mm_castps_si128(_mm_loadu_ps(vs)));
    _mm_stream_si128(to + 4, _mm_set_epi32(blend, int(argb), int(uint64_t(uintptr_t(picture)) >> 32),
                                           int(uint32_t(uintptr_t(picture)))));
    drawRows.push_back(DrawRows{first, last});
    float minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    float maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    pendingWork += int64_t(std::min(float(width), std::max(1.0f, maxX - minX + 1.0f))) * (last - first + 1);
    int strips = ThreadCount();
    if (strips <= 1) return;
    if (listedStrips != strips || listedHeight != height) {
        // Other strips than the draws so far were listed for: all listed again.
        stripDraws.assign(size_t(strips), {});
        listedStrips = strips;
        listedHeight = height;
        stripOfRow.assign(size_t(height), 0);
        for (int part = 0; part < strips; ++part) {
            int top, bottom;
            StripRows(part, strips, height, top, bottom);
            for (int row = top; row <= bottom; ++row) stripOfRow[size_t(row)] = part;
        }
        for (size_t i = 0; i + 1 < draws.size(); ++i) ListDraw(uint32_t(i), drawRows[i]);
    }
    ListDraw(uint32_t(draws.size() - 1), drawRows.back());
}

void CpuFlush(bool sceneEnds) {
    if (!clearPending && draws.empty()) return;
    framePixels = SoftwarePixels();
    if (framePixels == nullptr) {
        DropPending();
        return;
    }
    frameWidth = BufferWidth();
    frameHeight = BufferHeight();
    int threads = ThreadCount();
    if (threads <= 1 || pendingWork < kThreadedWork || listedStrips != threads || listedHeight != frameHeight) {
        FillInCallOrder();
    } else {
        frameStrips = threads;
        // Copied into the window as the strips are filled, by the cores that hold
        // their pixels, rather than by the calling thread at Present.
        LunaInternal::WindowCopy* ahead = sceneEnds ? LunaInternal::WindowCopyAhead() : nullptr;
        copyAhead = ahead;
        _mm_sfence();   // the draws written past the cache are seen by the workers
        RunOnWorkers(threads, frameStrips, FillStrip, true);
        copyAhead = nullptr;
        if (ahead != nullptr) LunaInternal::NoteWindowCopiedAhead(*ahead);
    }
    DropPending();
}

bool CpuShowOnWorkers(const uint32_t* frame, WindowCopy& copy) {
    int threads = ThreadCount();
    // A copy at the frame's own size is a plain copy of its rows: too little to wake the workers for.
    bool scaled = copy.dst.w != copy.frameWidth || copy.dst.h != copy.frameHeight;
    if (threads <= 1 || !scaled) return false;
    showFrom = frame;
    showTo = &copy;
    showParts = threads - 1;
    RunOnWorkers(threads, showParts, ShowStrip, false);
    showFrom = nullptr;
    showTo = nullptr;
    return true;
}

void StopCpuDrawing() {
    DropPending();
    StopWorkers();
    directFiller = false;
    threadSetting = 0;
    AllowWideFill(true);
}

}  // namespace LunaInternal

namespace LunaTest {

void SetDrawThreads(int threads) {
    LunaInternal::CpuFlush();
    threadSetting = threads > 0 ? threads : 0;
}

void CopyFrameToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* window, int windowWidth,
                       int windowHeight, int threads) {
    LunaInternal::WindowCopy copy;
    LunaInternal::SetUpWindowCopy(copy, frameWidth, frameHeight, window, windowWidth * 4, windowWidth, windowHeight);
    int saved = threadSetting;
    threadSetting = std::max(threads, 1);
    if (!LunaInternal::CpuShowOnWorkers(frame, copy)) LunaInternal::CopyRowsToWindow(copy, frame, 0, windowHeight - 1);
    threadSetting = saved;
}

void SetWideSpanFill(bool on) {
    LunaInternal::CpuFlush();
    LunaInternal::AllowWideFill(on);
}

bool WideSpanFillAvailable() {
    return LunaInternal::WideFillAvailable();
}

void SetDirectSpanFiller(bool on) {
    LunaInternal::CpuFlush();
    directFiller = on;
}

}  // namespace LunaTest
