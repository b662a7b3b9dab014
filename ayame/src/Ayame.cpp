// The music library. Each instance owns an Ogg Vorbis decoder and a worker thread
// fed by a 32-request queue; the worker decodes, converts to the output's rate and
// format and fills a ring that the output's callback mixes. Calls from the game only
// queue requests or flip flags and never wait for decoding or the device. Music that
// stops (Stop, a new PlayLoop, Release, Uninitialize) fades out over 8 ms instead of
// being cut where it stands; what starts next follows the fade and starts at its
// first sample, unfaded.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ayame/Ayame.h"
#include "ayame/AyameTest.h"

#define AYAME_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kRequestSlots = 32;
constexpr int kRingFrames = 16384;      // about a third of a second of output
constexpr int kDecodeFrames = 1024;     // frames asked of the decoder at a time
constexpr int kTransferFrames = 4096;   // converted frames moved into the ring at a time
constexpr int kDefaultRate = 48000;
constexpr int kDeviceFrames = 1024;
constexpr int kFrameBytes = 2 * sizeof(float);  // the output is stereo float
constexpr auto kFullRingWait = std::chrono::milliseconds(10);
constexpr int kFadeMilliseconds = 8;
constexpr float kPi = 3.14159265358979f;    // how long stopped music takes to fall silent
constexpr auto kShutDownFadeLimit = std::chrono::milliseconds(250);
constexpr auto kSettleLimit = std::chrono::seconds(10);

enum class RequestKind : uint8_t { SetVolume, PlayLoop, Stop };

struct Request {
    RequestKind kind;
    float volume;      // SetVolume
    uint32_t stops;    // PlayLoop: the instance's stop count when it was asked for
    uint64_t tails;    // PlayLoop: the fading tails made by then, which it plays after
};

class Stream;

// The last moments of music that was told to stop, falling to silence: the frames
// its ring held, at its gain, shaped by a half cosine from full to nothing. The
// output mixes it like a stream until it is spent; it outlives the stream it came from.
// Music started after it waits for it to end, so the two never add up.
struct Tail {
    std::vector<float> frames;   // interleaved left, right, already faded
    size_t at = 0;               // frames mixed so far
    uint64_t number = 0;         // 1 for the library's first tail, then counting up
    int endsAt = 0;              // mixer: where in the frames just mixed it ended
};

// The library's state, on the heap, so that it outlives every static destructor
// that runs before the library's own clean-up at exit or unloading, which frees it.
struct Library {
    std::mutex callLock;             // the calls of the game; never taken by a worker or the device
    std::vector<Stream*> live;       // created, not yet released
    std::vector<Stream*> released;   // released, worker not yet joined
    bool initialized = false;
    bool audioStarted = false;       // our SDL_InitSubSystem succeeded
    SDL_AudioDeviceID device = 0;
    std::atomic<int> rate{0};        // output frames a second
    int captureRate = 0;             // test seam: mix on request instead of a device
    bool toldNowhere = false;

    std::mutex mixLock;              // the streams the output mixes; held by the mixer
    std::vector<Stream*> mixing;
    std::vector<Tail> fading;        // under mixLock
    uint64_t tailsMade = 0;          // under mixLock

    std::mutex errorLock;
    char lastError[512] = "";

    std::mutex gateLock;             // test seam: workers parked before decoding
    std::condition_variable gateOpened;
    bool gateClosed = false;
    int heldWorkers = 0;
};

Library& Lib()
{
    static Library* library = new Library;
    return *library;
}

void SetError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetError(const char* format, ...)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.errorLock);
    va_list args;
    va_start(args, format);
    std::vsnprintf(lib.lastError, sizeof lib.lastError, format, args);
    va_end(args);
}

float VolumeToGain(float volume)
{
    if (!(volume > 0.0f)) return 0.0f;  // also NaN
    if (volume >= 100.0f) return 1.0f;
    return volume / 100.0f;
}

