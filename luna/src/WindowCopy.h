// The CPU drawing path's copy of its frame into the window's own pixels: whole
// when the window is the frame's size, else scaled with a bilinear filter into the
// largest rectangle of the frame's shape, black around it. Every window row is
// worked out from its own index alone, so any split of the rows between threads
// gives the same pixels.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace LunaInternal {

struct WindowCopy {
    uint32_t* pixels = nullptr;   // the window's 32-bit pixels, 0x..RRGGBB
    int pitch = 0;                // pixels from one window row to the next
    int width = 0, height = 0;    // the window's
    int frameWidth = 0, frameHeight = 0;
    SDL_Rect dst{};               // where the frame goes
    // Per column and row of dst: the frame's column (row) at or before its centre,
    // and the weight of the next one in 256ths.
    std::vector<int> columns, rows;
    std::vector<int> columnWeights, rowWeights;
    // Per column, (256 - w) in four 16-bit lanes and w in four: the multipliers of
    // the two frame pixels it mixes.
    std::vector<uint16_t> columnLanes;
};

// The frame's place in a window of that size: the largest rectangle of the
// frame's shape, centred.
SDL_Rect FramePlace(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

void SetUpWindowCopy(WindowCopy& copy, int frameWidth, int frameHeight, uint32_t* pixels, int pitchBytes,
                     int windowWidth, int windowHeight);

// Window rows first..last from the frame's pixels.
void CopyRowsToWindow(const WindowCopy& copy, const uint32_t* frame, int first, int last);

// The copy on the fill workers, the calling thread only waiting (CpuDraw.cpp);
// false when there are none (one thread), and nothing was copied.
bool CpuShowOnWorkers(const uint32_t* frame, WindowCopy& copy);

// The copy the fill workers may make as they fill the frame (Graphics.cpp): the
// window's own pixels, when the window is the frame's size (every window row is
// the frame row of the same index, filled by the same worker); null otherwise.
// After such a fill NoteWindowCopiedAhead says so, and the next Present shows the
// window's pixels as they are unless the frame or the window changed meanwhile
// (SoftwarePixels, ForgetWindowCopiedAhead).
WindowCopy* WindowCopyAhead();
void NoteWindowCopiedAhead(const WindowCopy& copy);

}  // namespace LunaInternal
