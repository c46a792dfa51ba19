#pragma once
// The UI of one scene: the enabled canvases in draw order, the layout pass that brings every
// RectTransform's Transform up to date, and the buttons' pointer handling. Made by the first
// Canvas.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

class Button;
class Canvas;
class ModalPanel;
class GameObject;
class Scene;
class Transform;

// At the start of each frame (with the input phase, before Update) it lays the canvases out and
// reads Input: a press (primary pointer or a beginning touch) goes to the topmost raycast target
// under it, in reverse draw order; when that target is a button or lies inside one, the button is
// held, and releasing on the same button clicks it. A press made with a key or a controller
// (InputState::pointerByKey) has no place: it holds the topmost default button showing
// (Button::isDefault), whose release clicks it, and does nothing to the UI when none shows.
// A pointer press that is the platform's copy of a touch (Input::IsPointerATouch) is left to the
// touch.
//
// The UI takes (Input::TakePointer, Input::TakeTouch) the whole of every press it is meant for,
// press to release: one that lands on a raycast target, one by key while a default button shows,
// and every press while a full-screen menu (ModalPanel) is up, one already down when it came up
// included. Gameplay reads only the presses left.
class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    // Canvas bookkeeping (Canvas::OnEnable / OnDisable).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Full-screen menu bookkeeping (ModalPanel::OnEnable / OnDisable).
    void AddModal(ModalPanel& modal);
    void RemoveModal(ModalPanel& modal);
    // Whether a full-screen menu is shown.
    bool ModalShown() const { return !modals_.empty(); }
    // The enabled canvases on active objects, in draw order (sortOrder, then enabling order).
    // The list is rebuilt by each call and valid until the next.
    const std::vector<Canvas*>& Canvases();

    // Lays out every canvas, from each canvas down through its active objects.
    void LayoutAll();
    // The most 2D commands the scene's labels and images can record in one frame, were all of
    // them shown at once with texts as long as their kept room: counted at the end of the
    // scene's first frame, hidden ones and kept copies too; 0 before.
    size_t DrawRoom() const { return drawRoom_; }
    void AfterFirstFrame() override;
    // Lays out, then reads this frame's Input for the buttons.
    SystemStage Stage() const override { return SystemStage::INPUT; }
    void EarlyUpdate(float dt) override;
    // The buttons' handling of this frame's Input, and the marks of the presses the UI takes.
    void ProcessInput();

    // The topmost object under the window point that catches presses (an image or label with
    // raycastTarget, or a button), as laid out last; null when there is none.
    GameObject* Raycast(glm::vec2 point);
    // The button a press at the point would hold: the nearest enabled button at or above the
    // topmost target, when it is interactable; null otherwise.
    Button* ButtonAt(glm::vec2 point);
    // The button held by the current press, or null.
    Button* PressedButton() const;
    // The default button a key press would hold: the last drawn (topmost) interactable button
    // marked isDefault on an active object, or null.
    Button* DefaultButton();

  private:
    enum class Source : uint8_t { NONE, POINTER, KEY, TOUCH };

    void ProcessPointer(const InputState& input);
    void ProcessTouches(const InputState& input);
    // Whether a press beginning now at `point` (nowhere, when by key) is the UI's.
    bool TakesPress(bool byKey, glm::vec2 point);
    void BeginPress(Source source, int fingerId, glm::vec2 point, const InputState& input);
    void TrackPress(glm::vec2 point);
    void EndPress(glm::vec2 point, bool released);
    bool StillHeld(const InputState& input) const;

    Scene& scene_;
    size_t drawRoom_ = 0;
    std::vector<Canvas*> canvases_;    // in enabling order
    std::vector<Canvas*> ordered_;     // draw order, rebuilt by Canvases()
    std::vector<ModalPanel*> modals_;  // shown menus
    Source source_ = Source::NONE;
    int fingerId_ = 0;
    Ref<Button> pressed_;
};
