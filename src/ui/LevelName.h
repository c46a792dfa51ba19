#pragma once
// The name of the level, shown on its title screen under the level number. Sits in the level's
// scene, which names its level; a level without one leaves the label empty.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class LevelName : public Component {
    STAIRBLADE_COMPONENT(LevelName)
  public:
    // Writes levelName into the label.
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    std::string levelName;
    Ref<Text> label;
};
