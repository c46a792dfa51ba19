/*
 * Holds the scene-wide sections of a scene file, both as raw JSON and as typed records. Modules
 * register a reader per section in a static table; Read then stores the JSON and runs those
 * readers, so registration has to come before loading.
 */
#include "platform/io/SceneSettings.h"

#include <algorithm>

namespace {
// Known to every build, so that scenes carry their render settings even where no renderer is
// linked (headless tests).
constexpr const char* kRenderSection = "render";
}  // namespace

// Created on first use, so modules may register from static initialisers.
std::map<std::string, SceneSettings::Registration, std::less<>>& SceneSettings::Registrations() {
    static std::map<std::string, Registration, std::less<>> registrations;
    return registrations;
}

std::vector<std::string> SceneSettings::KnownSections() {
    std::vector<std::string> names = {kRenderSection};
    for (const auto& entry : Registrations()) {
        // "render" is already in the list, so registering it must not show it twice.
        if (entry.first != kRenderSection) {
            names.push_back(entry.first);
        }
    }
    return names;
}

bool SceneSettings::IsKnownSection(std::string_view section) {
    return section == kRenderSection || Registrations().find(section) != Registrations().end();
}

const Json* SceneSettings::Raw(std::string_view section) const {
    const auto it = raw_.find(section);
    return it == raw_.end() ? nullptr : &it->second;
}

bool SceneSettings::Read(const Json& sections, std::string& error) {
    for (const auto& [name, value] : sections.items()) {
        raw_.insert_or_assign(name, value);
    }
    // Every registered section gets a typed record, from its defaults when the file is silent.
    const Json empty = Json::object();
    for (const auto& [name, registration] : Registrations()) {
        const Json* given = Raw(name);
        // Only registered sections must be objects; others stay raw, whatever their JSON kind.
        if (given != nullptr && !given->is_object()) {
            error = "section \"" + name + "\": expected an object of settings, found " +
                    JsonText::Describe(*given) + " (write the settings in { })";
            return false;
        }
        std::string problem;
        std::shared_ptr<void> made = registration.read(given != nullptr ? *given : empty, problem);
        if (made == nullptr) {
            error = "section \"" + name + "\", " + problem;
            return false;
        }
        // The type is stored beside the pointer because shared_ptr<void> has lost it; Section<T>
        // compares it before casting.
        typed_.insert_or_assign(name, std::make_pair(registration.type, std::move(made)));
    }
    return true;
}
