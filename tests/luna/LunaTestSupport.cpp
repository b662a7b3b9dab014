/*
 * Gives the tests a running game library in a window of its own, and builds the pictures, sounds
 * and archives they load. SetUp registers TestWindowProc, creates the window and then initialises
 * the library; TearDown finalises it and resets the settings. Messages that reach the window
 * procedure are kept in one list shared by the whole process, which Messages and CountOf read.
 * Fixtures are built in memory, from Png or Wav through BuildArchive, and reach the disk through
 * WriteBytes.
 */
#include "LunaTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <unistd.h>

#include "PackWriter.h"

namespace LunaTestSupport {

namespace {
std::vector<Received> received;
}

// Hands out the live list and not a copy: later messages appear in it, and SetUp empties it.
std::vector<Received>& Messages() {
    return received;
}

int CountOf(uint32_t message) {
    int n = 0;
    for (const Received& r : received) n += r.message == message ? 1 : 0;
    return n;
}

LRESULT TestWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Recorded before anything is handled, so a message sent from within a case, such as the
    // WM_DESTROY of WM_CLOSE, comes after its cause in the list.
    received.push_back(Received{message, wParam});
    switch (message) {
    case WM_CREATE:
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(false);
        break;
    case WM_DESTROY:
        if (Luna::GetShowCursor() == 0) Win::ShowCursor(true);
        Win::PostQuitMessage(0);
        break;
    case WM_CLOSE:
        // The library's window handle is cleared before WM_DESTROY is sent, so the handling of
        // that message already finds it gone.
        Luna::SetWindowHandle(nullptr);
        Win::SendMessage(window, WM_DESTROY, 0, 0);
        break;
    case WM_ACTIVATEAPP:
        Luna::SetActive(wParam != 0);
        break;
    default:
        break;
    }
    // Callbacks run after the switch, so they see its effects, such as the new active state.
    // Several registered for one message all run, in index order.
    for (int i = 0; i < Luna::GetMessageCallbackCount(); ++i) {
        uint32_t m;
        LunaMessageCallback handler;
        Luna::GetMessageCallback(i, &m, &handler);
        if (m == message) handler(wParam, lParam);
    }
    return Win::DefWindowProc(window, message, wParam, lParam);
}

void LibraryTest::SetUp() {
    // Settings are reset first, so nothing an earlier test chose survives into the window and the
    // library made below. When an ASSERT here fails, the test body is skipped but TearDown still
    // runs.
    LunaTest::ResetSettings();
    received.clear();
    Luna::SetApplicationName("luna test");
    Luna::SetScreenSize(640, 480);
    Luna::SetWindowMode(1);
    WindowClass windowClass{CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, TestWindowProc, "luna test"};
    ASSERT_TRUE(Win::RegisterClass(&windowClass)) << SDL_GetError();
    window = Win::CreateWindowEx(WS_EX_ACCEPTFILES, "luna test", "luna test",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 640, 480);
    ASSERT_NE(window, nullptr);
    Win::ShowWindow(window, SW_SHOW);
    ASSERT_NE(Luna::Initialize(), 0);
    LunaTest::SetPacing(false);
    // Whatever the window system said at creation is not part of the test.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Cleared a second time, because creating and showing the window and Initialize may have
    // recorded messages. A test starts with an empty list.
    received.clear();
}

void LibraryTest::TearDown() {
    Luna::Finalize();
    LunaTest::ResetSettings();
}

// pixels holds w * h ARGB values, row by row from the top. The surface's own rows may be longer
// than w, so its index goes by pitch / 4.
std::vector<uint8_t> Png(int w, int h, const std::vector<uint32_t>& pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] =
                pixels[size_t(y) * size_t(w) + size_t(x)];
    // The memory stream cannot grow, so the buffer is made as large as the raw pixels plus 4096
    // bytes for what the format adds. It is cut to the written length afterwards.
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    // The 0 keeps the stream open after saving, since its position is needed to learn the length.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint8_t> SolidPng(int w, int h, uint32_t argb) {
    return Png(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), argb));
}

// A mono 16-bit sound at 22050 Hz. Wav(2205) has 4410 bytes of samples, declares 4446 in its RIFF
// header and is 4454 bytes long.
std::vector<uint8_t> Wav(int frames) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t dataBytes = uint32_t(frames) * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    // A ramp from -10000 to 9600 that starts again every 50 frames, which is 441 times a second.
    for (int i = 0; i < frames; ++i) u16(uint16_t(int16_t((i % 50) * 400 - 10000)));
    return out;
}

std::vector<uint8_t> BuildArchive(const std::vector<Item>& items) {
    std::vector<PackWriter::Item> packItems;
    for (const Item& i : items) packItems.push_back(PackWriter::Item{i.name, i.bytes});
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(PackWriter::BuildPack(packItems, out, error)) << error;
    return out;
}

std::string WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    // Tests run as parallel processes: each process writes fixtures of its own.
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + fileName;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f != nullptr) {
        // An empty vector may have a null data pointer, so it skips the write and leaves a file of
        // no bytes.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string WriteArchive(const std::string& fileName, const std::vector<Item>& items) {
    return WriteBytes(fileName, BuildArchive(items));
}

uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y) {
    // Rows are 640 wide, as in ReadFrame: (10, 2) is element 1290. The caller keeps x and y within
    // the screen.
    return frame[size_t(y) * 640 + size_t(x)];
}

std::vector<uint32_t> ReadFrame() {
    // ReadBackBuffer gets only a pointer, so the size here has to match the 640 x 480 screen set
    // in SetUp.
    std::vector<uint32_t> frame(640 * 480);
    EXPECT_TRUE(LunaTest::ReadBackBuffer(frame.data()));
    return frame;
}

}  // namespace LunaTestSupport
