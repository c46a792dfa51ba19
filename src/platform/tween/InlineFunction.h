#pragma once
// A callable kept inside the object itself, never on the heap: what a tween stores of its getter,
// setter and completion, so that starting a tween during play allocates nothing. It takes any
// copyable callable of up to `Capacity` bytes (a lambda capturing a few pointers or references, a
// std::function, another InlineFunction of a smaller capacity); a bigger one does not compile,
// rather than quietly allocating.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class Result, class... Args, size_t Capacity>
class InlineFunction<Result(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: empty, as std::function's

    template <class Callable,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, InlineFunction> &&
                                       std::is_invocable_r_v<Result, Callable&, Args...>>>
    InlineFunction(Callable&& callable) {  // NOLINT: converts as std::function does
        using Stored = std::decay_t<Callable>;
        static_assert(sizeof(Stored) <= Capacity, "capture less: the callable must fit inline");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned callable");
        if constexpr (std::is_pointer_v<Stored> || std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) {
                return;  // an empty std::function or a null pointer stays empty
            }
        }
        ::new (storage_) Stored(std::forward<Callable>(callable));
        invoke_ = &Invoke<Stored>;
        manage_ = &Manage<Stored>;
    }

    InlineFunction(const InlineFunction& other) { CopyFrom(other); }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~InlineFunction() { Reset(); }

    Result operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }
    explicit operator bool() const { return invoke_ != nullptr; }

    void Reset() {
        if (manage_ != nullptr) {
            manage_(Operation::DESTROY, storage_, nullptr);
        }
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    enum class Operation { COPY, MOVE, DESTROY };
    using Invoker = Result (*)(unsigned char*, Args&&...);
    using Manager = void (*)(Operation, unsigned char*, unsigned char*);

    template <class Stored>
    static Result Invoke(unsigned char* storage, Args&&... args) {
        auto& callable = *std::launder(reinterpret_cast<Stored*>(storage));
        return static_cast<Result>(callable(std::forward<Args>(args)...));
    }

    template <class Stored>
    static void Manage(Operation operation, unsigned char* own, unsigned char* other) {
        switch (operation) {
            case Operation::COPY:
                ::new (own) Stored(*std::launder(reinterpret_cast<const Stored*>(other)));
                break;
            case Operation::MOVE:
                ::new (own) Stored(std::move(*std::launder(reinterpret_cast<Stored*>(other))));
                std::launder(reinterpret_cast<Stored*>(other))->~Stored();
                break;
            case Operation::DESTROY:
                std::launder(reinterpret_cast<Stored*>(own))->~Stored();
                break;
        }
    }

    void CopyFrom(const InlineFunction& other) {
        if (other.manage_ != nullptr) {
            other.manage_(Operation::COPY, storage_, other.storage_);
            invoke_ = other.invoke_;
            manage_ = other.manage_;
        }
    }
    void MoveFrom(InlineFunction& other) {
        if (other.manage_ != nullptr) {
            other.manage_(Operation::MOVE, storage_, other.storage_);
            invoke_ = other.invoke_;
            manage_ = other.manage_;
            other.invoke_ = nullptr;
            other.manage_ = nullptr;
        }
    }

    // Mutable: calling a callable with a state of its own (a mutable lambda) may change it.
    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
};
