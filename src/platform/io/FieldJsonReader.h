#pragma once
// Applies the fields written in a content file (a component entry of a scene or template, a
// scene-wide settings section) through a FieldVisitor: each key of the JSON object sets the field
// of that name; keys that name no field, values of the wrong type, unknown enumeration names,
// broken references, missing assets and unregistered handlers are reported.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/io/JsonText.h"

class FieldVisitor;
class GameObject;

// Finds objects by the paths written in content files.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // The one object at `path`, or null with `error` saying why (no such object, or several).
    virtual GameObject* Resolve(std::string_view path, std::string& error) const = 0;
};

class FieldJsonReader {
  public:
    // Applies `object`'s keys to the fields `visitFields` lists (it calls Fields(visitor) on the
    // target). Keys in `reserved` belong to the caller and are skipped. References are found with
    // `resolver`; null means references cannot be written here. False on the first problem, with
    // `error` = "field \"name\": what is wrong (how to fix it)"; fields applied before it stay set.
    static bool Apply(const std::function<void(FieldVisitor&)>& visitFields, const Json& object,
                      std::initializer_list<std::string_view> reserved,
                      const ReferenceResolver* resolver, std::string& error);
};