class Stream final : public AyameInstance {
public:
    void SetVolume(float volume) override { Push({RequestKind::SetVolume, volume, 0, 0}); }
    // Whatever plays fades out from the next mix on; the worker starts the track again
    // from its first sample, heard once every fade made so far has ended.
    void PlayLoop() override
    {
        const uint64_t tails = FadeOut();
        Push({RequestKind::PlayLoop, 0.0f, stops.load(), tails});
    }
    void Stop() override
    {
        FadeOut();  // fading from the next mix on, before the worker gets to it
        Push({RequestKind::Stop, 0.0f, 0, 0});
    }
    // Silences the stream from the next mix on; what it was about to play becomes a
    // fading tail the output mixes instead. Holds the mixer's lock for a copy of at
    // most 8 ms of frames. Returns the number of tails the library has made.
    uint64_t FadeOut();
    // Mixer, under mixLock: the stream waits for the tails up to this number.
    uint64_t StartsAfterTail() const { return startAfterTail.load(); }
    void Release() override;

    // Main thread, under callLock.
    bool Open(const char* path);
    bool Start();
    void AskToQuit();
    void Join()
    {
        if (worker.joinable()) worker.join();
    }
    bool Finished() const { return finished.load(); }
    bool Joinable() const { return worker.joinable(); }
    // Test seam: true once the queue is taken and the ring holds `frames` (or the
    // stream is not playing).
    bool Settled(int frames);

    // Mixer, under mixLock: adds up to `frames` frames at the stream's gain.
    void MixInto(float* out, int frames);

    ~Stream()
    {
        if (converter) SDL_FreeAudioStream(converter);
        if (opened) ov_clear(&file);
        if (source) std::fclose(source);
    }

private:
    void Push(const Request& request);
    void Run();
    void Apply(const Request& request);
    void Restart();
    void ClearRing();
    int RingSpace();
    void MoveConverted();
    void DecodeChunk();
    bool OpenDecoder();
    bool MakeConverter(int sourceRate);
    void WaitAtGate();

    FILE* source = nullptr;          // until the decoder takes it
    std::string name;
    OggVorbis_File file;
    bool opened = false;
    bool broken = false;             // the decoder could not be set up: a silent instance
    std::thread worker;
    std::atomic<bool> finished{false};

    std::mutex queueLock;            // main thread and worker; held only to push or take
    std::condition_variable queueChanged;
    Request queue[kRequestSlots];
    int queued = 0;
    bool quit = false;
    std::atomic<uint32_t> pushed{0}, applied{0};

    // Silent while these differ: Stop counts up at once, the worker copies the count
    // a PlayLoop was asked with when it restarts the stream.
    std::atomic<uint32_t> stops{0}, playStops{0};
    std::atomic<float> gain{1.0f};
    std::atomic<bool> playing{false};  // written by the worker only
    std::atomic<uint64_t> startAfterTail{0};  // written by the worker at a restart

    // The worker's decoding state.
    SDL_AudioStream* converter = nullptr;
    int sourceRate = 0;
    bool decodedSinceStart = false;
    float decoded[kDecodeFrames * 2];
    float transfer[kTransferFrames * 2];

    std::mutex ringLock;             // worker and mixer
    float ring[kRingFrames * 2];
    int ringRead = 0, ringCount = 0;
};

// A regular file only, opened without ever waiting: a FIFO (or a device) named as
// a track would hold the game's thread for good, so it counts as a missing file.
FILE* OpenRegularFile(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

// Only a look at the file's first page: an Ogg page that opens a Vorbis stream.
// Setting the decoder up (its code books, the stream's length) is decoding work and
// is left to the worker; a file that fails there becomes a silent instance.
bool Stream::Open(const char* path)
{
    source = OpenRegularFile(path);
    if (!source) return false;
    unsigned char page[27 + 255 + 7];
    size_t got = std::fread(page, 1, sizeof page, source);
    if (got < 28 || std::memcmp(page, "OggS", 4) != 0) return false;
    size_t body = 27 + page[26];
    if (got < body + 7 || std::memcmp(page + body, "\x01vorbis", 7) != 0) return false;
    name = path;
    return std::fseek(source, 0, SEEK_SET) == 0;
}

// The worker's first step.
bool Stream::OpenDecoder()
{
    if (ov_open(source, &file, nullptr, 0) != 0) return false;
    source = nullptr;  // the decoder owns and closes it now
    opened = true;
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) return false;
    return MakeConverter(static_cast<int>(info->rate));
}

