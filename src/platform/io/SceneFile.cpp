/*
 * Turns JSON text into a scene or an object template, and collects the mistakes that loaded
 * components report about themselves. Load and LoadTemplate fetch the text and hand it to Parse
 * and ParseTemplate, which check the top-level shape, let a SceneBuilder create the objects and
 * then set their fields, and finish with NeedsCheck. Templates named in content come back in
 * through AssetLibrary, which calls LoadTemplate once RegisterTemplateLoader has run. Nested
 * template loads share one list of names in progress, which is how a loop is noticed. The two
 * problem collectors expect a scene that is already built.
 */
#include "platform/io/SceneFile.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"
#include "platform/io/NeedsCheck.h"
#include "platform/io/SceneBuilder.h"
#include "platform/io/SceneSettings.h"

namespace {

// Templates being read right now, outermost first, to catch a template that contains itself.
std::vector<std::string>& TemplatesInProgress() {
    // One list for the whole process, so that a nested ParseTemplate call sees the names its outer
    // calls pushed. Nothing locks it, so templates must be parsed on one thread at a time.
    static std::vector<std::string> names;
    return names;
}

std::string TemplatePath(const std::string& name) {
    return AssetLibrary::PathOf("templates/" + name + ".json");
}

}  // namespace

void SceneFile::RegisterTemplateLoader() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        AssetLibrary::RegisterLoader(
            ObjectTemplate::kAssetKind,
            [](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                return LoadTemplate(name, error);
            });
    }
}

namespace {

// Gathers the templates named by the fields it visits, lists and nested records included.
class TemplateCollector final : public FieldVisitor {
  public:
    // In the order they were first met, without duplicates. The pointers own nothing, so use them
    // while the visited scene is alive.
    std::vector<ObjectTemplate*> found;

    // Fields of these kinds are passed over, since a template is held in an asset slot.
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, glm::vec2&) override {}
    void Visit(const char*, glm::vec3&) override {}
    void Visit(const char*, glm::vec4&) override {}
    void Visit(const char*, glm::quat&) override {}
    void Visit(const char*, Color&) override {}
    void VisitEnum(const char*, int&, const EnumInfo&) override {}
    void VisitRef(const char*, RefSlot&) override {}
    void VisitHandler(const char*, Handler&) override {}
    void VisitAsset(const char*, AssetSlot& asset) override {
        // The cast alone proves nothing: the pointer is kept only if the slot's kind is the
        // template kind. A field with no template set gives null and is skipped.
        auto* held = static_cast<ObjectTemplate*>(asset.Get().get());
        if (std::string_view(asset.Kind()) == ObjectTemplate::kAssetKind && held != nullptr &&
            std::find(found.begin(), found.end(), held) == found.end()) {
            found.push_back(held);
        }
    }
    // Elements come back to this same visitor, so a list of records that hold further lists is
    // followed to its full depth.
    void VisitList(const char*, ListSlot& list) override {
        for (size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, *this);
        }
    }
    void VisitStruct(const char*, StructSlot& fields) override { fields.VisitFields(*this); }

    // Visits every component of `scene`; this visitor reads fields and never changes one.
    void CollectFrom(const Scene& scene) {
        for (Component* component : scene.FindObjectsOfType<Component>(true)) {
            component->Fields(*this);
        }
    }
};

}  // namespace

// Works as a growing queue. If the scene names template A, and A names both B and A, the list goes
// from [A] to [A, B]; walking B adds nothing and the loop ends. Templates that spawn each other
// therefore cannot keep it running.
std::vector<std::string> SceneFile::SpawnedTemplateProblems(const Scene& scene) {
    TemplateCollector collector;
    collector.CollectFrom(scene);
    std::vector<std::string> lines;
    // The list grows as templates name further templates; each is walked once.
    for (size_t i = 0; i < collector.found.size(); ++i) {
        // Refers to the template itself, not to the list's slot, so it stays valid when
        // CollectFrom makes the list grow and move.
        ObjectTemplate& spawned = *collector.found[i];
        collector.CollectFrom(spawned.Holder());
        for (const std::string& problem : ContentProblems(spawned.Holder())) {
            lines.push_back("template " + spawned.Name() + ": " + problem);
        }
    }
    return lines;
}

std::vector<std::string> SceneFile::ContentProblems(const Scene& scene) {
    std::vector<std::string> lines;
    std::vector<std::string> problems;
    for (const Component* component : scene.FindObjectsOfType<Component>(true)) {
        // Emptied for each component, or the problems of one would be listed again under the next.
        problems.clear();
        component->CheckContent(problems);
        for (const std::string& problem : problems) {
            lines.push_back("object \"" + component->GetGameObject().Path() + "\", component " +
                            component->TypeName() + ": " + problem);
        }
    }
    return lines;
}

std::unique_ptr<Scene> SceneFile::Load(const std::string& path, const std::string& sceneName,
                                       std::string& error) {
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        return nullptr;
    }
    return Parse(text, path, sceneName, error);
}

