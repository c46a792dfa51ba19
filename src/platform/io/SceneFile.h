#pragma once
// Reads scene files and object templates (the JSON content format described in assets/README.md)
// into scenes. A load either succeeds completely or leaves nothing behind: it builds into a fresh
// scene that is discarded on the first problem, reported once with file, object path and field.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;
class ObjectTemplate;

class SceneFile {
  public:
    // Reads the scene file at `path` into a new scene called `sceneName`, with its scene-wide
    // sections on the scene's SceneSettings system. The scene comes back with its lifecycle
    // suspended: every object and component exists with its fields set, but no Awake has run.
    // Make it active, then call ResumeLifecycle() to run every Awake/OnEnable (Starts follow on
    // its first frame). Null with `error` set when anything is wrong.
    static std::unique_ptr<Scene> Load(const std::string& path, const std::string& sceneName,
                                       std::string& error);
    // The same from text; `label` names the source in messages.
    static std::unique_ptr<Scene> Parse(std::string_view text, const std::string& label,
                                        const std::string& sceneName, std::string& error);

    // Reads templates/<name>.json under the assets folder (AssetLibrary's "template" loader;
    // use AssetLibrary::Load<ObjectTemplate> to share loaded templates).
    static std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& name,
                                                        std::string& error);
    // The same from text.
    static std::shared_ptr<ObjectTemplate> ParseTemplate(std::string_view text,
                                                         const std::string& label,
                                                         const std::string& name,
                                                         std::string& error);
    // Each mistake the components of a loaded scene or template (active or not) find in their
    // own settings (Component::CheckContent), as "object \"Path\", component Type: problem".
    // The game refuses to start a scene with any; --check reports them.
    static std::vector<std::string> ContentProblems(const Scene& scene);
    // The same for the templates `scene` spawns from in play (its components' template fields,
    // and those of the templates they name, each template once), as "template Name: object ...".
    static std::vector<std::string> SpawnedTemplateProblems(const Scene& scene);
    // Registers LoadTemplate as AssetLibrary's loader for kind "template". Harmless to repeat;
    // the loading functions above call it themselves.
    static void RegisterTemplateLoader();
};
