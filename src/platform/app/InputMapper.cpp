/*
 * Turns SDL events and direct calls into the one InputState a frame reads: touches, a pointer and
 * key names. Handle translates coordinates and names, then calls the touch, pointer and key
 * methods, which raise an operation for listeners and update the state. Input gathers until State
 * is read; BeginFrame must come after that read, because it drops what lasts a single frame. A
 * press and release arriving within one frame are spread over successive frames, so a quick tap is
 * still seen as both.
 */
#include "platform/app/InputMapper.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <SDL.h>

#include <glm/common.hpp>
#include "platform/app/InputRecorder.h"

namespace {
// Room reserved up front, not a limit: further touches still get slots.
constexpr size_t kExpectedTouches = 10;
// Keys that also hold the pointer down. They are spelled in lower case to match what AddKey
// stores, and each one's index here picks its bit in pointerHolders_.
constexpr std::string_view kFingerKeys[] = {"space", "return", "keypad enter"};

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
}
}  // namespace

InputMapper::InputMapper() {
    slots_.reserve(kExpectedTouches);
    state_.touches.reserve(kExpectedTouches);
    state_.keysDown.reserve(8);
    state_.keysUp.reserve(8);
    pendingPointerToggles_.reserve(8);
}

void InputMapper::SetWindowSize(glm::vec2 windowSize, glm::vec2 drawableSize) {
    // At least 1 in each direction, since FromWindow divides by the window size.
    windowSize_ = glm::max(windowSize, glm::vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
    area_ = PlayArea::Fit(glm::ivec2(glm::round(drawableSize_)));
}

void InputMapper::BeginFrame() {
    // Ended touches go before pending ends are applied below; the other way round, a pending end
    // would be erased before any frame saw it.
    std::erase_if(slots_, [](const Slot& slot) { return IsOver(slot.touch.phase); });
    for (Slot& slot : slots_) {
        if (slot.endPending) {
            slot.touch.phase = slot.cancelPending ? TouchPhase::CANCELLED : TouchPhase::ENDED;
            slot.endPending = false;
        } else {
            slot.touch.phase = TouchPhase::STATIONARY;
        }
    }
    state_.pointerPressed = false;
    state_.pointerReleased = false;
    pointerEdgeThisFrame_ = false;
    // One held-back toggle per frame, oldest first. Marking the edge as used makes a change
    // arriving later in this frame queue up behind it.
    if (!pendingPointerToggles_.empty()) {
        const bool byKey = pendingPointerToggles_.front() != 0;
        pendingPointerToggles_.erase(pendingPointerToggles_.begin());
        ApplyPointerToggle(byKey);
        pointerEdgeThisFrame_ = true;
    }
    state_.keysDown.clear();
    state_.keysUp.clear();
}

void InputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            // SDL made this touch from the mouse, which already arrives as the pointer.
            if (finger.touchId == SDL_MOUSE_TOUCHID) {
                return;
            }
            const glm::vec2 position = FromNormalized(finger.x, finger.y);
            Slot* slot = FindSdlSlot(finger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (slot == nullptr) {
                    const int fingerId = FreeFingerId();
                    TouchBegin(fingerId, position);
                    // TouchBegin adds the slot to the vector, so it is looked up afterwards. It is
                    // there because FreeFingerId returned an id no slot had.
                    Slot* made = FindSlot(fingerId);
                    made->fromSdl = true;
                    made->sdlFinger = finger.fingerId;
                }
            } else if (slot != nullptr && event.type == SDL_FINGERMOTION) {
                TouchMove(slot->touch.fingerId, position);
            } else if (slot != nullptr) {
                TouchEnd(slot->touch.fingerId, position, false);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            PointerMove(
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                PointerButton(event.type == SDL_MOUSEBUTTONDOWN,
                              FromWindow(static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y)));
            }
            return;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                KeyDown(SDL_GetKeyName(event.key.keysym.sym));
            }
            return;
        case SDL_KEYUP:
            KeyUp(SDL_GetKeyName(event.key.keysym.sym));
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* button = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
                ControllerButton(static_cast<int>(event.cbutton.which), button,
                                 event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return;
        default:
            return;
    }
}

