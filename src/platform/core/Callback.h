#pragma once
// A method bound to an object. Two callbacks are equal when they call the same method on the same
// object, which is how event lists find the entry to remove. A callback bound to an Object (a
// component) does nothing once that object has been freed.
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

template <class... Args>
class Callback {
  public:
    Callback() = default;

    template <class T>
    Callback(T* target, void (T::*method)(Args...)) : target_(target) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "method pointer too large to bind");
        std::memcpy(methodBytes_.data(), &method, sizeof(method));
        invoke_ = &InvokeAs<T>;
        if constexpr (requires { target->LifeToken(); }) {
            token_ = target->LifeToken();
            watchesLife_ = true;
        }
    }

    // Calls the bound method; nothing happens when the target is gone or nothing is bound.
    void operator()(Args... args) const {
        if (IsCallable()) {
            invoke_(target_, methodBytes_, args...);
        }
    }
    bool IsCallable() const { return invoke_ != nullptr && !(watchesLife_ && token_.expired()); }
    const void* Target() const { return target_; }
    bool operator==(const Callback& other) const {
        return target_ == other.target_ && methodBytes_ == other.methodBytes_;
    }

  private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class T>
    static void InvokeAs(void* target, const MethodBytes& bytes, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<T*>(target)->*method)(args...);
    }

    void* target_ = nullptr;
    MethodBytes methodBytes_{};
    void (*invoke_)(void*, const MethodBytes&, Args...) = nullptr;
    std::weak_ptr<const void> token_;
    bool watchesLife_ = false;
};
