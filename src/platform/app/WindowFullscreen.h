#pragma once
// Full screen for the game window, that also holds where no window manager runs (a bare X
// server, a kiosk): there SDL's request changes only SDL's idea of the window's size and the
// game would draw a screen-sized picture into the smaller window, cutting its edges off. With
// no manager to place it, the window is moved and sized over the display by hand.
struct SDL_Window;

class WindowFullscreen {
  public:
    // Turns full screen on or off for `window`; call from the main thread.
    void Set(SDL_Window* window, bool full);
    // Switches it (F11, Alt+Enter).
    void Toggle(SDL_Window* window);
    // The window's size as the window system shows it (on X11, asked of the server: it can
    // differ from what SDL counts); SDL's size elsewhere.
    static void ShownSize(SDL_Window* window, int& width, int& height);
    // After the window was created (at `windowedWidth` x `windowedHeight`, the size to return
    // to): makes sure a full-screen window covers the display.
    void Settle(SDL_Window* window, int windowedWidth, int windowedHeight);

  private:
    void RememberWindowed(SDL_Window* window);
    // Where no window manager runs: puts the window over its display (`full`) or back where it
    // stood windowed. Returns false when a manager runs (or the window is not an X11 one).
    bool PlaceWithoutManager(SDL_Window* window, bool full) const;

    // Where the window stood before full screen.
    int windowedX_ = 0;
    int windowedY_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};
