// The clock, frame pacing and the frame-rate counter. Frames are paced on a grid
// of 1/rate seconds from an anchor. A late frame keeps the grid: it returns at once
// and the next frame waits for the next slot, so one slow frame costs no more than
// its own lateness, and slots it missed are dropped, never caught up. A stall
// (a dragged window, a suspended machine) starts a new grid.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "Internal.h"
#include "luna/LunaTest.h"

namespace {

constexpr uint64_t kSecond = 1000000000ull;
// Lateness past which the old grid means nothing any more: a new one starts.
constexpr uint64_t kStall = 100000000ull;
// The last stretch of a wait is yielded away rather than slept, for the sleep's own lateness.
constexpr uint64_t kYieldedWait = 200000ull;
constexpr int kPresentTimes = 1024;

LunaTest::ClockNow injectedNow = nullptr;
LunaTest::ClockSleep injectedSleep = nullptr;

bool anchored = false;
uint64_t anchor = 0;      // time of frame slot 0
uint64_t slot = 0;        // the slot the last SyncFrame ended in

uint64_t presentTimes[kPresentTimes];
int presentHead = 0;      // next write position
int presentCount = 0;     // valid entries, at most kPresentTimes

int frameRate = 60;

uint64_t RealNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * kSecond + uint64_t(ts.tv_nsec);
}

uint64_t FramePeriod() {
    return kSecond / uint64_t(frameRate > 0 ? frameRate : 60);
}

// Time of slot n past the anchor, exact to the nanosecond over any number of slots.
uint64_t SlotTime(uint64_t n) {
    uint64_t rate = uint64_t(frameRate > 0 ? frameRate : 60);
    return anchor + (n / rate) * kSecond + (n % rate) * kSecond / rate;
}

// Sleeps until the monotonic clock reads `at` (the real clock only).
void SleepUntil(uint64_t at) {
    timespec ts;
    ts.tv_sec = time_t(at / kSecond);
    ts.tv_nsec = long(at % kSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

namespace LunaInternal {

uint64_t NowNs() {
    return injectedNow != nullptr ? injectedNow() : RealNow();
}

bool ClockInjected() {
    return injectedNow != nullptr;
}

void SleepNs(uint64_t ns) {
    if (injectedNow != nullptr) {
        if (injectedSleep != nullptr) injectedSleep(ns);
        return;
    }
    timespec ts;
    ts.tv_sec = time_t(ns / kSecond);
    ts.tv_nsec = long(ns % kSecond);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Ends one frame: waits for the next slot of the grid. reactivated (the window was
// inactive) and a stalled frame both start a new grid at this moment.
void PaceFrame(bool reactivated) {
    uint64_t now = NowNs();
    if (!anchored || reactivated) {
        anchored = true;
        anchor = now;
        slot = 0;
        return;
    }
    uint64_t due = SlotTime(slot + 1);
    if (now > due) {
        if (now - due > kStall) {
            anchor = now;   // a stall: the next frame gets a whole period
            slot = 0;
            return;
        }
        // Late: on at once, in the slot the frame ended in; the next frame waits
        // for the slot after it.
        ++slot;
        while (SlotTime(slot + 1) <= now) ++slot;
        return;
    }
    ++slot;
    while (now < due) {
        uint64_t left = due - now;
        if (injectedNow != nullptr) {
            if (injectedSleep == nullptr) break;
            injectedSleep(left);
        } else if (left > kYieldedWait) {
            SleepUntil(due - kYieldedWait);
        } else {
            sched_yield();
        }
        now = NowNs();
    }
}

void ResetPacing() {
    anchored = false;
    slot = 0;
}

void CountPresent() {
    presentTimes[presentHead] = NowNs();
    presentHead = (presentHead + 1) % kPresentTimes;
    if (presentCount < kPresentTimes) ++presentCount;
}

void ResetPresentTimes() {
    presentHead = 0;
    presentCount = 0;
}

}  // namespace LunaInternal

namespace Luna {

void SetFrameRate(int framesPerSecond) {
    frameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void SetLastFrameTime(uint32_t milliseconds) {
    uint64_t now = LunaInternal::NowNs();
    uint32_t nowMs = uint32_t(now / 1000000ull);
    uint64_t back = uint64_t(uint32_t(nowMs - milliseconds)) * 1000000ull;
    anchored = true;
    anchor = back <= now ? now - back : 0;
    slot = 0;
}

// Presents within one second back from the latest one. The far edge keeps half a
// frame of margin, so a steady 60 a second reads 60 despite a little jitter.
int GetFPS() {
    if (presentCount == 0) return 0;
    int latest = (presentHead + kPresentTimes - 1) % kPresentTimes;
    uint64_t last = presentTimes[latest];
    uint64_t window = kSecond - FramePeriod() / 2;
    int count = 0;
    for (int i = 0; i < presentCount; ++i) {
        uint64_t t = presentTimes[(latest - i + kPresentTimes) % kPresentTimes];
        if (last - t >= window) break;
        ++count;
    }
    return count;
}

}  // namespace Luna

namespace Win {

uint32_t TimeGetTime() {
    return uint32_t(LunaInternal::NowNs() / 1000000ull);
}

}  // namespace Win

namespace LunaTest {

void SetClock(ClockNow now, ClockSleep sleep) {
    if (now == nullptr || sleep == nullptr) {
        injectedNow = nullptr;
        injectedSleep = nullptr;
    } else {
        injectedNow = now;
        injectedSleep = sleep;
    }
    LunaInternal::ResetPacing();
    LunaInternal::ResetPresentTimes();
}

}  // namespace LunaTest
