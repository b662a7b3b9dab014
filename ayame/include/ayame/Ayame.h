// The music library's interface. The game opens libAyame.so at run time and binds
// the four exports by name (C linkage); it never links to the library, so this
// header gives their names and pointer types and the instance's operations.
#pragma once
#include <cstdint>

// One streaming player for one Ogg Vorbis file. Every operation only queues a
// request for the instance's worker thread and returns at once.
struct AyameInstance {
    // 0 (silent) to 100 (full volume); values outside are clamped.
    virtual void SetVolume(float volume) = 0;
    // Plays from the first sample and loops the whole file without a gap.
    virtual void PlayLoop() = 0;
    // Stops playing; harmless on a stopped instance, which stays valid.
    virtual void Stop() = 0;
    // Stops the instance's work and frees it; the pointer is invalid afterwards.
    virtual void Release() = 0;

protected:
    ~AyameInstance() = default;  // only Release frees an instance
};

// Opens the library's own sound output. Nonzero when the library is ready; without
// a usable output device it still becomes ready and plays to nowhere.
// window, sharedOutput, allocate and deallocate are accepted and ignored (the game passes
// its main window and three nulls).
using AyameInitializeFunc = uint8_t (*)(void* window, void* sharedOutput, void* allocate,
                                        void* deallocate);
// Stops and joins every worker, frees every instance and closes the output. Safe
// before, after or without a successful Initialize, and more than once.
using AyameUninitializeFunc = void (*)();
// A new stopped instance for the Ogg Vorbis file at path ('\' or '/' separated,
// relative to the current directory), or null when the file cannot be opened as one.
// keepPlayingInBackground is accepted and ignored: music never mutes with the window.
using AyameCreateInstanceFromFileFunc = AyameInstance* (*)(const char* path,
                                                          int32_t keepPlayingInBackground);
// The text of the last failure of an export ("" when none).
using AyameGetLastErrorFunc = const char* (*)();

// The export names, in the order the game binds them.
constexpr const char* kAyameInitializeName = "Ayame_Initialize";
constexpr const char* kAyameUninitializeName = "Ayame_Uninitialize";
constexpr const char* kAyameCreateInstanceFromFileName = "Ayame_CreateInstanceFromFile";
constexpr const char* kAyameGetLastErrorName = "Ayame_GetLastError";