std::unique_ptr<Scene> SceneFile::Parse(std::string_view text, const std::string& label,
                                        const std::string& sceneName, std::string& error) {
    // Must come before any field is set, because a field may name a template that AssetLibrary has
    // to load.
    RegisterTemplateLoader();
    Json document;
    if (!JsonText::Parse(text, label, document, error)) {
        return nullptr;
    }
    if (!document.is_object()) {
        error = label + ": a scene file is an object { \"objects\": [ ... ] }, found " +
                JsonText::Describe(document);
        return nullptr;
    }
    // Settings sections are put aside here and applied after the objects are built. An unknown key
    // ends the load before any scene exists.
    Json sections = Json::object();
    for (const auto& [key, value] : document.items()) {
        if (key == "objects") {
            continue;
        }
        if (!SceneSettings::IsKnownSection(key)) {
            std::vector<std::string> allowed = SceneSettings::KnownSections();
            // This key is handled here and not by SceneSettings, so it is added for the spelling
            // hint and the list in the message.
            allowed.insert(allowed.begin(), "objects");
            const std::string near = JsonText::Closest(key, allowed);
            error = label + ": unknown top-level key " + JsonText::Quote(key) + " (" +
                    (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                    "a scene file has: " + JsonText::JoinNames(allowed) + ")";
            return nullptr;
        }
        sections[key] = value;
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) {
        error =
            label + ": has no \"objects\" (write \"objects\": [ ... ], empty for an empty scene)";
        return nullptr;
    }

    auto scene = std::make_unique<Scene>(sceneName);
    // Suspended before the first object is added, so that no Awake runs on a component whose
    // fields are not yet set. The scene is returned in this state and the caller resumes it.
    scene->SuspendLifecycle();
    SceneBuilder builder(*scene, label, SceneBuilder::PathMode::SCENE);
    // ApplyFields starts only when all the roots have been added, so a field can refer to an
    // object that stands later in the file. Returning null destroys the half-built scene.
    if (!builder.AddRoots(*objects, error) || !builder.ApplyFields(error)) {
        return nullptr;
    }
    std::string problem;
    // Also called when the file has no settings sections; it then receives an empty object.
    if (!scene->GetSystem<SceneSettings>().Read(sections, problem)) {
        error = label + ": " + problem;
        return nullptr;
    }
    // Runs last because it judges the finished scene, with its objects and fields in place.
    if (!NeedsCheck::Check(*scene, label, NeedsCheck::Scope::SCENE, error)) {
        return nullptr;
    }
    return scene;
}

std::shared_ptr<ObjectTemplate> SceneFile::LoadTemplate(const std::string& name,
                                                        std::string& error) {
    // The name becomes part of a file path, so it is checked before TemplatePath uses it.
    if (!AssetLibrary::IsSafeName(name)) {
        error = JsonText::Quote(name) +
                " is not a valid template name (use a relative name without \"..\")";
        return nullptr;
    }
    const std::string path = TemplatePath(name);
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        // Replaces the message from ReadFile with one that speaks of the template.
        error = "no template file " + path + " (check the template name, or add the file)";
        return nullptr;
    }
    return ParseTemplate(text, path, name, error);
}

std::shared_ptr<ObjectTemplate> SceneFile::ParseTemplate(std::string_view text,
                                                         const std::string& label,
                                                         const std::string& name,
                                                         std::string& error) {
    RegisterTemplateLoader();
    std::vector<std::string>& inProgress = TemplatesInProgress();
    // If A names B and B names A, the list is [A, B] when A is asked for again, and the message
    // shows "A -> B -> A". Without this test the loads would nest until the stack ran out.
    if (std::find(inProgress.begin(), inProgress.end(), name) != inProgress.end()) {
        std::string chain;
        for (const std::string& outer : inProgress) {
            chain += outer + " -> ";
        }
        error = label + ": template \"" + name + "\" contains itself (" + chain + name +
                "); remove the loop";
        return nullptr;
    }
    Json document;
    if (!JsonText::Parse(text, label, document, error)) {
        return nullptr;
    }
    if (!document.is_object()) {
        error = label + ": a template file is one object entry { \"name\": ... }, found " +
                JsonText::Describe(document);
        return nullptr;
    }
    // Pushed after the early returns above, which therefore need no matching pop. Do not add a
    // return between here and pop_back, or the name would stay listed and its next load would be
    // reported as a loop.
    inProgress.push_back(name);
    auto made = std::make_shared<ObjectTemplate>(name);
    SceneBuilder builder(made->Holder(), label, SceneBuilder::PathMode::TEMPLATE);
    // The part after the last slash: "enemies/Bat" gives "Bat". With no slash, find_last_of
    // returns npos, and npos + 1 wraps to 0, so the whole name is used.
    const std::string defaultName = name.substr(name.find_last_of('/') + 1);
    // The outcome is kept in a bool instead of returning at once, so the pop below also happens on
    // failure. Each step runs only if the one before it succeeded.
    const bool built = builder.AddRoot(document, defaultName, error) &&
                       builder.ApplyFields(error) &&
                       NeedsCheck::Check(made->Holder(), label, NeedsCheck::Scope::TEMPLATE, error);
    // Nested loads have removed their own names by now, so the last one is ours.
    inProgress.pop_back();
    return built ? made : nullptr;
}
