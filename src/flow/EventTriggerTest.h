#pragma once
// Debug hook: the "q" key raises TAPPED_START on the bus, starting play without the title
// screen's control (the title screen stays up). Acts only where a scene holds it.
#include "platform/core/Component.h"

class EventTriggerTest : public Component {
    STAIRBLADE_COMPONENT(EventTriggerTest)
  public:
    // Raises TAPPED_START in the frame the "q" key goes down.
    void Update(float dt) override;
};
