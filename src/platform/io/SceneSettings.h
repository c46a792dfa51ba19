#pragma once
// Scene-wide settings written as top-level sections of a scene file ("render": fog, ambient ...),
// kept on the scene for the modules that use them. Every section's JSON is kept as written; a
// module that wants a checked, typed section registers a struct with Fields(FieldVisitor&) for
// it, and the loader fills one (defaults where the file is silent) and reports bad fields.
//
//   SceneSettings::RegisterSection<RenderSettings>("render");         // at start-up
//   if (auto* s = scene.FindSystem<SceneSettings>()) s->Section<RenderSettings>("render");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/io/FieldJsonReader.h"
#include "platform/io/JsonText.h"

class Scene;

class SceneSettings : public SceneSystem {
  public:
    explicit SceneSettings(Scene& scene) { (void)scene; }
    SystemStage Stage() const override { return SystemStage::SETTINGS; }

    // The section as written in the file, or null when the file has none.
    const Json* Raw(std::string_view section) const;
    // The typed section registered as T under `section`, or null when none is registered.
    template <class T>
    T* Section(std::string_view section) const;

    // Makes `section` a checked section read into a T (default-constructible, with Fields).
    // Call at start-up, before scenes load.
    template <class T>
    static void RegisterSection(std::string section);
    // Section names a scene file may use: "render" (always) and every registered one.
    static std::vector<std::string> KnownSections();
    static bool IsKnownSection(std::string_view section);

    // Called by the loader: keeps `raw` and fills the typed sections (from `sections`, an object
    // of section name to JSON). False with `error` naming the section and field.
    bool Read(const Json& sections, std::string& error);

  private:
    using Reader = std::function<std::shared_ptr<void>(const Json& section, std::string& error)>;
    struct Registration {
        std::type_index type;
        Reader read;
    };
    static std::map<std::string, Registration, std::less<>>& Registrations();

    std::map<std::string, Json, std::less<>> raw_;
    std::map<std::string, std::pair<std::type_index, std::shared_ptr<void>>, std::less<>> typed_;
};

template <class T>
T* SceneSettings::Section(std::string_view section) const {
    const auto it = typed_.find(section);
    if (it == typed_.end() || it->second.first != std::type_index(typeid(T))) {
        return nullptr;
    }
    return static_cast<T*>(it->second.second.get());
}

template <class T>
void SceneSettings::RegisterSection(std::string section) {
    Registrations().insert_or_assign(
        std::move(section),
        Registration{std::type_index(typeid(T)),
                     [](const Json& json, std::string& error) -> std::shared_ptr<void> {
                         auto made = std::make_shared<T>();
                         const bool read = FieldJsonReader::Apply(
                             [&](FieldVisitor& v) { made->Fields(v); }, json, {}, nullptr, error);
                         return read ? made : nullptr;
                     }});
}
