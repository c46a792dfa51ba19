#include "platform/app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneFile.h"
#include "platform/io/SceneManager.h"

namespace {

// Template names are their paths under templates/ without ".json" ("flow/Canvas").
std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    const std::filesystem::path root = AssetLibrary::PathOf("templates");
    std::error_code ignored;
    if (!std::filesystem::is_directory(root, ignored)) {
        return names;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::string name = entry.path().lexically_relative(root).replace_extension().string();
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Asks every component of a loaded scene or template, active or not, for the mistakes in its own
// settings and writes one line for each, naming `what` ("scene _Level1"); returns how many. In a
// template the scene it will join is unknown: there GetScene().IsSimulated() is false, and a
// component skips references that scene binds.
int ReportComponentProblems(const Scene& scene, const std::string& what, std::ostream& out) {
    const std::vector<std::string> problems = SceneFile::ContentProblems(scene);
    for (const std::string& problem : problems) {
        out << "error: " << what << ": " << problem << "\n";
    }
    return static_cast<int>(problems.size());
}

}  // namespace

int ContentCheck::Run(std::ostream& out) {
    int failures = 0;
    out << "checking the assets in " << AssetLibrary::Root() << "\n";
    const std::vector<std::string>& scenes = SceneManager::SceneNames();
    if (scenes.empty()) {
        out << "error: the scene list " << AssetLibrary::PathOf("scenes/scenes.json")
            << " names no scene\n";
        ++failures;
    }
    for (const std::string& name : scenes) {
        std::string error;
        // Built with its lifecycle suspended and discarded: no component runs.
        std::unique_ptr<Scene> scene = SceneFile::Load(SceneManager::ScenePath(name), name, error);
        if (scene == nullptr) {
            out << "error: scene " << name << ": " << error << "\n";
            ++failures;
        } else if (ReportComponentProblems(*scene, "scene " + name, out) > 0) {
            ++failures;
        } else {
            out << "ok: scene " << name << " (" << scene->ObjectCount() << " objects)\n";
        }
    }
    for (const std::string& name : TemplateNames()) {
        std::string error;
        const std::shared_ptr<ObjectTemplate> loaded =
            AssetLibrary::Load<ObjectTemplate>(name, error);
        if (loaded == nullptr) {
            out << "error: template " << name << ": " << error << "\n";
            ++failures;
        } else if (ReportComponentProblems(loaded->Holder(), "template " + name, out) > 0) {
            ++failures;
        } else {
            out << "ok: template " << name << "\n";
        }
    }
    out << (failures == 0 ? "all content loads\n"
                          : std::to_string(failures) + " content file(s) failed to load\n");
    return failures;
}
