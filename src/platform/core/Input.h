#pragma once
// What the player did this frame. The window backend (or the headless driver's script) fills an
// InputState once per frame; game code reads it through the static queries.
// Positions are in screen pixels with y growing upwards; on desktop the screen is the 9:16 play
// area inside the window.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELLED };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    glm::vec2 position{0.0f};
};

struct InputState {
    std::vector<Touch> touches;
    bool pointerPressed = false;   // primary button went down this frame
    bool pointerDown = false;      // primary button held this frame (true on the press frame too)
    bool pointerReleased = false;  // primary button went up this frame
    glm::vec2 pointerPosition{0.0f};
    // The current press was begun by a key or a controller button acting as the finger (Space,
    // Enter, a controller's A), not by a mouse or a touch: it has no place of its own.
    bool pointerByKey = false;
    std::vector<std::string> keysDown;  // keys that went down this frame, lower-case names
    std::vector<std::string> keysUp;    // keys that went up this frame, lower-case names
};

class Input {
  public:
    // Replaces the state read by the queries; called once per frame before the scene runs.
    static void SetState(const InputState& state);
    static const InputState& State() { return state; }
    static void SetScreenSize(glm::vec2 size) { screenSize = size; }
    static glm::vec2 ScreenSize() { return screenSize; }

    static int TouchCount() { return static_cast<int>(state.touches.size()); }
    static const Touch& GetTouch(int index) { return state.touches.at(index); }
    // Primary pointer only (button 0); other buttons read false.
    static bool GetMouseButtonDown(int button) { return button == 0 && state.pointerPressed; }
    static bool GetMouseButton(int button) { return button == 0 && state.pointerDown; }
    static bool GetMouseButtonUp(int button) { return button == 0 && state.pointerReleased; }
    static glm::vec2 MousePosition() { return state.pointerPosition; }
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);

  private:
    static inline InputState state;
    static inline glm::vec2 screenSize{720.0f, 1280.0f};
};
