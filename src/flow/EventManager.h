#pragma once
// The level's event bus: carries the three game-wide moments of a level (start tapped, level
// cleared, game over) to every component that follows the game flow. Every operation is static;
// the bus finds its component in the loaded scene on first use and again after each scene load.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

// The stored numbers are part of scene data; keep them as they are.
STAIRBLADE_ENUM(EVENT_TYPE, TAPPED_START = 0, LEVEL_CLEAR = 1, GAME_OVER = 2, TUTORIAL_HIDE = 3)

class EventManager : public Component {
    STAIRBLADE_COMPONENT(EventManager)
  public:
    using Listener = Callback<>;
    using TextListener = Callback<const std::string&>;

    // The bus of the loaded scene, or null (with one error line) when the scene has no active
    // EventManager. Finds it again once the one held has been destroyed.
    static EventManager* Instance();

    // Appends `listener` to the plain (or text) list of `eventName`; a duplicate is called twice.
    static void StartListening(EVENT_TYPE eventName, const Listener& listener);
    static void StartListening(EVENT_TYPE eventName, const TextListener& listener);
    // Removes every entry calling the same method on the same object. Does nothing, and never
    // searches or logs, when no live bus is held (safe while a scene is being torn down).
    static void StopListening(EVENT_TYPE eventName, const Listener& listener);
    static void StopListening(EVENT_TYPE eventName, const TextListener& listener);
    // Room in the plain and the text list of `eventName` for `count` more listeners each (ones
    // brought on in play), where the event has listeners already; a new entry is made by its
    // first subscription only.
    static void KeepListenerRoom(EVENT_TYPE eventName, size_t count);
    // Calls the plain listeners of `eventName` subscribed when the raise began, in order.
    static void TriggerEvent(EVENT_TYPE eventName);
    // Calls the text listeners of `eventName` with `str`, the same way.
    static void TriggerEvent_String(EVENT_TYPE eventName, const std::string& str);

    // Listener counts per event, for reports; the callbacks themselves are bound at run time and
    // are not scene data.
    void Fields(FieldVisitor& visitor) override;

    // Present once the bus has been found; an entry lives from its first subscription on.
    std::optional<std::map<EVENT_TYPE, Event<>>> eventDictionary;
    std::optional<std::map<EVENT_TYPE, Event<const std::string&>>> eventDictionary_string;

  private:
    // Creates each map that does not exist yet.
    void Init();
    // The held bus when it is still alive, else null; never searches.
    static EventManager* Held();

    static inline Ref<EventManager> eventManager;
};
