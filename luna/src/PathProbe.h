// Questions the drawing-path choice asks without making an OpenGL context in the
// game's own process (PathProbe.cpp).
#pragma once
#include <SDL.h>

#include <string>

namespace LunaInternal {

// 1 when the window's X display offers a way to render directly on a graphics
// card, 0 when it offers none (its OpenGL can only be a processor rasteriser),
// -1 when the window is not on X or the display cannot be asked.
int DisplayOffersDirectRendering(SDL_Window* window);

// What a child process found when it made the renderer SDL makes by itself.
struct ProbeAnswer {
    bool started = false;    // the child ran
    bool answered = false;   // and said what it made, or that it made none
    bool made = false;
    std::string rendererName;
    bool accelerated = false;
    std::string glRenderer;   // empty when not OpenGL
    std::string detail;       // why nothing was made, or why there is no answer
};
ProbeAnswer ProbeRenderer();

// Test seams: how long the child may take, and a fault it acts out ("crash",
// "hang", "garble"; empty for none).
void SetProbeTimeout(int ms);
void SetProbeFault(const char* fault);

}  // namespace LunaInternal
