/*
 * Turns live fields, components, objects and whole scenes into JSON by passing a visitor to each
 * target's field list. Writer keeps a stack of open JSON values: a scalar goes into the top one,
 * while lists and structs push their own value, visit their contents and pop it. SingleFieldWriter
 * filters the top-level keys and hands the one it wants to a Writer of its own. Scene and object
 * entries are built recursively from the roots down, and each component entry is filled through
 * Writer.
 */
#include "platform/io/FieldJsonWriter.h"

#include <cmath>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {

// Reads `count` floats lying one after another from `values`, so the caller must pass contiguous
// storage; a count of zero gives an empty array.
Json Numbers(const float* values, size_t count) {
    Json array = Json::array();
    for (size_t i = 0; i < count; ++i) {
        // The float passes through its shortest decimal text, so 0.1f is stored as the double 0.1
        // and not as 0.10000000149.
        array.push_back(JsonText::Float(values[i]));
    }
    return array;
}

Json Vec3Json(const glm::vec3& v) {
    return Numbers(&v.x, 3);
}

// Euler angles from a quaternion carry float noise (9.999999 for 10); a ten-thousandth of a
// degree is far below anything visible, and rounding keeps reports readable and stable.
Json DegreesJson(const glm::vec3& degrees) {
    glm::vec3 rounded;
    for (int i = 0; i < 3; ++i) {
        rounded[i] = std::round(degrees[i] * 10000.0f) / 10000.0f + 0.0f;  // + 0 turns -0 into 0
        // Rounding can lift an angle just under a full turn up to 360: 359.99998 becomes 360 and
        // is then written as 0.
        if (rounded[i] >= 360.0f) {
            rounded[i] -= 360.0f;
        }
    }
    return Vec3Json(rounded);
}

// Writes each visited field into the innermost open JSON value: an object under the field's key,
// or the next element of a list for the null key of list elements.
class Writer final : public FieldVisitor {
  public:
    // The stack holds plain pointers, so `root` must outlive the writer. It stays at the bottom
    // because each later push is matched by a pop.
    explicit Writer(Json& root) { open_.push_back(&root); }

    void Visit(const char* key, bool& v) override { Put(key, v); }
    void Visit(const char* key, int& v) override { Put(key, v); }
    void Visit(const char* key, float& v) override { Put(key, JsonText::Float(v)); }
    void Visit(const char* key, std::string& v) override { Put(key, v); }
    void Visit(const char* key, glm::vec2& v) override { Put(key, Numbers(&v.x, 2)); }
    void Visit(const char* key, glm::vec3& v) override { Put(key, Numbers(&v.x, 3)); }
    void Visit(const char* key, glm::vec4& v) override { Put(key, Numbers(&v.x, 4)); }
    void Visit(const char* key, glm::quat& v) override {
        Put(key, DegreesJson(Transform::QuatToEuler(v)));
    }
    // Color is four separate members, not an array (unlike glm's vectors, whose value_ptr
    // guarantees one): walking a pointer from r to a would leave r, which is undefined.
    void Visit(const char* key, Color& v) override {
        const float rgba[4] = {v.r, v.g, v.b, v.a};
        Put(key, Numbers(rgba, 4));
    }
    void VisitEnum(const char* key, int& v, const EnumInfo& info) override {
        Put(key, info.NameOf(v));
    }
    // An empty reference becomes null. The owning object's path is written first and the
    // component's type name is added only when the slot points at a component.
    void VisitRef(const char* key, RefSlot& ref) override {
        GameObject* object = ref.TargetObject();
        if (object == nullptr) {
            Put(key, nullptr);
            return;
        }
        std::string path = object->Path();
        if (Component* component = ref.TargetComponent()) {
            path += "#" + component->Type().Name();
        }
        Put(key, path);
    }
    void VisitAsset(const char* key, AssetSlot& asset) override {
        // Null is written only when there is neither a name nor an asset; a name whose asset is
        // not loaded is still written.
        if (asset.Name().empty() && asset.Get() == nullptr) {
            Put(key, nullptr);
        } else {
            Put(key, asset.Name());
        }
    }
    void VisitList(const char* key, ListSlot& list) override {
        Json& array = Put(key, Json::array());
        // The pointer stays valid while the list is open: until the pop, writes go into this array
        // or into values nested in it, so the parent cannot grow and move it.
        open_.push_back(&array);
        for (size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
        open_.pop_back();
    }
    void VisitStruct(const char* key, StructSlot& fields) override {
        Json& object = Put(key, Json::object());
        open_.push_back(&object);
        // Nested fields arrive through this same visitor and land in the new object because it is
        // now on top of the stack.
        fields.VisitFields(*this);
        open_.pop_back();
    }
    void VisitHandler(const char* key, Handler& handler) override {
        if (handler.name.empty()) {
            Put(key, nullptr);
        } else {
            Put(key, handler.name);
        }
    }

  private:
    // Stores `value` in the innermost open container and returns the stored element, which
    // VisitList and VisitStruct then open. A null key requires that container to be an array; a
    // key requires an object, where a repeated key overwrites the earlier value.
    Json& Put(const char* key, Json value) {
        Json& into = *open_.back();
        if (key == nullptr) {
            into.push_back(std::move(value));
            return into.back();
        }
        Json& slot = into[key];
        slot = std::move(value);
        return slot;
    }

    std::vector<Json*> open_;
};

// Finds one top-level field by key and writes it alone.
class SingleFieldWriter final : public FieldVisitor {
  public:
    // `key` is kept as a view and `out` by address, so both must outlive this visitor.
    SingleFieldWriter(std::string_view key, Json& out) : key_(key), writer_(out) {}
    bool Found() const { return found_; }