bool Stream::Start()
{
    try {
        worker = std::thread(&Stream::Run, this);
    } catch (...) {
        return false;
    }
    return true;
}

bool Stream::MakeConverter(int rate)
{
    if (converter) SDL_FreeAudioStream(converter);
    converter = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, AUDIO_F32SYS, 2, Lib().rate);
    sourceRate = rate;
    return converter != nullptr;
}

void Stream::Push(const Request& request)
{
    {
        std::lock_guard<std::mutex> guard(queueLock);
        if (quit) return;
        if (queued == kRequestSlots) {
            SetError("request queue full: request dropped");
            return;
        }
        queue[queued++] = request;
        pushed.fetch_add(1);
    }
    queueChanged.notify_one();
}

void Stream::AskToQuit()
{
    FadeOut();
    {
        std::lock_guard<std::mutex> guard(queueLock);
        quit = true;
    }
    queueChanged.notify_one();
}

int Stream::RingSpace()
{
    std::lock_guard<std::mutex> guard(ringLock);
    return kRingFrames - ringCount;
}

void Stream::ClearRing()
{
    std::lock_guard<std::mutex> guard(ringLock);
    ringRead = ringCount = 0;
}

void Stream::WaitAtGate()
{
    Library& lib = Lib();
    std::unique_lock<std::mutex> lock(lib.gateLock);
    if (!lib.gateClosed) return;
    ++lib.heldWorkers;
    lib.gateOpened.wait(lock, [&lib] { return !lib.gateClosed; });
    --lib.heldWorkers;
}

void Stream::Run()
{
    Library& lib = Lib();
    {
        std::lock_guard<std::mutex> guard(lib.mixLock);
        lib.mixing.push_back(this);
    }
    if (!OpenDecoder()) {
        broken = true;
        SetError("cannot decode %s", name.c_str());
    }
    for (;;) {
        Request batch[kRequestSlots];
        int count = 0;
        {
            std::unique_lock<std::mutex> lock(queueLock);
            auto woken = [this] { return quit || queued > 0; };
            if (!woken()) {
                if (!playing.load())
                    queueChanged.wait(lock, woken);
                else if (RingSpace() == 0)
                    queueChanged.wait_for(lock, kFullRingWait, woken);
            }
            if (quit) break;
            count = queued;
            std::copy(queue, queue + count, batch);
            queued = 0;
        }
        for (int i = 0; i < count; ++i) Apply(batch[i]);
        applied.fetch_add(static_cast<uint32_t>(count));

        if (playing.load()) {
            MoveConverted();
            if (playing.load() && RingSpace() > 0) {
                DecodeChunk();
                MoveConverted();
            }
        }
    }
    {
        std::lock_guard<std::mutex> guard(lib.mixLock);
        lib.mixing.erase(std::remove(lib.mixing.begin(), lib.mixing.end(), this), lib.mixing.end());
    }
    finished.store(true);
}

void Stream::Apply(const Request& request)
{
    switch (request.kind) {
    case RequestKind::SetVolume:
        gain.store(VolumeToGain(request.volume));
        break;
    case RequestKind::PlayLoop:
        if (broken) break;
        Restart();
        startAfterTail.store(request.tails);
        // A Stop asked for after this PlayLoop keeps the stream silent until its own
        // request comes up.
        playStops.store(request.stops);
        break;
    case RequestKind::Stop:
        playing.store(false);
        ClearRing();
        if (converter) SDL_AudioStreamClear(converter);
        break;
    }
}

void Stream::Restart()
{
    ClearRing();
    SDL_AudioStreamClear(converter);
    decodedSinceStart = false;
    playing.store(ov_pcm_seek(&file, 0) == 0);
}

