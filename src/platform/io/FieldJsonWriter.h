#pragma once
// Prints components as JSON through their field lists, for run reports (--report,
// --report-fields Type.field) and debugging. The output uses the scene file's notation:
// enumerations by name, colours and vectors as arrays, rotations as Euler degrees, references as
// the path of what they point at ("Canvas/Title#UIManager" for a component), assets by name.
// A component written this way reads back into an equal one through a scene file.
#include <functional>
#include <string_view>

#include "platform/io/JsonText.h"

class Component;
class FieldVisitor;
class GameObject;
class Scene;

class FieldJsonWriter {
  public:
    // The fields of whatever `visitFields` lists (it calls Fields(visitor)), as a JSON object.
    static Json Fields(const std::function<void(FieldVisitor&)>& visitFields);
    // {"type": ..., "enabled": false (only when disabled), the fields ...}.
    static Json ComponentEntry(Component& component);
    // The object as a scene-file entry: name, tag, active, transform, components, children.
    static Json ObjectEntry(GameObject& object);
    // {"objects": [every root entry]}.
    static Json SceneDocument(const Scene& scene);
    // The value of the top-level field `key` of `component`; false when it has no such field.
    static bool Field(Component& component, std::string_view key, Json& value);
};
