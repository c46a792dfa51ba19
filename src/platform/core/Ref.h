#pragma once
// Weak handle to a game object, a transform or a component. It tests false once the target has
// been freed (a destroyed object is freed at the end of the frame, or at once by DestroyImmediate).
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Watches `target` (may be null).
    Ref(T* target) : target_(target) {
        if (target != nullptr) {
            token_ = target->LifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    // The target, or null once it has been freed.
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "Ref used after its target was destroyed; test it first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};
