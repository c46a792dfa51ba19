#include "platform/core/FieldCopy.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Fields.h"

namespace {

// Strings are recorded as where they lie in the source, which lives on while the copy is
// written, so that copying makes no string of its own: a target that held as long a string
// before (a pooled copy set again from its template) takes no memory. A component's Fields visits
// its members, never a string of its own making, so the places stay valid.
struct RefValue {
    GameObject* object = nullptr;
    const std::string* componentType = nullptr;
};
struct AssetValue {
    const std::string* name = nullptr;
    std::shared_ptr<void> asset;
};
struct StringValue {
    const std::string* text = nullptr;
};
struct ListSize {
    size_t size = 0;
};
using FieldValue = std::variant<bool, int, float, StringValue, glm::vec2, glm::vec3, glm::vec4,
                                glm::quat, Color, RefValue, AssetValue, ListSize>;

// Room for the fields of the biggest component.
constexpr size_t kFieldValuesRoom = 256;

// Records every field of a component, in visiting order, into `values`.
class FieldRecorder final : public FieldVisitor {
  public:
    explicit FieldRecorder(std::vector<FieldValue>& into) : values(into) {}
    std::vector<FieldValue>& values;

    void Visit(const char*, bool& v) override { values.emplace_back(v); }
    void Visit(const char*, int& v) override { values.emplace_back(v); }
    void Visit(const char*, float& v) override { values.emplace_back(v); }
    void Visit(const char*, std::string& v) override { values.emplace_back(StringValue{&v}); }
    void Visit(const char*, glm::vec2& v) override { values.emplace_back(v); }
    void Visit(const char*, glm::vec3& v) override { values.emplace_back(v); }
    void Visit(const char*, glm::vec4& v) override { values.emplace_back(v); }
    void Visit(const char*, glm::quat& v) override { values.emplace_back(v); }
    void Visit(const char*, Color& v) override { values.emplace_back(v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { values.emplace_back(v); }
    void VisitRef(const char*, RefSlot& ref) override {
        Component* component = ref.TargetComponent();
        values.emplace_back(RefValue{ref.TargetObject(),
                                     component != nullptr ? &component->Type().Name() : nullptr});
    }
    void VisitAsset(const char*, AssetSlot& asset) override {
        values.emplace_back(AssetValue{&asset.Name(), asset.Get()});
    }
    void VisitList(const char*, ListSlot& list) override {
        values.emplace_back(ListSize{list.Size()});
        for (size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }
    void VisitStruct(const char*, StructSlot& fields) override { fields.VisitFields(*this); }
    void VisitHandler(const char*, Handler& handler) override {
        values.emplace_back(StringValue{&handler.name});
    }
};

// Writes recorded values back in the same order into another component of the same type.
class FieldPlayer final : public FieldVisitor {
  public:
    FieldPlayer(const std::vector<FieldValue>& values, const ObjectRemap& remap)
        : values_(values), remap_(remap) {}

    void Visit(const char*, bool& v) override { Take(v); }
    void Visit(const char*, int& v) override { Take(v); }
    void Visit(const char*, float& v) override { Take(v); }
    void Visit(const char*, std::string& v) override { TakeString(v); }
    void Visit(const char*, glm::vec2& v) override { Take(v); }
    void Visit(const char*, glm::vec3& v) override { Take(v); }
    void Visit(const char*, glm::vec4& v) override { Take(v); }
    void Visit(const char*, glm::quat& v) override { Take(v); }
    void Visit(const char*, Color& v) override { Take(v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { Take(v); }
    void VisitRef(const char*, RefSlot& ref) override {
        const auto& value = std::get<RefValue>(values_[next_++]);
        GameObject* target = value.object;
        if (GameObject* copy = remap_.Find(target)) {
            target = copy;
        }
        ref.Bind(target, value.componentType != nullptr ? std::string_view(*value.componentType)
                                                        : std::string_view());
    }
    void VisitAsset(const char*, AssetSlot& asset) override {
        const auto& value = std::get<AssetValue>(values_[next_++]);
        asset.Set(*value.name, value.asset);
    }
    void VisitList(const char*, ListSlot& list) override {
        list.Resize(std::get<ListSize>(values_[next_++]).size);
        for (size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }
    void VisitStruct(const char*, StructSlot& fields) override { fields.VisitFields(*this); }
    void VisitHandler(const char*, Handler& handler) override { TakeString(handler.name); }

  private:
    template <class T>
    void Take(T& value) {
        value = std::get<T>(values_[next_++]);
    }
    void TakeString(std::string& text) { text = *std::get<StringValue>(values_[next_++]).text; }

    const std::vector<FieldValue>& values_;
    const ObjectRemap& remap_;
    size_t next_ = 0;
};

}  // namespace

void ObjectRemap::Sort() {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

GameObject* ObjectRemap::Find(const GameObject* original) const {
    const auto at = std::lower_bound(
        pairs_.begin(), pairs_.end(), original,
        [](const auto& pair, const GameObject* key) { return std::less<>()(pair.first, key); });
    return at != pairs_.end() && at->first == original ? at->second : nullptr;
}

void CopyFields(Component& source, Component& target, const ObjectRemap& remap) {
    // The values of one component at a time, in a list kept from copy to copy.
    thread_local std::vector<FieldValue> values = [] {
        std::vector<FieldValue> made;
        made.reserve(kFieldValuesRoom);
        return made;
    }();
    values.clear();
    FieldRecorder recorder(values);
    source.Fields(recorder);
    if (values.empty()) {
        return;
    }
    FieldPlayer player(values, remap);
    target.Fields(player);
}
