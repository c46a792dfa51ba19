#include "platform/io/FieldJsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"

namespace {

// One JSON object being read: its keys, the field names seen so far, and how to name its fields
// in messages ("stages[2]." for the fields of a list element).
struct Frame {
    const Json* object = nullptr;
    std::string prefix;
    std::vector<std::string> fieldNames;
};

class Reader final : public FieldVisitor {
  public:
    explicit Reader(const ReferenceResolver* resolver) : resolver_(resolver) {}

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

    // Reads the fields of one object: `visit` lists them; `reserved` keys are the caller's.
    void ReadObject(const Json& object, const std::string& prefix,
                    std::initializer_list<std::string_view> reserved,
                    const std::function<void()>& visit) {
        frames_.push_back({&object, prefix, {}});
        visit();
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (failed_) {
            return;
        }
        for (const auto& [key, value] : object.items()) {
            const bool isReserved =
                std::find(reserved.begin(), reserved.end(), key) != reserved.end();
            if (isReserved || std::find(frame.fieldNames.begin(), frame.fieldNames.end(), key) !=
                                  frame.fieldNames.end()) {
                continue;
            }
            std::string fix;
            const std::string near = JsonText::Closest(key, frame.fieldNames);
            if (!near.empty()) {
                fix = "did you mean \"" + near + "\"? ";
            }
            Fail(frame.prefix + JsonText::Cut(key, 60), "no such field",
                 fix + "the fields are: " + JsonText::JoinNames(frame.fieldNames, 40));
            return;
        }
    }

