#pragma once
// An ordered listener list: the static events of the game and the event bus are built on it.
// Subscribing appends (a duplicate is called twice); unsubscribing removes every entry with the
// same object and method; raising calls a snapshot of the list in subscription order, so a change
// made during a raise takes effect from the next raise. A change during a raise writes into a
// spare list kept with the room of the one being raised, so listeners leaving then (the level's
// end unsubscribing from the event that announced it) take no memory.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/KeptRoom.h"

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
        KeepSpareRoom();
    }
    // Room for `count` more listeners, on top of those subscribed and the room kept by earlier
    // calls, so that they subscribe without memory (listeners that join in play as they are
    // enabled); more still may subscribe, and grow the list.
    void KeepRoom(size_t count) {
        MakeWritable();
        KeepRoomFor(*listeners_, roomKept_, count);
        KeepSpareRoom();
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
    void Clear() {
        listeners_.reset();
        spare_.reset();
        roomKept_ = 0;
    }

  private:
    using List = std::vector<Listener>;

    // Copy-on-write: a raise in progress keeps its own snapshot alive while the list changes.
    // The copy goes into the spare when no raise holds it, and the list raised becomes the spare.
    void MakeWritable() {
        if (!listeners_) {
            listeners_ = std::make_shared<List>();
            return;
        }
        if (listeners_.use_count() == 1) {
            return;
        }
        std::shared_ptr<List> raised = std::move(listeners_);
        if (spare_ && spare_.use_count() == 1) {
            *spare_ = *raised;
            listeners_ = std::move(spare_);
        } else {
            listeners_ = std::make_shared<List>(*raised);
        }
        spare_ = std::move(raised);
    }
    // The spare gets the list's room while no raise holds it.
    void KeepSpareRoom() {
        if (!spare_) {
            spare_ = std::make_shared<List>();
        }
        if (spare_.use_count() == 1) {
            spare_->reserve(listeners_->capacity());
        }
    }

    std::shared_ptr<List> listeners_;
    std::shared_ptr<List> spare_;
    size_t roomKept_ = 0;  // listeners promised room by KeepRoom
};
