#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Index: canvases | layout | hit testing | presses

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    canvases_.reserve(4);
    ordered_.reserve(4);
    modals_.reserve(4);
}

UiSystem::~UiSystem() = default;

// --- canvases ---

void UiSystem::AfterFirstFrame() {
    drawRoom_ = 0;
    scene_.VisitEveryObject([&](const GameObject& object) {
        for (const auto& component : object.Components()) {
            if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                drawRoom_ += text->MostGlyphsDrawn();
            } else if (dynamic_cast<const Image*>(component.get()) != nullptr) {
                drawRoom_ += 1;
            }
        }
    });
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        // The draw order lists at most every canvas: room for it now, not in a frame.
        ordered_.reserve(canvases_.capacity());
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(ordered_, &canvas);
}

void UiSystem::AddModal(ModalPanel& modal) {
    if (std::find(modals_.begin(), modals_.end(), &modal) == modals_.end()) {
        modals_.push_back(&modal);
    }
}

void UiSystem::RemoveModal(ModalPanel& modal) {
    std::erase(modals_, &modal);
}

const std::vector<Canvas*>& UiSystem::Canvases() {
    ordered_.clear();
    for (Canvas* canvas : canvases_) {
        if (canvas->IsActiveAndEnabled()) {
            ordered_.push_back(canvas);
        }
    }
    // Insertion sort: stable, in place, and the list is a handful long.
    for (size_t i = 1; i < ordered_.size(); ++i) {
        Canvas* moving = ordered_[i];
        size_t j = i;
        while (j > 0 && ordered_[j - 1]->sortOrder > moving->sortOrder) {
            ordered_[j] = ordered_[j - 1];
            --j;
        }
        ordered_[j] = moving;
    }
    return ordered_;
}

// --- layout ---

namespace {
void LayoutChildren(Transform& transform, glm::vec2 size, glm::vec2 pivot) {
    for (Transform* child : transform.Children()) {
        GameObject& object = child->GetGameObject();
        // Hidden objects are laid out when they are read or shown; a canvas lays out its own.
        if (!object.ActiveInHierarchy() || object.GetComponent<Canvas>() != nullptr) {
            continue;
        }
        if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            const glm::vec2 childSize = rect->LayoutIn(size, pivot);
            LayoutChildren(*child, childSize, rect->Pivot());
        } else {
            LayoutChildren(*child, glm::vec2(0.0f), glm::vec2(0.5f));
        }
    }
}
}  // namespace

void UiSystem::LayoutAll() {
    for (Canvas* canvas : Canvases()) {
        canvas->Apply();
        LayoutChildren(canvas->GetTransform(), canvas->Size(), glm::vec2(0.5f));
    }
}

void UiSystem::EarlyUpdate(float dt) {
    (void)dt;
    LayoutAll();
    ProcessInput();
}

// --- hit testing ---

namespace {
bool CatchesPresses(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            if (image->raycastTarget) {
                return true;
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (text->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const Button*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Reverse draw order: later siblings first, children before their parent.
GameObject* HitTree(Transform& transform, glm::vec2 point, bool isRoot) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy() || (!isRoot && object.GetComponent<Canvas>() != nullptr)) {
        return nullptr;
    }
    const std::vector<Transform*>& children = transform.Children();
    for (size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = HitTree(*children[i], point, false)) {
            return hit;
        }
    }
    if (isRoot) {
        return nullptr;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr && CatchesPresses(object) && rect->LaidOutContains(point)) {
        return &object;
    }
    return nullptr;
}
}  // namespace

