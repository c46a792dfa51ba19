#include "level/GoalMultipleBlock.h"

#include <charconv>
#include <string>

#include "platform/core/Fields.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/Text.h"

namespace {
// The shortest text that reads back as `value` ("2", "1.5"), independent of the locale.
std::string ShortestText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
}  // namespace

void GoalMultipleBlock::Fields(FieldVisitor& v) {
    v.Field("canvas", canvas);
    v.Field("meshRenderer", meshRenderer);
    v.Field("multipleText", multipleText);
    v.Field("multipleValue", multipleValue);
    v.Field("outlineHighlight", outlineHighlight);
}

void GoalMultipleBlock::SetUp(float scale, Color c, float value) {
    Transform& holder = canvas->GetTransform();
    const glm::vec3 held = holder.LocalScale();
    holder.SetLocalScale({held.x, 1.0f / scale, held.z});
    meshRenderer->SetColor("_Color", c);
    multipleText->SetText("x" + ShortestText(value));
    multipleValue = value;
}

void GoalMultipleBlock::OnGoal() {
    outlineHighlight->SetOn(true);
}