    void Visit(const char* key, bool& value) override {
        if (const Json* j = Lookup(key)) {
            if (!j->is_boolean()) {
                return Mismatch(*j, "true or false", "write true or false");
            }
            value = j->get<bool>();
        }
    }
    void Visit(const char* key, int& value) override {
        if (const Json* j = Lookup(key)) {
            if (!ReadInt(*j, value)) {
                return Mismatch(*j, "a whole number", "write an integer such as 6");
            }
        }
    }
    void Visit(const char* key, float& value) override {
        if (const Json* j = Lookup(key)) {
            if (!JsonText::ToFloat(*j, value)) {
                return Mismatch(*j, "a number", "write a number such as 1.5");
            }
        }
    }
    void Visit(const char* key, std::string& value) override {
        if (const Json* j = Lookup(key)) {
            if (!j->is_string()) {
                return Mismatch(*j, "text", "write the text in double quotes");
            }
            value = j->get<std::string>();
        }
    }
    void Visit(const char* key, glm::vec2& value) override { ReadVector(key, &value.x, 2); }
    void Visit(const char* key, glm::vec3& value) override { ReadVector(key, &value.x, 3); }
    void Visit(const char* key, glm::vec4& value) override { ReadVector(key, &value.x, 4); }
    void Visit(const char* key, glm::quat& value) override {
        glm::vec3 degrees(0.0f);
        if (const Json* j = Lookup(key)) {
            if (!ReadNumbers(*j, &degrees.x, 3)) {
                return Mismatch(*j, "Euler angles",
                                "write degrees [x, y, z], applied z, then x, then y");
            }
            value = Transform::EulerToQuat(degrees);
        }
    }
    void Visit(const char* key, Color& value) override {
        if (const Json* j = Lookup(key)) {
            float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            const bool shaped = j->is_array() && (j->size() == 3 || j->size() == 4) &&
                                ReadNumbers(*j, rgba, j->size());
            if (!shaped) {
                return Mismatch(*j, "a colour", "write [r, g, b, a] with each value from 0 to 1");
            }
            for (float channel : rgba) {
                if (channel < 0.0f || channel > 1.0f) {
                    return Fail(Name(),
                                "has a colour value outside 0..1 (" + JsonText::Describe(*j) + ")",
                                "colours are 0..1; divide 0-255 values by 255");
                }
            }
            value = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
    void VisitEnum(const char* key, int& value, const EnumInfo& info) override {
        if (const Json* j = Lookup(key)) {
            int found = 0;
            if (!j->is_string() || !info.ValueOf(j->get<std::string>(), found)) {
                return Fail(
                    Name(),
                    "expected a " + info.TypeName() + " name, found " + JsonText::Describe(*j),
                    "write one of: " + info.AllNames());
            }
            value = found;
        }
    }
    void VisitRef(const char* key, RefSlot& ref) override {
        const Json* j = Lookup(key);
        if (j == nullptr) {
            return;
        }
        if (j->is_null()) {
            ref.Bind(nullptr, {});
            return;
        }
        const std::string expected = ref.ExpectedKind();
        if (!j->is_string() || j->get<std::string>().empty()) {
            return Mismatch(*j, "a reference to a " + expected,
                            "write the object's path such as \"Player/Model\", or null");
        }
        if (resolver_ == nullptr) {
            return Fail(Name(), "is a reference, and references cannot be written here",
                        "leave it out");
        }
        const std::string text = j->get<std::string>();
        const size_t hash = text.find('#');
        const std::string path = text.substr(0, hash);
        const std::string typeName = hash == std::string::npos ? "" : text.substr(hash + 1);
        const bool wantsObject = expected == "GameObject" || expected == "Transform";
        if (hash != std::string::npos && wantsObject) {
            return Fail(Name(), "refers to a " + expected + ", which takes a plain path",
                        "drop \"#" + typeName + "\"");
        }
        if (hash != std::string::npos && ComponentRegistry::Find(typeName) == nullptr) {
            return Fail(Name(),
                        "names the component type " + JsonText::Quote(typeName) +
                            ", which is not registered",
                        "check the spelling after '#'");
        }
        std::string problem;
        GameObject* target = resolver_->Resolve(path, problem);
        if (target == nullptr) {
            return Fail(Name(), problem, "");
        }
        if (!ref.Bind(target, typeName)) {
            std::vector<std::string> held;
            for (const auto& component : target->Components()) {
                held.push_back(component->Type().Name());
            }
            if (!typeName.empty() && target->GetComponentByTypeName(typeName) != nullptr) {
                return Fail(
                    Name(),
                    "refers to \"" + text + "\", but a " + typeName + " is not a " + expected,
                    "point it at a " + expected);
            }
            return Fail(Name(),
                        "refers to \"" + path + "\", which has no " +
                            (typeName.empty() ? expected : typeName) + " component",
                        "its components: " + JsonText::JoinNames(held));
        }
    }
    void VisitAsset(const char* key, AssetSlot& asset) override {
        const Json* j = Lookup(key);
        if (j == nullptr) {
            return;
        }
        if (j->is_null()) {
            asset.Set({}, nullptr);
            return;
        }
        if (!j->is_string()) {
            return Mismatch(*j, std::string("the name of a ") + asset.Kind(),
                            "write the asset's name in quotes, or null");
        }
        const std::string name = j->get<std::string>();
        std::string problem;
        std::shared_ptr<void> loaded = AssetLibrary::Load(asset.Kind(), name, problem);
        if (loaded == nullptr) {
            return Fail(
                Name(),
                std::string("cannot load the ") + asset.Kind() + " \"" + name + "\": " + problem,
                "");
        }
        asset.Set(name, std::move(loaded));
    }
    void VisitList(const char* key, ListSlot& list) override {
        const Json* j = Lookup(key);
        if (j == nullptr) {
            return;
        }
        if (!j->is_array()) {
            return Mismatch(*j, "a list", "write the values in [ ]");
        }
        const std::string name = Name();
        // A list is replaced as a whole: elements start from their defaults.
        list.Resize(0);
        list.Resize(j->size());
        for (size_t i = 0; i < j->size() && !failed_; ++i) {
            element_ = &(*j)[i];
            elementName_ = name + "[" + std::to_string(i) + "]";
            list.VisitElement(i, *this);
        }
    }
    void VisitStruct(const char* key, StructSlot& fields) override {
        const Json* j = Lookup(key);
        if (j == nullptr) {
            return;
        }
        if (!j->is_object()) {
            return Mismatch(*j, "an object of fields", "write the fields in { }");
        }
        ReadObject(*j, Name() + ".", {}, [&] { fields.VisitFields(*this); });
    }
    void VisitRange(const char* key, const double* values, size_t count,
                    const FieldRange& range) override {
        // Only what this file sets is judged here; a template's own values were judged when it
        // was read.
        if (failed_ || foundKey_ != key) {
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!(values[i] >= range.min && values[i] <= range.max)) {
                const std::string low = NumberText(range.min);
                const std::string high = NumberText(range.max);
                return Fail(
                    Name(),
                    "is " + NumberText(values[i]) + ", outside its range " + low + " to " + high,
                    "write a value from " + low + " to " + high);
            }
        }
    }
    void VisitHandler(const char* key, Handler& handler) override {
        const Json* j = Lookup(key);
        if (j == nullptr) {
            return;
        }
        if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) {
            handler.name.clear();
            return;
        }
        if (!j->is_string()) {
            return Mismatch(*j, "a handler", "write \"Component.Method\"");
        }
        const std::string text = j->get<std::string>();
        const size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            return Fail(Name(), "has the handler \"" + text + "\", which is not Component.Method",
                        "write it as \"UIManager.OnTapStart\"");
        }
        const std::string typeName = text.substr(0, dot);
        const std::string method = text.substr(dot + 1);
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (type == nullptr) {
            return Fail(Name(),
                        "has the handler \"" + text + "\", but no component type \"" + typeName +
                            "\" is registered",
                        "check the spelling of the component name");
        }
        if (type->FindMethod(method) == nullptr) {
            return Fail(
                Name(),
                "has the handler \"" + text + "\", but " + typeName + " has no public handler \"" +
                    method + "\"",
                "check the method name, or register it in " + typeName + "::RegisterMethods");
        }
        handler.name = text;
    }

