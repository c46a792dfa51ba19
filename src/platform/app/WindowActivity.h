#pragma once
// Whether the game window is in front: the game pauses (no frames, no drawing) while the window
// has lost focus, is minimised or hidden, or the app is sent to the background, and resumes when
// all of that is undone. Pure over SDL events, so it is tested without a window.
union SDL_Event;

class WindowActivity {
  public:
    // Applies one SDL event (window and app events; others are ignored). True when it changed
    // whether the game is paused.
    bool Handle(const SDL_Event& event);
    bool IsPaused() const { return !focused_ || minimized_ || hidden_ || background_; }
    // Whether the window has keyboard focus (a loss cancels held touches).
    bool IsFocused() const { return focused_; }

  private:
    // A new window is taken to be in front until told otherwise: without a window manager
    // (Xvfb, kiosks) no focus event may ever arrive.
    bool focused_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
};
