/*
 * Keeps one listener object, built in Awake, so that OnDisable hands the bus the same one OnEnable
 * registered.
 */
#include "flow/Test1.h"

#include "platform/core/Log.h"

void Test1::Awake() {
    someListener = EventManager::Listener(this, &Test1::SomeFunction);
}

void Test1::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, someListener);
}

void Test1::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, someListener);
}

void Test1::SomeFunction() {
    Log::Info("Some Function");
}