  private:
    // The JSON value for `key` in the current object (or the current list element for a null
    // key), or null when the file does not set it. Remembers the key as a field name.
    const Json* Lookup(const char* key) {
        foundKey_ = nullptr;
        if (failed_) {
            return nullptr;
        }
        if (key == nullptr) {
            const Json* element = element_;
            element_ = nullptr;
            name_ = elementName_;
            return element;
        }
        Frame& frame = frames_.back();
        frame.fieldNames.emplace_back(key);
        const auto it = frame.object->find(key);
        if (it == frame.object->end()) {
            return nullptr;
        }
        name_ = frame.prefix + key;
        foundKey_ = key;
        return &*it;
    }
    const std::string& Name() const { return name_; }

    // A whole number as such (2147483647), anything else as the float it was read into, in the
    // fewest digits that read back as it (0.0001, 3e+38).
    static std::string NumberText(double number) {
        if (number == std::floor(number) && std::fabs(number) < 1e15) {
            return std::to_string(static_cast<int64_t>(number));
        }
        const float value = static_cast<float>(number);
        char text[32];
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
            if (std::strtof(text, nullptr) == value) {
                break;
            }
        }
        return text;
    }
    static bool ReadInt(const Json& j, int& value) {
        if (j.is_number_integer()) {
            const auto wide =
                j.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                    : j.get<int64_t>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                return false;
            }
            value = static_cast<int>(wide);
            return true;
        }
        if (j.is_number_float()) {
            const double number = j.get<double>();
            if (number != std::floor(number) || std::fabs(number) > 2147483647.0) {
                return false;
            }
            value = static_cast<int>(number);
            return true;
        }
        return false;
    }
    static bool ReadNumbers(const Json& j, float* out, size_t count) {
        if (!j.is_array() || j.size() != count) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!JsonText::ToFloat(j[i], out[i])) {
                return false;
            }
        }
        return true;
    }
    void ReadVector(const char* key, float* out, size_t count) {
        if (const Json* j = Lookup(key)) {
            float values[4] = {};
            if (!ReadNumbers(*j, values, count)) {
                const std::string example = count == 2   ? "[0, 1]"
                                            : count == 3 ? "[0, 1, 0]"
                                                         : "[0, 1, 0, 1]";
                return Mismatch(
                    *j, "a " + std::to_string(count) + "-vector",
                    "write an array of " + std::to_string(count) + " numbers such as " + example);
            }
            std::copy(values, values + count, out);
        }
    }
    void Mismatch(const Json& found, const std::string& expected, const std::string& fix) {
        Fail(Name(), "expected " + expected + ", found " + JsonText::Describe(found), fix);
    }
    void Fail(const std::string& field, const std::string& problem, const std::string& fix) {
        if (failed_) {
            return;
        }
        failed_ = true;
        error_ = "field \"" + field + "\": " + problem + (fix.empty() ? "" : " (" + fix + ")");
    }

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

}  // namespace

bool FieldJsonReader::Apply(const std::function<void(FieldVisitor&)>& visitFields,
                            const Json& object, std::initializer_list<std::string_view> reserved,
                            const ReferenceResolver* resolver, std::string& error) {
    Reader reader(resolver);
    reader.ReadObject(object, "", reserved, [&] { visitFields(reader); });
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    return true;
}
