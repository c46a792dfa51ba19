#pragma once
// The FieldVisitor behind FieldJsonReader: walked over a target's fields, it sets each from the
// key of that name in the JSON object being read, nested objects and list elements included,
// and stops at the first problem with a message naming the field and how to fix it.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/io/JsonText.h"

class GameObject;
class ReferenceResolver;

class FieldJsonVisitor final : public FieldVisitor {
  public:
    // References are found with `resolver` (which must outlive the visitor); null means
    // references cannot be written here.
    explicit FieldJsonVisitor(const ReferenceResolver* resolver) : resolver_(resolver) {}

    // True once a problem stopped the reading; Error() then says what it was.
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

    // Reads the fields of `object`, which `visit` lists by calling this visitor; keys that name
    // no field are a problem, except the `reserved` ones, which are the caller's. `prefix` names
    // the object's fields in messages ("stages[2]." for the fields of a list element).
    void ReadObject(const Json& object, const std::string& prefix,
                    std::initializer_list<std::string_view> reserved,
                    const std::function<void()>& visit);

    void Visit(const char* key, bool& value) override;
    void Visit(const char* key, int& value) override;
    void Visit(const char* key, float& value) override;
    void Visit(const char* key, std::string& value) override;
    void Visit(const char* key, glm::vec2& value) override { ReadVector(key, &value.x, 2); }
    void Visit(const char* key, glm::vec3& value) override { ReadVector(key, &value.x, 3); }
    void Visit(const char* key, glm::vec4& value) override { ReadVector(key, &value.x, 4); }
    void Visit(const char* key, glm::quat& value) override;
    void Visit(const char* key, Color& value) override;
    void VisitEnum(const char* key, int& value, const EnumInfo& info) override;
    void VisitList(const char* key, ListSlot& list) override;
    void VisitStruct(const char* key, StructSlot& fields) override;
    void VisitRange(const char* key, const double* values, size_t count,
                    const FieldRange& range) override;
    // Fields that name something else (FieldJsonVisitorLinks.cpp).
    void VisitRef(const char* key, RefSlot& ref) override;
    void VisitAsset(const char* key, AssetSlot& asset) override;
    void VisitHandler(const char* key, Handler& handler) override;

  private:
    // One JSON object being read: its keys, the field names seen so far, and how to name its
    // fields in messages.
    struct Frame {
        const Json* object = nullptr;
        std::string prefix;
        std::vector<std::string> fieldNames;
    };

    // The JSON value for `key` in the current object (or the current list element for a null
    // key), or null when the file does not set it. Remembers the key as a field name.
    const Json* Lookup(const char* key);
    const std::string& Name() const { return name_; }
    // The first key of `frame`'s object that is neither a field nor `reserved`, as a problem.
    void FailOnUnknownKey(const Frame& frame, std::initializer_list<std::string_view> reserved);

    static std::string NumberText(double number);
    static bool ReadInt(const Json& j, int& value);
    static bool ReadNumbers(const Json& j, float* out, size_t count);
    void ReadVector(const char* key, float* out, size_t count);
    // False after Fail when a reference's "#type" (`hasType`) does not suit a slot expecting
    // `expected`, or names no registered component type.
    bool CheckRefType(const std::string& expected, bool hasType, const std::string& typeName);
    // Why `target` cannot be bound to a slot expecting `expected`.
    void FailBind(const GameObject& target, const std::string& text, const std::string& path,
                  const std::string& typeName, const std::string& expected);
    void Mismatch(const Json& found, const std::string& expected, const std::string& fix);
    void Fail(const std::string& field, const std::string& problem, const std::string& fix);

    const ReferenceResolver* resolver_;
    std::vector<Frame> frames_;
    const Json* element_ = nullptr;
    // The key of the last field this file sets, while its visit is the latest.
    const char* foundKey_ = nullptr;
    std::string elementName_;
    std::string name_;
    bool failed_ = false;
    std::string error_;
};
