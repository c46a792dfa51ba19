/*
 * Routes game-flow events from whoever raises them to the listeners subscribed on one scene
 * component. Subscribing and raising go through Instance, which may search the active scene and
 * creates the two listener maps; leaving and reserving room go through Held, which uses just the
 * bus already found. Plain and text listeners live in separate maps, so one event can have a list
 * in each, and a raise reaches the list of its own kind.
 */
#include "flow/EventManager.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

// One row of the report view of a listener map.
struct ListenerCount {
    EVENT_TYPE eventName = EVENT_TYPE::TAPPED_START;
    int listeners = 0;
    void Fields(FieldVisitor& v) {
        v.Field("eventName", eventName);
        v.Field("listeners", listeners);
    }
};

// A map not created yet gives an empty result, so a bus that was never looked up can still be
// reported.
template <class Map>
std::vector<ListenerCount> CountsOf(const std::optional<Map>& map) {
    std::vector<ListenerCount> counts;
    if (map) {
        for (const auto& [eventName, list] : *map) {
            counts.push_back({eventName, static_cast<int>(list.Count())});
        }
    }
    return counts;
}

}  // namespace

EventManager* EventManager::Held() {
    EventManager* held = eventManager.Get();
    // A bus whose object is waiting for its end-of-frame destruction belongs to a scene that is
    // going away; the next lookup should find the new one.
    if (held != nullptr && held->GetGameObject().IsDestroyPending()) {
        return nullptr;
    }
    return held;
}

EventManager* EventManager::Instance() {
    if (EventManager* held = Held()) {
        return held;
    }
    // Cleared before the search, so that when no candidate fits, the result is null and not the
    // bus awaiting destruction.
    eventManager = nullptr;
    if (Scene* scene = Scene::Active()) {
        for (EventManager* candidate : scene->FindObjectsOfType<EventManager>()) {
            // The first match wins. Being active and enabled is tested during this search only,
            // not on later calls that find the bus still held.
            if (candidate->IsActiveAndEnabled() && !candidate->GetGameObject().IsDestroyPending()) {
                eventManager = candidate;
                break;
            }
        }
    }
    EventManager* found = eventManager.Get();
    if (found != nullptr) {
        // StartListening and both triggers dereference the maps without a check, relying on this
        // call having made them.
        found->Init();
    } else {
        Log::Error(
            "EventManager: there needs to be one active EventManager component on a GameObject "
            "in your scene");
    }
    return found;
}

// Existing maps are left alone, so finding the same bus a second time keeps its subscriptions.
void EventManager::Init() {
    if (!eventDictionary) {
        eventDictionary.emplace();
    }
    if (!eventDictionary_string) {
        eventDictionary_string.emplace();
    }
}

void EventManager::StartListening(EVENT_TYPE eventName, const Listener& listener) {
    if (EventManager* bus = Instance()) {
        // operator[] makes the empty list on the first subscription; it is never removed.
        (*bus->eventDictionary)[eventName].Subscribe(listener);
    }
}

void EventManager::StartListening(EVENT_TYPE eventName, const TextListener& listener) {
    if (EventManager* bus = Instance()) {
        (*bus->eventDictionary_string)[eventName].Subscribe(listener);
    }
}

void EventManager::StopListening(EVENT_TYPE eventName, const Listener& listener) {
    EventManager* bus = Held();
    if (bus == nullptr || !bus->eventDictionary) {
        return;
    }
    // Looked up with find, since operator[] would add an empty list for an event nobody subscribed
    // to.
    auto entry = bus->eventDictionary->find(eventName);
    if (entry != bus->eventDictionary->end()) {
        entry->second.Unsubscribe(listener);
    }
}

void EventManager::StopListening(EVENT_TYPE eventName, const TextListener& listener) {
    EventManager* bus = Held();
    if (bus == nullptr || !bus->eventDictionary_string) {
        return;
    }
    auto entry = bus->eventDictionary_string->find(eventName);
    if (entry != bus->eventDictionary_string->end()) {
        entry->second.Unsubscribe(listener);
    }
}

namespace {
// A template because the two maps hold different Event types.
template <class Map>
void KeepRoomIn(std::optional<Map>& map, EVENT_TYPE eventName, size_t count) {
    if (!map) {
        return;
    }
    if (auto entry = map->find(eventName); entry != map->end()) {
        entry->second.KeepRoom(count);
    }
}
}  // namespace

void EventManager::KeepListenerRoom(EVENT_TYPE eventName, size_t count) {
    if (EventManager* bus = Held()) {
        KeepRoomIn(bus->eventDictionary, eventName, count);
        KeepRoomIn(bus->eventDictionary_string, eventName, count);
    }
}

void EventManager::TriggerEvent(EVENT_TYPE eventName) {
    EventManager* bus = Instance();
    if (bus == nullptr) {
        return;
    }
    // An event without an entry is silently ignored. Entries of a std::map stay in place when
    // others are inserted, so a listener that subscribes to a different event does not move the
    // list being raised.
    auto entry = bus->eventDictionary->find(eventName);
    if (entry != bus->eventDictionary->end()) {
        // Raise walks a snapshot, so listeners may subscribe or leave while it runs.
        entry->second.Raise();
    }
}

// Plain listeners are not called from here: GameManager's GAME_OVER handler is a TextListener, so
// this call reaches it and TriggerEvent does not.
void EventManager::TriggerEvent_String(EVENT_TYPE eventName, const std::string& str) {
    EventManager* bus = Instance();
    if (bus == nullptr) {
        return;
    }
    auto entry = bus->eventDictionary_string->find(eventName);
    if (entry != bus->eventDictionary_string->end()) {
        entry->second.Raise(str);
    }
}

void EventManager::Fields(FieldVisitor& v) {
    // A view built for the visit: what a loader might write into it is dropped.
    std::vector<ListenerCount> plain = CountsOf(eventDictionary);
    std::vector<ListenerCount> text = CountsOf(eventDictionary_string);
    v.Field("eventDictionary", plain);
    v.Field("eventDictionary_string", text);
}
