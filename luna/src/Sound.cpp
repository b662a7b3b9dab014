// Sound effects: WAV entries of the sound archive, loaded and started on a sound
// thread of their own that a 64-slot command queue feeds, mixed in the SDL audio
// callback. The main thread never waits for the sound thread: a full queue merges
// a repeated Play of a sound already queued and drops anything else. Each sound has
// one voice, which every Play restarts from the beginning. The voices' sum goes
// through a limiter that keeps it under half of full scale (SoundMix.h).
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Internal.h"
#include "SoundEntry.h"
#include "SoundMix.h"
#include "luna/LunaTest.h"
#include "luna/Pack.h"

struct LunaSoundObject {
    char entry[LunaPack::kNameSize];
    std::string archive;
    int voice;                       // slot in the mixer, -1 when every slot is taken
    std::atomic<int> state;          // 0 not loaded yet, 1 playable, 2 failed
    std::vector<int16_t> samples;    // interleaved frames in the device's format
};

namespace {

using LunaInternal::SoundFormat;

constexpr int kQueueSize = 64;
constexpr int kMaxVoices = 256;
constexpr int kLoading = 0, kPlayable = 1, kFailed = 2;

enum class Command { Load, Play };

struct Queued {
    Command command;
    LunaSoundObject* sound;
};

// Mixer voices: written by the sound thread with the device locked, read by the callback.
using Voice = LunaInternal::MixVoice;

std::vector<LunaSoundObject*> sounds;   // main thread only
int nextVoice = 0;
std::vector<std::string> soundLog;

// The sound thread and its queue, shared under queueLock.
struct SoundThread {
    std::mutex queueLock;
    std::condition_variable wake;
    std::condition_variable idle;
    Queued queue[kQueueSize];
    int head = 0;
    int count = 0;
    std::vector<LunaSoundObject*> overflowLoads;   // loads that found the queue full
    bool stop = false;
    bool hold = false;
    bool busy = false;
    std::thread worker;
};
SoundThread* thread = nullptr;   // never destroyed at exit, so no joinable thread is left behind

std::atomic<int> merged{0};
std::atomic<int> dropped{0};
std::atomic<int> taken{0};

SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceSpec;
bool audioStarted = false;
bool reportedSilence = false;
Voice voices[kMaxVoices];
std::vector<int32_t> mixBuffer;

LunaInternal::EffectsLimiter limiter;   // the callback's alone once the device runs

void Mix(void*, Uint8* stream, int length) {
    int samples = length / int(sizeof(int16_t));
    int channels = deviceSpec.channels;
    if (int(mixBuffer.size()) < samples || channels < 1) {
        std::memset(stream, 0, size_t(length));
        return;
    }
    int frames = samples / channels;
    if (frames * channels < samples) std::memset(stream, 0, size_t(length));   // never a part frame
    LunaInternal::MixVoices(voices, kMaxVoices, channels, mixBuffer.data(), frames);
    limiter.Run(mixBuffer.data(), reinterpret_cast<int16_t*>(stream), frames, channels);
}

// The format every sound is converted to: the device's, or CD quality without one.
void TargetFormat(SDL_AudioFormat& format, Uint8& channels, int& rate) {
    if (device != 0) {
        format = deviceSpec.format;
        channels = deviceSpec.channels;
        rate = deviceSpec.freq;
    } else {
        format = AUDIO_S16SYS;
        channels = 2;
        rate = 44100;
    }
}

// Sound thread: decodes the entry and hands it to its voice.
void LoadEntry(LunaSoundObject* sound) {
    std::vector<uint8_t> data;
    LunaPack::Result read = LunaPack::ReadEntry(sound->archive.c_str(), sound->entry, data);
    if (read != LunaPack::Result::Ok) {
        std::fprintf(stderr, "luna: sound \"%s\" of %s: %s\n", sound->entry, sound->archive.c_str(),
                     LunaPack::ResultText(read));
        sound->state = kFailed;
        return;
    }
    SoundFormat target;
    TargetFormat(target.format, target.channels, target.rate);
    std::string why;
    if (!LunaInternal::DecodeSoundEntry(data.data(), data.size(), target, sound->samples, why)) {
        std::fprintf(stderr, "luna: sound \"%s\" cannot be decoded: %s\n", sound->entry, why.c_str());
        sound->state = kFailed;
        return;
    }
    const Uint8 channels = target.channels;
    if (sound->voice >= 0) {
        if (device != 0) SDL_LockAudioDevice(device);
        Voice& v = voices[sound->voice];
        v.data = sound->samples.data();
        v.frames = uint32_t(sound->samples.size() / channels);
        v.position = 0;
        v.playing = false;
        if (device != 0) SDL_UnlockAudioDevice(device);
    }
    sound->state = kPlayable;
}

// Whatever goes wrong with one entry (memory included) fails that entry alone.
void Load(LunaSoundObject* sound) {
    if (sound->state.load() != kLoading) return;
    try {
        LoadEntry(sound);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "luna: sound \"%s\" cannot be loaded: %s\n", sound->entry, e.what());
        sound->samples.clear();
        sound->state = kFailed;
    }
}

void Start(LunaSoundObject* sound) {
    Load(sound);   // a Play queued before its load finished plays after it
    if (sound->state.load() != kPlayable || sound->voice < 0) return;
    if (device != 0) SDL_LockAudioDevice(device);
    voices[sound->voice].position = 0;
    voices[sound->voice].playing = true;
    if (device != 0) SDL_UnlockAudioDevice(device);
}

