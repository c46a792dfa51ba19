/*
 * Polls input each frame and passes a key press to the bus.
 */
#include "flow/EventTriggerTest.h"

#include "flow/EventManager.h"
#include "platform/core/Input.h"

void EventTriggerTest::Update(float dt) {
    (void)dt;
    if (Input::GetKeyDown("q")) {
        EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    }
}
