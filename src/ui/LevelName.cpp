/*
 * Copies the scene's levelName into its label once, when the component starts.
 */
#include "ui/LevelName.h"

#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

void LevelName::Start() {
    label->SetText(levelName);
}

void LevelName::Fields(FieldVisitor& v) {
    v.Field("levelName", levelName);
    v.Field("label", label);
}