void Run(SoundThread* t) {
    std::unique_lock<std::mutex> lock(t->queueLock);
    for (;;) {
        t->wake.wait(lock, [t] { return t->stop || (!t->hold && (t->count > 0 || !t->overflowLoads.empty())); });
        if (t->stop) break;
        bool isCommand = t->count > 0;
        Queued next{Command::Load, nullptr};
        if (isCommand) {
            next = t->queue[t->head];
            t->head = (t->head + 1) % kQueueSize;
            --t->count;
            ++taken;
        } else {
            next.sound = t->overflowLoads.front();
            t->overflowLoads.erase(t->overflowLoads.begin());
        }
        t->busy = true;
        lock.unlock();
        if (next.command == Command::Play) {
            Start(next.sound);
        } else {
            Load(next.sound);
        }
        lock.lock();
        t->busy = false;
        if (t->count == 0 && t->overflowLoads.empty()) t->idle.notify_all();
    }
    t->busy = false;
    t->idle.notify_all();
    lock.unlock();
    SDL_TLSCleanup();   // SDL's per-thread error text, which it frees only for threads of its own
}

// Main thread: queues a command without ever waiting for the sound thread's work.
void Enqueue(Command command, LunaSoundObject* sound) {
    if (thread == nullptr) return;
    std::lock_guard<std::mutex> lock(thread->queueLock);
    if (thread->count == kQueueSize) {
        if (command == Command::Load) {
            thread->overflowLoads.push_back(sound);
        } else {
            bool same = false;
            for (int i = 0; i < thread->count && !same; ++i) {
                const Queued& q = thread->queue[(thread->head + i) % kQueueSize];
                same = q.command == Command::Play && q.sound == sound;
            }
            if (same) {
                ++merged;   // the queued Play restarts it anyway
            } else {
                ++dropped;
            }
        }
        return;
    }
    thread->queue[(thread->head + thread->count) % kQueueSize] = Queued{command, sound};
    ++thread->count;
    thread->wake.notify_one();
}

void OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!reportedSilence)
            std::fprintf(stderr, "luna: no audio output (%s); sound effects are silent\n", SDL_GetError());
        reportedSilence = true;
        return;
    }
    audioStarted = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Mix;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceSpec, 0);
    if (device == 0) {
        if (!reportedSilence)
            std::fprintf(stderr, "luna: no audio device (%s); sound effects are silent\n", SDL_GetError());
        reportedSilence = true;
        return;
    }
    mixBuffer.assign(size_t(deviceSpec.samples) * deviceSpec.channels * 4, 0);
    limiter.Reset(deviceSpec.freq);
    SDL_PauseAudioDevice(device, 0);
}

}  // namespace

namespace LunaInternal {

bool StartSound() {
    if (thread != nullptr) return true;
    std::memset(voices, 0, sizeof voices);
    OpenDevice();
    merged = 0;
    dropped = 0;
    taken = 0;
    thread = new SoundThread;
    // Sounds created before the start are loaded first.
    for (LunaSoundObject* s : sounds)
        if (s->state.load() == kLoading) thread->overflowLoads.push_back(s);
    thread->worker = std::thread(Run, thread);
    return device != 0;
}

void StopSound() {
    if (thread != nullptr) {
        {
            std::lock_guard<std::mutex> lock(thread->queueLock);
            thread->stop = true;
        }
        thread->wake.notify_all();
        thread->worker.join();
        delete thread;
        thread = nullptr;
    }
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
    std::memset(voices, 0, sizeof voices);
}

void ReleaseSounds() {
    for (LunaSoundObject* s : sounds) delete s;
    sounds.clear();
    nextVoice = 0;
}

}  // namespace LunaInternal

namespace LunaSound {

LSOUND CreateFromPack(const char* archive, const char* entry) {
    auto* sound = new LunaSoundObject;
    std::snprintf(sound->entry, sizeof sound->entry, "%s", entry != nullptr ? entry : "");
    sound->archive = archive != nullptr ? archive : "";
    sound->voice = nextVoice < kMaxVoices ? nextVoice++ : -1;
    sound->state = kLoading;
    sounds.push_back(sound);
    Enqueue(Command::Load, sound);
    return sound;
}

// The loop flag is always 0 in this game: every sound plays once.
void Play(LSOUND sound, int) {
    if (sound == nullptr) return;
    soundLog.emplace_back(sound->entry);
    Enqueue(Command::Play, sound);
}

}  // namespace LunaSound

namespace LunaTest {

void ClearSoundLog() {
    soundLog.clear();
}

int SoundLogCount() {
    return int(soundLog.size());
}

const char* SoundLogEntry(int index) {
    if (index < 0 || index >= int(soundLog.size())) return "";
    return soundLog[size_t(index)].c_str();
}

void HoldSoundThread(bool hold) {
    if (thread == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(thread->queueLock);
        thread->hold = hold;
    }
    thread->wake.notify_all();
}

void WaitForSoundThread() {
    if (thread == nullptr) return;
    std::unique_lock<std::mutex> lock(thread->queueLock);
    thread->idle.wait(lock, [] {
        return thread->hold || thread->stop || (thread->count == 0 && thread->overflowLoads.empty() && !thread->busy);
    });
}

bool SoundLoaded(LSOUND sound) {
    return sound != nullptr && sound->state.load() == kPlayable;
}

int SoundQueueMerged() {
    return merged.load();
}

int SoundQueueDropped() {
    return dropped.load();
}

int SoundCommandsTaken() {
    return taken.load();
}

}  // namespace LunaTest
