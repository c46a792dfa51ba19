#pragma once
// An ordered listener list: the static events of the game and the event bus are built on it.
// Subscribing appends (a duplicate is called twice); unsubscribing removes every entry with the
// same object and method; raising calls a snapshot of the list in subscription order, so a change
// made during a raise takes effect from the next raise.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"

template <class... Args>
class Event {
  public:
    using Listener = Callback<Args...>;

    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Subscribe(Listener(target, method));
    }
    void Subscribe(const Listener& listener) {
        MakeWritable();
        listeners_->push_back(listener);
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Unsubscribe(Listener(target, method));
    }
    void Unsubscribe(const Listener& listener) {
        if (!listeners_) {
            return;
        }
        MakeWritable();
        std::erase(*listeners_, listener);
    }

    // Calls every listener subscribed when the raise began; does nothing when there are none.
    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
        if (!snapshot) {
            return;
        }
        for (const Listener& listener : *snapshot) {
            listener(args...);
        }
    }

    size_t Count() const { return listeners_ ? listeners_->size() : 0; }
    void Clear() { listeners_.reset(); }

  private:
    // Copy-on-write: a raise in progress keeps its own snapshot alive while the list changes.
    void MakeWritable() {
        if (!listeners_) {
            listeners_ = std::make_shared<std::vector<Listener>>();
        } else if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
        }
    }

    std::shared_ptr<std::vector<Listener>> listeners_;
};
