/*
 * Switches a window between full screen and windowed through SDL, and on X11 without a window
 * manager also moves and sizes it directly, as nobody else would carry out the request. The
 * windowed place and size are remembered before going full screen, and PlaceWithoutManager uses
 * them on the way back. Xlib is reached through a table of functions loaded on first use; without
 * it, or on other systems, SDL's own handling stands alone.
 */
#include "platform/app/WindowFullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Needs both SDL's X11 support and the Xlib headers at build time. The headers give only types and
// constants; the functions are found while running.
#define STAIRBLADE_X11_PLACEMENT 1
#endif

namespace {

#ifdef STAIRBLADE_X11_PLACEMENT
// Xlib, looked up at run time from the library SDL itself loaded, so the game links no X11.
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XMoveResizeWindow) moveResizeWindow = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XSync) sync = nullptr;

    // The load is tried once and its outcome kept for the run. A null `flush` doubles as the mark
    // of failure: it stays null when the library does not open, and Load clears it when a function
    // it checks for is missing.
    static const Xlib* Get() {
        static const Xlib lib = Load();
        return lib.flush != nullptr ? &lib : nullptr;
    }

  private:
    static Xlib Load() {
        Xlib lib;
        void* handle = SDL_LoadObject("libX11.so.6");
        if (handle == nullptr) {
            return lib;
        }
        lib.internAtom =
            reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(handle, "XInternAtom"));
        lib.getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(
            SDL_LoadFunction(handle, "XGetWindowProperty"));
        lib.free = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(handle, "XFree"));
        lib.moveResizeWindow = reinterpret_cast<decltype(&XMoveResizeWindow)>(
            SDL_LoadFunction(handle, "XMoveResizeWindow"));
        lib.flush = reinterpret_cast<decltype(&XFlush)>(SDL_LoadFunction(handle, "XFlush"));
        lib.getWindowAttributes = reinterpret_cast<decltype(&XGetWindowAttributes)>(
            SDL_LoadFunction(handle, "XGetWindowAttributes"));
        lib.sync = reinterpret_cast<decltype(&XSync)>(SDL_LoadFunction(handle, "XSync"));
        if (lib.internAtom == nullptr || lib.getWindowProperty == nullptr || lib.free == nullptr ||
            lib.moveResizeWindow == nullptr) {
            lib.flush = nullptr;
        }
        return lib;
    }
};

// A window manager that follows the desktop conventions names its check window on the root.
bool ManagerRuns(const Xlib& x, Display* display) {
    // True asks for the atom only if it already exists. None then means that nothing on this
    // display has ever used the name, so no such manager has announced itself.
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads one 32-bit item, enough for a single window id, and False leaves the property in
    // place. A property that is not set also returns Success, but with type None and count 0,
    // hence the three tests below.
    const int status = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                           XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    // Xlib allocates the buffer, so it must go back through XFree whether or not the answer was
    // the wanted one.
    if (data != nullptr) {
        x.free(data);
    }
    return found;
}
#endif

}  // namespace

void WindowFullscreen::ShownSize(SDL_Window* window, int& width, int& height) {
    // SDL's figure is the fallback; the X server's own replaces it where it can be asked.
    SDL_GetWindowSize(window, &width, &height);
#ifdef STAIRBLADE_X11_PLACEMENT
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the struct it fills, so it must be set before
    // the call.
    SDL_VERSION(&info.version);
    const Xlib* x = Xlib::Get();
    if (x == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // Waits until the server has handled the requests sent so far, such as a resize just made.
    // False keeps the queued events for SDL to read.
    x->sync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    // Here a non-zero status means success, the opposite of XGetWindowProperty.
    if (x->getWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
        width = attributes.width;
        height = attributes.height;
    }
#endif
}

void WindowFullscreen::Set(SDL_Window* window, bool full) {
    // Remembers only when leaving windowed mode. Asking for full screen twice would otherwise
    // store the full-screen size as the one to return to.
    if (full && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        RememberWindowed(window);
    }
    SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    PlaceWithoutManager(window, full);
}

void WindowFullscreen::Toggle(SDL_Window* window) {
    // Reads the state from the window itself, so it stays right when something else changed it.
    // Desktop full screen includes this flag's bit.
    Set(window, (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0);
}

void WindowFullscreen::RememberWindowed(SDL_Window* window) {
    SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
}

void WindowFullscreen::Settle(SDL_Window* window, int windowedWidth, int windowedHeight) {
    // Must come before the two lines below: it stores the window's current size, which they
    // replace with the caller's. A window opened full screen would otherwise have no windowed size
    // to return to.
    RememberWindowed(window);
    windowedWidth_ = windowedWidth;
    windowedHeight_ = windowedHeight;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        PlaceWithoutManager(window, true);
    }
}

// True only when the window was moved and sized here. With a manager running it keeps out, since
// SDL's request goes to that manager.
bool WindowFullscreen::PlaceWithoutManager(SDL_Window* window, bool full) const {
#ifdef STAIRBLADE_X11_PLACEMENT
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const Xlib* x = Xlib::Get();
    Display* display = info.info.x11.display;
    if (x == nullptr || ManagerRuns(*x, display)) {
        return false;
    }
    // SDL already counts the window as the size it asked for: make the real one match.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    if (full) {
        SDL_Rect bounds;
        // Uses the display the window is on: on a second 1920 x 1080 screen to the right of a
        // first one, the window goes to 1920, 0 and not to 0, 0.
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
            return false;
        }
        left = bounds.x;
        top = bounds.y;
        width = bounds.w;
        height = bounds.h;
    } else {
        // SDL may still report the full-screen size here: the size it had before.
        left = windowedX_;
        top = windowedY_;
        width = windowedWidth_;
        height = windowedHeight_;
    }
    x->moveResizeWindow(display, info.info.x11.window, left, top, static_cast<unsigned>(width),
                        static_cast<unsigned>(height));
    // Xlib holds requests in a buffer; this sends them now, without waiting for the server to act.
    x->flush(display);
    return true;
#else
    (void)window;
    (void)full;
    return false;
#endif
}