// Converted frames into the ring, as many as fit.
void Stream::MoveConverted()
{
    int space = RingSpace();
    int available = SDL_AudioStreamAvailable(converter) / kFrameBytes;
    int frames = std::min({space, available, kTransferFrames});
    if (frames <= 0) return;
    int got = SDL_AudioStreamGet(converter, transfer, frames * kFrameBytes);
    if (got <= 0) return;
    frames = got / kFrameBytes;

    std::lock_guard<std::mutex> guard(ringLock);
    int write = (ringRead + ringCount) % kRingFrames;
    int first = std::min(frames, kRingFrames - write);
    std::memcpy(ring + write * 2, transfer, first * kFrameBytes);
    std::memcpy(ring, transfer + first * 2, (frames - first) * kFrameBytes);
    ringCount += frames;
}

// One step of the decoder; at the end of the file it goes back to the first sample,
// so the loop joins without a gap. A file with no samples, or one that breaks,
// stops playing instead of spinning.
void Stream::DecodeChunk()
{
    WaitAtGate();
    float** pcm = nullptr;
    int link = 0;
    long frames = ov_read_float(&file, &pcm, kDecodeFrames, &link);
    if (frames == 0) {
        if (!decodedSinceStart || ov_pcm_seek(&file, 0) != 0) playing.store(false);
        decodedSinceStart = false;
        return;
    }
    if (frames == OV_HOLE) return;  // a damaged page: decoding goes on after it
    vorbis_info* info = frames > 0 ? ov_info(&file, link) : nullptr;
    if (!info || info->channels < 1) {
        playing.store(false);
        return;
    }
    if (info->rate != sourceRate && !MakeConverter(static_cast<int>(info->rate))) {
        playing.store(false);
        return;
    }
    // Vorbis channel order puts the right channel second for 2 and 4 channels and
    // third (after the centre) for 3 and 5 to 8.
    int channels = info->channels;
    const float* left = pcm[0];
    const float* right = channels == 1 ? pcm[0] : (channels == 2 || channels == 4) ? pcm[1] : pcm[2];
    for (long i = 0; i < frames; ++i) {
        decoded[2 * i] = left[i];
        decoded[2 * i + 1] = right[i];
    }
    if (SDL_AudioStreamPut(converter, decoded, static_cast<int>(frames) * kFrameBytes) != 0) {
        playing.store(false);
        return;
    }
    decodedSinceStart = true;
}

void Stream::MixInto(float* out, int frames)
{
    float g = gain.load();
    std::lock_guard<std::mutex> guard(ringLock);
    // Checked under the ring's lock, which FadeOut holds while it takes the tail: a
    // frame is either mixed here or in the tail, never both.
    if (stops.load() != playStops.load()) return;
    int count = std::min(frames, ringCount);
    for (int i = 0; i < count; ++i) {
        int at = (ringRead + i) % kRingFrames;
        out[2 * i] += g * ring[2 * at];
        out[2 * i + 1] += g * ring[2 * at + 1];
    }
    ringRead = (ringRead + count) % kRingFrames;
    ringCount -= count;
}

bool Stream::Settled(int frames)
{
    if (applied.load() != pushed.load()) return false;
    if (!playing.load()) return true;
    std::lock_guard<std::mutex> guard(ringLock);
    return ringCount >= frames;
}

int FadeFrames(int rate)
{
    return std::max(1, rate * kFadeMilliseconds / 1000);
}

uint64_t Stream::FadeOut()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> mix(lib.mixLock);
    std::lock_guard<std::mutex> guard(ringLock);
    const bool audible = stops.load() == playStops.load();
    stops.fetch_add(1);
    if (!audible || ringCount == 0) return lib.tailsMade;
    const int length = FadeFrames(lib.rate.load());
    const int count = std::min(ringCount, length);
    const float g = gain.load();
    Tail tail;
    try {
        tail.frames.resize(static_cast<size_t>(count) * 2);
    } catch (const std::bad_alloc&) {
        return lib.tailsMade;  // no memory for a tail: the music stops where it stands
    }
    for (int i = 0; i < count; ++i) {
        const int from = (ringRead + i) % kRingFrames;
        const float shape =
            0.5f * (1.0f + std::cos(kPi * static_cast<float>(i + 1) / static_cast<float>(length + 1)));
        tail.frames[2 * i] = g * shape * ring[2 * from];
        tail.frames[2 * i + 1] = g * shape * ring[2 * from + 1];
    }
    tail.number = lib.tailsMade + 1;
    try {
        lib.fading.push_back(std::move(tail));
        lib.tailsMade = tail.number;
    } catch (const std::bad_alloc&) {
    }
    return lib.tailsMade;
}