void InputMapper::PointerMove(glm::vec2 position) {
    operations.pointerMove.Raise(position, drawableSize_);
    state_.pointerPosition = area_.FromDrawable(position);
}

void InputMapper::PointerButton(bool down, glm::vec2 position) {
    // Tested before HoldPointer changes the bit, so listeners hear only real changes of the mouse
    // button, not a second down or a stray up.
    if (((pointerHolders_ & kMouse) != 0) != down) {
        operations.pointer.Raise(down, position, drawableSize_);
    }
    state_.pointerPosition = area_.FromDrawable(position);
    HoldPointer(kMouse, down);
}

// The pointer is down while at least one source bit is set. With Space held, pressing Return
// changes nothing, and letting go of Space keeps it down until Return is up too. Only the first
// hold and the last release make an edge.
void InputMapper::HoldPointer(uint32_t source, bool down) {
    const bool wasHeld = pointerHolders_ != 0;
    pointerHolders_ = down ? (pointerHolders_ | source) : (pointerHolders_ & ~source);
    if ((pointerHolders_ != 0) == wasHeld) {
        return;
    }
    const bool byKey = source != kMouse;
    // A frame shows one edge at most. A click within one frame applies its press now and queues
    // its release for the next BeginFrame; later edges join the queue to keep their order.
    if (!pointerEdgeThisFrame_ && pendingPointerToggles_.empty()) {
        ApplyPointerToggle(byKey);
        pointerEdgeThisFrame_ = true;
    } else {
        pendingPointerToggles_.push_back(byKey ? 1 : 0);
    }
}

// Edges strictly alternate, so flipping pointerDown is enough. A release leaves pointerByKey as
// the press set it.
void InputMapper::ApplyPointerToggle(bool byKey) {
    if (state_.pointerDown) {
        state_.pointerDown = false;
        state_.pointerReleased = true;
    } else {
        state_.pointerDown = true;
        state_.pointerPressed = true;
        state_.pointerByKey = byKey;
    }
}

void InputMapper::TouchBegin(int fingerId, glm::vec2 position) {
    if (FindSlot(fingerId) != nullptr) {
        return;
    }
    operations.touch.Raise(fingerId, TouchPhase::BEGAN, position, drawableSize_);
    Slot slot;
    slot.touch.fingerId = fingerId;
    slot.touch.phase = TouchPhase::BEGAN;
    slot.touch.position = area_.FromDrawable(position);
    slots_.push_back(slot);
}

void InputMapper::TouchMove(int fingerId, glm::vec2 position) {
    Slot* slot = FindSlot(fingerId);
    // A finger that has ended, or whose end is waiting, no longer moves.
    if (slot == nullptr || IsOver(slot->touch.phase) || slot->endPending) {
        return;
    }
    operations.touch.Raise(fingerId, TouchPhase::MOVED, position, drawableSize_);
    slot->touch.position = area_.FromDrawable(position);
    // A new touch stays BEGAN for its first frame even if it moves, only at the newer position.
    if (slot->touch.phase != TouchPhase::BEGAN) {
        slot->touch.phase = TouchPhase::MOVED;
    }
}

void InputMapper::TouchEnd(int fingerId, glm::vec2 position, bool cancelled) {
    Slot* slot = FindSlot(fingerId);
    if (slot == nullptr || IsOver(slot->touch.phase) || slot->endPending) {
        return;
    }
    operations.touch.Raise(fingerId, cancelled ? TouchPhase::CANCELLED : TouchPhase::ENDED,
                           position, drawableSize_);
    slot->touch.position = area_.FromDrawable(position);
    // The game has not seen this touch begin yet. Down and up in frame 5 read as BEGAN in 5 and
    // ENDED in 6, and the slot is gone in 7.
    if (slot->touch.phase == TouchPhase::BEGAN) {
        slot->endPending = true;
        slot->cancelPending = cancelled;
    } else {
        slot->touch.phase = cancelled ? TouchPhase::CANCELLED : TouchPhase::ENDED;
    }
}

