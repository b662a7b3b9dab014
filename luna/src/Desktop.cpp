// What the window system does for the window that SDL does not say: whether a
// request for full screen is carried out. Kept apart from the window code, as the
// X headers define many short names.
#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace LunaInternal {
bool WindowSystemDoesFullScreen(SDL_Window* sdl);
}

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// One property of an X window as 32-bit items of the given type; empty when it
// is missing, of another type, or the window is gone.
std::vector<unsigned long> XProperty(Display* display, Window of, const char* name, Atom type) {
    std::vector<unsigned long> items;
    Atom property = XInternAtom(display, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
    int status = XGetWindowProperty(display, of, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                                    &data);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (status == Success && data != nullptr && actualType == type && format == 32) {
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);   // format 32 comes as longs
        items.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return items;
}

// Whether a window manager runs on this X screen and announces full screen: its
// check window names itself, and the root's list of supported states holds it.
bool XManagerDoesFullScreen(Display* display, Window sdlWindow) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, sdlWindow, &attributes) == 0) return false;
    Window root = attributes.root;
    std::vector<unsigned long> check = XProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1) return false;
    std::vector<unsigned long> itself = XProperty(display, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (itself.size() != 1 || itself[0] != check[0]) return false;   // left behind by a manager that has ended
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    for (unsigned long atom : XProperty(display, root, "_NET_SUPPORTED", XA_ATOM))
        if (Atom(atom) == fullScreen) return true;
    return false;
}
#endif

}  // namespace

namespace LunaInternal {

// On X that takes a window manager that does it; without one the request changes
// nothing on the screen while SDL lays the picture out for the whole desktop.
bool WindowSystemDoesFullScreen(SDL_Window* sdl) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        return XManagerDoesFullScreen(info.info.x11.display, info.info.x11.window);
#else
    (void)sdl;
#endif
    return true;
}

}  // namespace LunaInternal