void MixOutput(float* out, int frames)
{
    Library& lib = Lib();
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard<std::mutex> guard(lib.mixLock);
    // The tails first, each noting where in these frames it ends.
    for (Tail& tail : lib.fading) {
        const size_t left = tail.frames.size() / 2 - tail.at;
        const size_t count = std::min(static_cast<size_t>(frames), left);
        for (size_t i = 0; i < 2 * count; ++i) out[i] += tail.frames[2 * tail.at + i];
        tail.at += count;
        // A tail that goes on past these frames holds back what waits for it to the end.
        tail.endsAt = left > count ? frames : static_cast<int>(count);
    }
    // A stream started after tails begins where the last of them ends.
    for (Stream* stream : lib.mixing) {
        int from = 0;
        for (const Tail& tail : lib.fading)
            if (tail.number <= stream->StartsAfterTail()) from = std::max(from, tail.endsAt);
        if (from < frames) stream->MixInto(out + 2 * from, frames - from);
    }
    lib.fading.erase(std::remove_if(lib.fading.begin(), lib.fading.end(),
                                    [](const Tail& tail) { return tail.at * 2 >= tail.frames.size(); }),
                     lib.fading.end());
}

bool Fading(Library& lib)
{
    std::lock_guard<std::mutex> guard(lib.mixLock);
    return !lib.fading.empty();
}

void SDLCALL DeviceCallback(void*, Uint8* bytes, int length)
{
    MixOutput(reinterpret_cast<float*>(bytes), length / kFrameBytes);
}

// Under callLock: joins and frees the released workers that have ended, and then
// the oldest while more than one is left, so at most one released worker is ever
// pending. That one was told to end at the previous release and in a running game
// has long finished its decoding step.
void Reap(Library& lib)
{
    auto& released = lib.released;
    for (size_t i = 0; i < released.size();) {
        if (released[i]->Finished()) {
            released[i]->Join();
            delete released[i];
            released.erase(released.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    while (released.size() > 1) {
        released.front()->Join();
        delete released.front();
        released.erase(released.begin());
    }
}

void Stream::Release()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    lib.live.erase(std::remove(lib.live.begin(), lib.live.end(), this), lib.live.end());
    AskToQuit();
    lib.released.push_back(this);
    Reap(lib);
}

// Under callLock: every worker stopped, joined and freed, the output closed.
void ShutDown(Library& lib)
{
    {
        std::lock_guard<std::mutex> gate(lib.gateLock);
        lib.gateClosed = false;
    }
    lib.gateOpened.notify_all();

    std::vector<Stream*> all = lib.live;
    all.insert(all.end(), lib.released.begin(), lib.released.end());
    lib.live.clear();
    lib.released.clear();
    for (Stream* stream : all) stream->AskToQuit();
    // Music that was playing fades out before the device closes: its tail is mixed,
    // then two more periods of silence carry the last of it out of the device's buffer.
    if (lib.device) {
        if (Fading(lib)) {
            const auto limit = std::chrono::steady_clock::now() + kShutDownFadeLimit;
            while (Fading(lib) && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(2 * 1000 * kDeviceFrames / std::max(1, lib.rate.load())));
        }
        SDL_CloseAudioDevice(lib.device);
    }
    lib.device = 0;
    {
        std::lock_guard<std::mutex> guard(lib.mixLock);
        lib.fading.clear();
    }
    for (Stream* stream : all) {
        stream->Join();
        delete stream;
    }
    if (lib.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lib.audioStarted = false;
    lib.initialized = false;
    lib.rate = 0;
}

// A process that ends without Uninitialize (the window closed from its caption) or
// unloads the library without it still stops and joins every worker here, so no
// thread runs on into exit or into unloaded code.
__attribute__((destructor)) void EndLibrary()
{
    Library* lib = &Lib();
    {
        std::lock_guard<std::mutex> guard(lib->callLock);
        ShutDown(*lib);
    }
    delete lib;
}

}  // namespace

AYAME_EXPORT uint8_t Ayame_Initialize(void*, void*, void*, void*)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    if (lib.initialized) return 1;
    lib.initialized = true;
    lib.rate = kDefaultRate;
    if (lib.captureRate > 0) {
        lib.rate = lib.captureRate;
        return 1;
    }
    lib.audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (lib.audioStarted) {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = kDefaultRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = DeviceCallback;
        lib.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (lib.device) {
            lib.rate = have.freq;
            SDL_PauseAudioDevice(lib.device, 0);
        }
    }
    if (!lib.device && !lib.toldNowhere) {
        std::fprintf(stderr, "Ayame: no audio device (%s); music plays to nowhere\n", SDL_GetError());
        lib.toldNowhere = true;
    }
    return 1;
}

AYAME_EXPORT void Ayame_Uninitialize()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    ShutDown(lib);
}

