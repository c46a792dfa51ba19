#pragma once
// Whether the game window is in front: the game pauses (no frames, no drawing) while the window
// has lost focus, is minimised or hidden, or the app is sent to the background, and resumes when
// all of that is undone. Pure over SDL events, so it is tested without a window.
union SDL_Event;

class WindowActivity {
  public:
    // Whether losing focus pauses (true for a player). Scripted runs (a frame count given) turn
    // it off: another window taking focus, as any new window does without a window manager,
    // must not stall them for good. Minimising and hiding pause either way.
    void SetPausesOnFocusLoss(bool pauses) { pausesOnFocusLoss_ = pauses; }

    // Applies one SDL event (window and app events; others are ignored). True when it changed
    // whether the game is paused.
    bool Handle(const SDL_Event& event);
    bool IsPaused() const {
        return (pausesOnFocusLoss_ && !focused_) || minimized_ || hidden_ || background_;
    }

  private:
    // A new window is taken to be in front until told otherwise: without a window manager
    // (Xvfb, kiosks) no focus event may ever arrive.
    bool focused_ = true;
    bool pausesOnFocusLoss_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
};