GameObject* UiSystem::Raycast(glm::vec2 point) {
    const std::vector<Canvas*>& canvases = Canvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        if (GameObject* hit = HitTree(canvases[i]->GetTransform(), point, true)) {
            return hit;
        }
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(glm::vec2 point) {
    GameObject* hit = Raycast(point);
    for (Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        for (const auto& component : object.Components()) {
            auto* button = dynamic_cast<Button*>(component.get());
            if (button != nullptr && button->Enabled()) {
                // A button that is not interactable still takes the press, and does nothing.
                return button->interactable ? button : nullptr;
            }
        }
        if (object.GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

Button* UiSystem::PressedButton() const {
    return pressed_.Get();
}

namespace {
// The last default button in draw order below `transform`, or null.
Button* LastDefault(Transform& transform, bool isRoot) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy() || (!isRoot && object.GetComponent<Canvas>() != nullptr)) {
        return nullptr;
    }
    const std::vector<Transform*>& children = transform.Children();
    for (size_t i = children.size(); i-- > 0;) {
        if (Button* found = LastDefault(*children[i], false)) {
            return found;
        }
    }
    for (const auto& component : object.Components()) {
        auto* button = dynamic_cast<Button*>(component.get());
        if (button != nullptr && button->Enabled() && button->isDefault && button->interactable) {
            return button;
        }
    }
    return nullptr;
}
}  // namespace

Button* UiSystem::DefaultButton() {
    const std::vector<Canvas*>& canvases = Canvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        if (Button* found = LastDefault(canvases[i]->GetTransform(), true)) {
            return found;
        }
    }
    return nullptr;
}

// --- presses ---

void UiSystem::ProcessInput() {
    const InputState& input = Input::State();
    if (!Input::IsPointerATouch()) {
        ProcessPointer(input);
    }
    ProcessTouches(input);
    // A menu up now, or brought up by a control just clicked, cancels every press under it: a
    // hold begun in play must not end in play behind the menu, nor after it.
    if (ModalShown()) {
        Input::TakeAllPresses();
    }
}

void UiSystem::ProcessPointer(const InputState& input) {
    if (input.pointerPressed) {
        if (TakesPress(input.pointerByKey, input.pointerPosition)) {
            Input::TakePointer();
        }
        BeginPress(input.pointerByKey ? Source::KEY : Source::POINTER, 0, input.pointerPosition,
                   input);
    }
    if (source_ == Source::POINTER || source_ == Source::KEY) {
        if (input.pointerReleased) {
            EndPress(input.pointerPosition, true);
        } else if (!input.pointerDown) {
            // The release never came (the window lost the pointer): let go without a click.
            EndPress(input.pointerPosition, false);
        } else {
            TrackPress(input.pointerPosition);
        }
    }
}

void UiSystem::ProcessTouches(const InputState& input) {
    for (const Touch& touch : input.touches) {
        if (touch.phase == TouchPhase::BEGAN) {
            if (TakesPress(false, touch.position)) {
                Input::TakeTouch(touch.fingerId);
            }
            BeginPress(Source::TOUCH, touch.fingerId, touch.position, input);
        }
        if (source_ != Source::TOUCH || touch.fingerId != fingerId_) {
            continue;
        }
        if (touch.phase == TouchPhase::ENDED) {
            EndPress(touch.position, true);
        } else if (touch.phase == TouchPhase::CANCELLED) {
            EndPress(touch.position, false);
        } else {
            TrackPress(touch.position);
        }
    }
}

bool UiSystem::TakesPress(bool byKey, glm::vec2 point) {
    if (ModalShown()) {
        return true;
    }
    // A key press has no place: it is the UI's when it holds a default button.
    return byKey ? DefaultButton() != nullptr : Raycast(point) != nullptr;
}

bool UiSystem::StillHeld(const InputState& input) const {
    if (source_ == Source::POINTER || source_ == Source::KEY) {
        return input.pointerDown && !input.pointerReleased;
    }
    for (const Touch& touch : input.touches) {
        if (touch.fingerId == fingerId_) {
            return touch.phase != TouchPhase::ENDED && touch.phase != TouchPhase::CANCELLED;
        }
    }
    return false;
}

void UiSystem::BeginPress(Source source, int fingerId, glm::vec2 point, const InputState& input) {
    if (source_ != Source::NONE) {
        // One button held at a time: a second finger's press leaves the held button alone; a
        // press whose end was never reported gives way to the new one.
        if (StillHeld(input)) {
            return;
        }
        EndPress(point, false);
    }
    Button* button = source == Source::KEY ? DefaultButton() : ButtonAt(point);
    if (button == nullptr) {
        return;
    }
    source_ = source;
    fingerId_ = fingerId;
    pressed_ = button;
    button->pressed = true;
    button->pointerOver = true;
}

void UiSystem::TrackPress(glm::vec2 point) {
    if (source_ == Source::KEY) {
        return;  // a key press stays on its button wherever the mouse is
    }
    if (Button* button = pressed_.Get()) {
        button->pointerOver = ButtonAt(point) == button;
    }
}

void UiSystem::EndPress(glm::vec2 point, bool released) {
    Button* button = pressed_.Get();
    const bool byKey = source_ == Source::KEY;
    source_ = Source::NONE;
    pressed_.Reset();
    if (button == nullptr) {
        return;
    }
    // A button hidden while held has forgotten its press (Button::OnDisable).
    const bool held = button->pressed;
    button->pressed = false;
    button->pointerOver = false;
    // Only a release over the button that took the press clicks it; the handler runs last, as
    // it may change anything (hide this screen, load another level).
    if (released && held && button->IsActiveAndEnabled() && (byKey || ButtonAt(point) == button)) {
        button->Click();
    }
}