AYAME_EXPORT AyameInstance* Ayame_CreateInstanceFromFile(const char* path, int32_t)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    Reap(lib);
    if (!lib.initialized) {
        SetError("not initialised");
        return nullptr;
    }
    if (!path) {
        SetError("no file name");
        return nullptr;
    }
    char native[4096];
    size_t length = std::strlen(path);
    if (length >= sizeof native) {
        SetError("file name too long");
        return nullptr;
    }
    for (size_t i = 0; i <= length; ++i) native[i] = path[i] == '\\' ? '/' : path[i];

    Stream* stream = new (std::nothrow) Stream;
    if (!stream) {
        SetError("out of memory");
        return nullptr;
    }
    if (!stream->Open(native)) {
        SetError("cannot open %s as Ogg Vorbis", native);
        delete stream;
        return nullptr;
    }
    if (!stream->Start()) {
        SetError("cannot start a worker for %s", native);
        delete stream;
        return nullptr;
    }
    lib.live.push_back(stream);
    return stream;
}

AYAME_EXPORT const char* Ayame_GetLastError()
{
    return Lib().lastError;
}

AYAME_EXPORT void AyameTest_UseCaptureOutput(int rate)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    lib.captureRate = rate > 0 ? rate : 0;
}

AYAME_EXPORT int AyameTest_OutputRate()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    return lib.rate;
}

AYAME_EXPORT int AyameTest_ReadOutput(float* out, int frames)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    if (!lib.initialized || lib.device || lib.captureRate == 0 || !out || frames <= 0) return 0;
    int done = 0;
    while (done < frames) {
        int chunk = std::min(frames - done, kRingFrames / 2);
        auto limit = std::chrono::steady_clock::now() + kSettleLimit;
        for (;;) {
            bool settled = true;
            for (Stream* stream : lib.live) settled = settled && stream->Settled(chunk);
            for (Stream* stream : lib.released) settled = settled && stream->Finished();
            if (settled || std::chrono::steady_clock::now() > limit) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        MixOutput(out + done * 2, chunk);
        done += chunk;
    }
    return done;
}

AYAME_EXPORT void AyameTest_HoldWorkers(int hold)
{
    Library& lib = Lib();
    {
        std::lock_guard<std::mutex> gate(lib.gateLock);
        lib.gateClosed = hold != 0;
    }
    lib.gateOpened.notify_all();
}

AYAME_EXPORT int AyameTest_HeldWorkers()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> gate(lib.gateLock);
    return lib.heldWorkers;
}

AYAME_EXPORT int AyameTest_InstanceCount()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    return static_cast<int>(lib.live.size() + lib.released.size());
}

AYAME_EXPORT int AyameTest_WorkerCount()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.callLock);
    int count = 0;
    for (Stream* stream : lib.live) count += stream->Joinable();
    for (Stream* stream : lib.released) count += stream->Joinable();
    return count;
}