    void Visit(const char* k, bool& v) override { Pass(k, v); }
    void Visit(const char* k, int& v) override { Pass(k, v); }
    void Visit(const char* k, float& v) override { Pass(k, v); }
    void Visit(const char* k, std::string& v) override { Pass(k, v); }
    void Visit(const char* k, glm::vec2& v) override { Pass(k, v); }
    void Visit(const char* k, glm::vec3& v) override { Pass(k, v); }
    void Visit(const char* k, glm::vec4& v) override { Pass(k, v); }
    void Visit(const char* k, glm::quat& v) override { Pass(k, v); }
    void Visit(const char* k, Color& v) override { Pass(k, v); }
    void VisitEnum(const char* k, int& v, const EnumInfo& info) override {
        if (Matches(k)) {
            writer_.VisitEnum(k, v, info);
        }
    }
    void VisitRef(const char* k, RefSlot& ref) override {
        if (Matches(k)) {
            writer_.VisitRef(k, ref);
        }
    }
    void VisitAsset(const char* k, AssetSlot& asset) override {
        if (Matches(k)) {
            writer_.VisitAsset(k, asset);
        }
    }
    void VisitList(const char* k, ListSlot& list) override {
        if (Matches(k)) {
            writer_.VisitList(k, list);
        }
    }
    void VisitStruct(const char* k, StructSlot& fields) override {
        if (Matches(k)) {
            writer_.VisitStruct(k, fields);
        }
    }
    void VisitHandler(const char* k, Handler& handler) override {
        if (Matches(k)) {
            writer_.VisitHandler(k, handler);
        }
    }

  private:
    // Changes state as well as testing: the first match sets `found_`, and every later call
    // returns false, so at most one field is written. The null test must precede the comparison,
    // which would read through the pointer. Keys inside a matched list or struct never get here,
    // since `writer_` visits those itself.
    bool Matches(const char* k) {
        if (found_ || k == nullptr || key_ != k) {
            return false;
        }
        found_ = true;
        return true;
    }
    template <class T>
    void Pass(const char* k, T& v) {
        if (Matches(k)) {
            writer_.Visit(k, v);
        }
    }

    std::string_view key_;
    Writer writer_;
    bool found_ = false;
};

}  // namespace

Json FieldJsonWriter::Fields(const std::function<void(FieldVisitor&)>& visitFields) {
    Json fields = Json::object();
    Writer writer(fields);
    visitFields(writer);
    return fields;
}

Json FieldJsonWriter::ComponentEntry(Component& component) {
    Json entry = {{"type", component.Type().Name()}};
    if (!component.Enabled()) {
        entry["enabled"] = false;
    }
    // The writer's root is the entry itself, so the fields sit beside "type" instead of in a
    // nested object.
    Writer writer(entry);
    component.Fields(writer);
    return entry;
}

Json FieldJsonWriter::ObjectEntry(GameObject& object) {
    const Transform& t = object.GetTransform();
    Json entry = {{"name", object.Name()}, {"tag", object.Tag()}, {"active", object.ActiveSelf()}};
    entry["transform"] = {{"position", Vec3Json(t.LocalPosition())},
                          {"rotation", DegreesJson(t.LocalEulerAngles())},
                          {"scale", Vec3Json(t.LocalScale())}};
    Json components = Json::array();
    for (const auto& component : object.Components()) {
        components.push_back(ComponentEntry(*component));
    }
    entry["components"] = std::move(components);
    Json children = Json::array();
    // Recurses once per level of the hierarchy; a leaf object gets an empty "children" array, not
    // a missing key.
    for (const Transform* child : t.Children()) {
        children.push_back(ObjectEntry(child->GetGameObject()));
    }
    entry["children"] = std::move(children);
    return entry;
}

Json FieldJsonWriter::SceneDocument(const Scene& scene) {
    Json objects = Json::array();
    for (const Transform* root : scene.Roots()) {
        objects.push_back(ObjectEntry(root->GetGameObject()));
    }
    return {{"objects", std::move(objects)}};
}

bool FieldJsonWriter::Field(Component& component, std::string_view key, Json& value) {
    Json holder = Json::object();
    SingleFieldWriter writer(key, holder);
    component.Fields(writer);
    if (!writer.Found()) {
        return false;
    }
    // A match puts exactly one member in `holder`, so its first value is the field. When nothing
    // matches, the function has already returned and `value` is left untouched.
    value = holder.begin().value();
    return true;
}