void InputMapper::AddKey(std::vector<std::string>& keys, std::string_view name) {
    std::string& key = keys.emplace_back(name);
    // tolower needs an unsigned char value: a negative char from a non-ASCII name would be
    // undefined behaviour.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

// Expects the name already in lower case.
bool InputMapper::IsFingerKey(std::string_view name) {
    return std::find(std::begin(kFingerKeys), std::end(kFingerKeys), name) != std::end(kFingerKeys);
}

void InputMapper::KeyDown(std::string_view name) {
    Key(name, true);
}

void InputMapper::KeyUp(std::string_view name) {
    Key(name, false);
}

void InputMapper::Key(std::string_view name, bool down) {
    if (name.empty()) {
        return;
    }
    std::vector<std::string>& keys = down ? state_.keysDown : state_.keysUp;
    AddKey(keys, name);
    operations.key.Raise(keys.back(), down);
    for (size_t i = 0; i < std::size(kFingerKeys); ++i) {
        if (keys.back() == kFingerKeys[i]) {
            HoldPointer(kFirstKeyBit << i, down);
        }
    }
}

void InputMapper::ControllerButton(int controller, std::string_view button, bool down) {
    if (button.empty()) {
        return;
    }
    std::string name = "controller ";
    name += button;
    AddKey(down ? state_.keysDown : state_.keysUp, name);
    operations.key.Raise((down ? state_.keysDown : state_.keysUp).back(), down);
    if (button == "a") {
        // Wraps the id into the bits set aside for controllers; the second modulo handles negative
        // ids, as -1 gives the last bit. Ids exactly kControllerBits apart share a bit.
        const int bit = (controller % kControllerBits + kControllerBits) % kControllerBits;
        HoldPointer(kFirstControllerBit << bit, down);
    }
}

void InputMapper::ReleaseAll() {
    for (Slot& slot : slots_) {
        // Stored positions are in play area terms and TouchEnd takes drawable ones, hence the
        // conversion back. TouchEnd only marks slots, so the loop's vector keeps its size.
        TouchEnd(slot.touch.fingerId, area_.ToDrawable(slot.touch.position), true);
    }
    if ((pointerHolders_ & kMouse) != 0) {
        operations.pointer.Raise(false, area_.ToDrawable(state_.pointerPosition), drawableSize_);
    }
    // Clears every source at once, giving at most one release edge.
    HoldPointer(~0u, false);
}

// Rebuilds the touch list from the slots, including those that ended this frame. The reference is
// to the mapper's own state, so later input and BeginFrame change it.
const InputState& InputMapper::State() {
    state_.touches.clear();
    for (const Slot& slot : slots_) {
        state_.touches.push_back(slot.touch);
    }
    return state_;
}

// SDL's y runs down from the top, the drawable's up from the bottom: y 0.25 on a 1280 pixel
// drawable becomes 960.
glm::vec2 InputMapper::FromNormalized(float x, float y) const {
    return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

glm::vec2 InputMapper::FromWindow(float x, float y) const {
    // On high-DPI screens the two sizes differ: window 360x640 and drawable 720x1280 turn (90,
    // 160) into (180, 960).
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return {x * scale.x, drawableSize_.y - y * scale.y};
}

InputMapper::Slot* InputMapper::FindSlot(int fingerId) {
    for (Slot& slot : slots_) {
        if (slot.touch.fingerId == fingerId) {
            return &slot;
        }
    }
    return nullptr;
}

InputMapper::Slot* InputMapper::FindSdlSlot(int64_t sdlFinger) {
    for (Slot& slot : slots_) {
        // Skips ended touches, so an SDL finger id reused within the same frame starts a fresh
        // touch.
        if (slot.fromSdl && slot.sdlFinger == sdlFinger && !IsOver(slot.touch.phase) &&
            !slot.endPending) {
            return &slot;
        }
    }
    return nullptr;
}

// The smallest id no slot has, so 0 and 2 in use give 1. Ended touches still count until
// BeginFrame erases them, which keeps ids unique within a frame.
int InputMapper::FreeFingerId() const {
    int id = 0;
    while (std::any_of(slots_.begin(), slots_.end(),
                       [id](const Slot& slot) { return slot.touch.fingerId == id; })) {
        ++id;
    }
    return id;
}
