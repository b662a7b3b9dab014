// The music library is opened at run time and bound through its four exports; every
// call below is safe while it is not loaded. Each started track is a new instance;
// the one it replaces is stopped and released, so at most one is held.
#include "game/audio/Audio.h"

#include <cstdio>

#include "ayame/Ayame.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/Win.h"

namespace {

const char* const kLibraryFile = "libAyame.so";

const char* const kMusicFiles[MusicTrack::Count] = {
    "music\\let_me_space.ogg",  // Title
    "music\\black_out.ogg",     // StageA
    "music\\rest_room.ogg",     // StageB
    "music\\lost_space.ogg",    // StageC
    "music\\product_line.ogg",  // Boss
    "music\\logic.ogg",         // LastBoss
    "music\\city.ogg",          // Ending
};

// The entry points bound from ayameModule; null while it is not loaded.
AyameInitializeFunc ayameInitialize = nullptr;
AyameUninitializeFunc ayameUninitialize = nullptr;
AyameCreateInstanceFromFileFunc ayameCreateInstanceFromFile = nullptr;
AyameGetLastErrorFunc ayameGetLastError = nullptr;

template <typename Function>
Function Bind(const char* name)
{
    return reinterpret_cast<Function>(Win::GetProcAddress(ayameModule, name));
}

void UnloadLibrary()
{
    Win::FreeLibrary(ayameModule);
    ayameModule = nullptr;
    ayameInitialize = nullptr;
    ayameUninitialize = nullptr;
    ayameCreateInstanceFromFile = nullptr;
    ayameGetLastError = nullptr;
}

}  // namespace

bool BindAudioLibrary()
{
    // The program folder is the current directory once the program has started.
    char path[4096];
    char folder[4000];
    if (Win::GetCurrentDirectory(folder, sizeof folder) > 0)
        std::snprintf(path, sizeof path, "%s/%s", folder, kLibraryFile);
    else
        std::snprintf(path, sizeof path, "%s", kLibraryFile);

    ayameModule = Win::LoadLibrary(path);
    if (ayameModule == nullptr) {
        Win::MessageBox(nullptr, "Ayame.dll failed to load...", "ERROR", MB_ICONERROR);
        return false;
    }

    ayameInitialize = Bind<AyameInitializeFunc>(kAyameInitializeName);
    ayameUninitialize = Bind<AyameUninitializeFunc>(kAyameUninitializeName);
    ayameCreateInstanceFromFile = Bind<AyameCreateInstanceFromFileFunc>(kAyameCreateInstanceFromFileName);
    ayameGetLastError = Bind<AyameGetLastErrorFunc>(kAyameGetLastErrorName);
    if (ayameInitialize == nullptr || ayameUninitialize == nullptr || ayameCreateInstanceFromFile == nullptr ||
        ayameGetLastError == nullptr) {
        quitting = 1;
        UnloadLibrary();
        Win::MessageBox(nullptr, "Ayame.dll didn't load properly...", "ERROR", MB_ICONERROR);
        return false;
    }

    if (ayameInitialize(Luna::GetWindowHandle(), nullptr, nullptr, nullptr) == 0) {
        quitting = 1;
        Win::MessageBox(Luna::GetWindowHandle(), "Ayame.dll didn't initialize properly...", "ERROR", MB_ICONERROR);
        ayameUninitialize();
        UnloadLibrary();
        Luna::Exit();
    }
    return true;
}

void LoadMusicPaths()
{
    for (int track = 0; track < MusicTrack::Count; ++track)
        std::snprintf(musicPaths[track], kPathSize, "%s", kMusicFiles[track]);
    std::snprintf(currentMusicPath, kPathSize, "%s", musicPaths[MusicTrack::Title]);
}

void PlayMusic(int track)
{
    // The stop is queued to the old instance; it is never played again.
    if (currentMusic != nullptr) currentMusic->Stop();
    if (track >= 0 && track < MusicTrack::Count)
        std::snprintf(currentMusicPath, kPathSize, "%s", musicPaths[track]);
    // With the music off the stopped instance stays the current one.
    if (options.musicOff == 1) return;

    if (currentMusic != nullptr) currentMusic->Release();
    currentMusic = nullptr;
    if (ayameCreateInstanceFromFile != nullptr) currentMusic = ayameCreateInstanceFromFile(currentMusicPath, 1);
    if (currentMusic == nullptr) return;  // no music until the next PlayMusic
    currentMusic->SetVolume(100.0f);
    currentMusic->PlayLoop();
}

int StageMusicTrack(int choice)
{
    if (choice >= 0 && choice <= 2) return MusicTrack::StageA + choice;
    return kNoTrack;
}

void StopMusic()
{
    if (currentMusic != nullptr) currentMusic->Stop();
}

void QuitGame()
{
    quitting = 1;
    if (currentMusic != nullptr) {
        currentMusic->Release();
        currentMusic = nullptr;
    }
    if (ayameModule != nullptr) {
        if (ayameUninitialize != nullptr) ayameUninitialize();
        UnloadLibrary();
    }
    Luna::Exit();
}

void PlayEffect(LSOUND sound)
{
    if (options.soundOff != 1) LunaSound::Play(sound, 0);
}
