// A stand-in music library for the game's binding tests, built in several variants:
// one without each export, one whose Initialize fails. Every call is appended to
// "fake_ayame.log" in the current folder and handed to the test's recorder, if set.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ayame/AyameTest.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef FAKE_INIT_RESULT
#define FAKE_INIT_RESULT 1
#endif

namespace {

void (*recorder)(const char* event) = nullptr;
[[maybe_unused]] int instancesMade = 0;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...)
{
    char event[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(event, sizeof event, format, args);
    va_end(args);
    if (FILE* log = std::fopen("fake_ayame.log", "a")) {
        std::fprintf(log, "%s\n", event);
        std::fclose(log);
    }
    if (recorder) recorder(event);
}

class FakeInstance final : public AyameInstance {
public:
    explicit FakeInstance(int number) : id(number) {}
    void SetVolume(float volume) override { Record("SetVolume %.1f #%d", volume, id); }
    void PlayLoop() override { Record("PlayLoop #%d", id); }
    void Stop() override { Record("Stop #%d", id); }
    void Release() override
    {
        Record("Release #%d", id);
        delete this;
    }

private:
    int id;
};

__attribute__((destructor)) void Unloaded()
{
    Record("Unloaded");
}

}  // namespace

extern "C" void FakeAyame_SetRecorder(void (*record)(const char* event));

FAKE_EXPORT void FakeAyame_SetRecorder(void (*record)(const char* event))
{
    recorder = record;
}

#ifndef FAKE_WITHOUT_INITIALIZE
FAKE_EXPORT uint8_t Ayame_Initialize(void* window, void* shared, void* allocate, void* deallocate)
{
    Record("Initialize %s %s %s", shared ? "shared" : "null", allocate ? "allocate" : "null",
           deallocate ? "deallocate" : "null");
    (void)window;
    return FAKE_INIT_RESULT;
}
#endif

#ifndef FAKE_WITHOUT_UNINITIALIZE
FAKE_EXPORT void Ayame_Uninitialize()
{
    Record("Uninitialize");
}
#endif

#ifndef FAKE_WITHOUT_CREATE
// An instance for a file that exists, null for one that does not.
FAKE_EXPORT AyameInstance* Ayame_CreateInstanceFromFile(const char* path, int32_t background)
{
    Record("Create %s %d", path, background);
    char native[512];
    std::snprintf(native, sizeof native, "%s", path);
    for (char* c = native; *c; ++c)
        if (*c == '\\') *c = '/';
    FILE* file = std::fopen(native, "rb");
    if (!file) return nullptr;
    std::fclose(file);
    return new FakeInstance(++instancesMade);
}
#endif

#ifndef FAKE_WITHOUT_GETLASTERROR
FAKE_EXPORT const char* Ayame_GetLastError()
{
    Record("GetLastError");
    return "";
}
#endif
