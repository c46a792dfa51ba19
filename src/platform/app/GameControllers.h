#pragma once
// The game controllers plugged in while the window runs: opened as SDL reports them (those present
// at start and any plugged in later), closed when unplugged. Their buttons reach the InputMapper
// as SDL events; a haptic pulse rumbles each one that can rumble. With no controller nothing
// happens and nothing is logged.
#include <vector>

union SDL_Event;
struct _SDL_GameController;

class GameControllers {
  public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens or closes a controller on SDL's device added / removed events; ignores the rest.
    void Handle(const SDL_Event& event);
    // A short rumble of `strength` (0..1) on every open controller that can; the rest ignore it.
    void Rumble(float strength, int milliseconds);
    // How many controllers are open now.
    int Count() const { return static_cast<int>(open_.size()); }
    // Closes every controller (before SDL quits).
    void CloseAll();

  private:
    std::vector<_SDL_GameController*> open_;
};
