#pragma once
// What the player did this frame. The window backend (or the headless driver's script) fills an
// InputState once per frame; game code reads it through the static queries.
// Positions are in screen pixels with y growing upwards; on desktop the screen is the 9:16 play
// area inside the window.
//
// Presses the UI takes (one that lands on a control, any while a full-screen menu is up) are
// marked, and gameplay reads only the presses left to it. A mark lasts from the frame it is made
// up to and including the frame its press ends, so a press taken half way is never seen ending.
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

    // --- presses taken by the UI; call from the UI's input phase, before Update ---
    // The primary pointer's press (when one is down or ends this frame) belongs to the UI.
    static void TakePointer();
    // The press of the listed touch `fingerId` belongs to the UI.
    static void TakeTouch(int fingerId);
    // Every press down or ending now belongs to the UI, as a cancelled touch: a menu came up
    // over play.
    static void TakeAllPresses();
    static bool IsPointerTaken() { return pointerTaken; }
    static bool IsTouchTaken(int fingerId);
    // The primary pointer's press is the platform's copy of a touch (it went down while a touch
    // was listed, and not by a key): a reader that reads the touches leaves it alone, so one
    // finger is one press whatever frame each reading reports its edges in.
    static bool IsPointerATouch() { return pointerIsTouch; }

  private:
    // Whether `next` carries on the pointer press of the current state.
    static bool PointerPressGoesOn(const InputState& next);
    // Drops the marks of touches whose press is not listed as going on in `next`.
    static void KeepTakenTouchesOf(const InputState& next);

    static inline InputState state;
    static inline bool pointerTaken = false;
    static inline bool pointerIsTouch = false;
    static inline std::vector<int> takenTouches;
    static inline glm::vec2 screenSize{720.0f, 1280.0f};
};
