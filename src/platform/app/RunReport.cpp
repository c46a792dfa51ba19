/*
 * Checks the requested "Type.field" names, gathers a run's results into one JSON object and writes
 * it to disk. CheckFields looks names up in the component registry and needs no scene, so it can
 * reject a misspelt name early; Build then reads the live values from the active scene, along with
 * settings, log, labels and frame times. Both cut the names with the same Split, so they agree on
 * what a name means. Write only serialises what Build returned.
 */
#include "platform/app/RunReport.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldJsonWriter.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Text.h"

namespace {

struct FieldName {
    std::string type;
    std::string field;
};

// Cuts at the first dot only: "LevelData.lives" gives "LevelData" and "lives", while "A.b.c" gives
// "A" and "b.c". Without a dot the field is empty, which CheckFields then looks up like any other
// field name.
FieldName Split(const std::string& text) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        return {text, ""};
    }
    return {text.substr(0, dot), text.substr(dot + 1)};
}

// The first component registered as `type` on an active object, in hierarchy order (the same
// order as Scene::FindObjectOfType).
Component* FindActive(const GameObject& object, const std::string& type) {
    // An inactive object ends the search of its whole subtree. Whether a component is enabled is
    // not tested, so a disabled one on an active object still counts.
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    for (const auto& component : object.Components()) {
        if (component->Type().Name() == type) {
            return component.get();
        }
    }
    // Children come after the object's own components, depth first, so a match deep under the
    // first child wins over one on the second child.
    for (const Transform* child : object.GetTransform().Children()) {
        if (Component* found = FindActive(child->GetGameObject(), type)) {
            return found;
        }
    }
    return nullptr;
}

Component* FindActive(const Scene& scene, const std::string& type) {
    for (const Transform* root : scene.Roots()) {
        if (Component* found = FindActive(root->GetGameObject(), type)) {
            return found;
        }
    }
    return nullptr;
}

Json SettingsJson() {
    const SettingsStore::Values& values = SettingsStore::AllValues();
    // The keys are unique already: appending skips the ordered object's walk over its keys.
    Json ints = Json::object();
    for (const auto& [key, value] : values.ints) {
        ints.get_ref<Json::object_t&>().emplace_back(key, value);
    }
    Json floats = Json::object();
    for (const auto& [key, value] : values.floats) {
        floats.get_ref<Json::object_t&>().emplace_back(key, JsonText::Float(value));
    }
    return Json{{"int", ints}, {"float", floats}};
}

Json LogJson() {
    Json lines = Json::array();
    for (const LogLine& line : Log::Lines()) {
        lines.push_back(
            Json{{"level", line.level == LogLevel::ERROR ? "error" : "info"}, {"text", line.text}});
    }
    return lines;
}

// Every label, hidden ones included, in hierarchy order. A label is shown when its object is
// active, the label enabled, and its colour not faded out.
Json TextsJson(const Scene* scene) {
    Json texts = Json::array();
    // Without a scene the report still carries an empty "texts" array, so its readers find the key
    // either way.
    if (scene == nullptr) {
        return texts;
    }
    for (const Text* label : scene->FindObjectsOfType<Text>(true)) {
        const bool shown = label->IsActiveAndEnabled() && label->Alpha() > 0.0f;
        texts.push_back(
            Json{{"path", label->GetGameObject().Path()}, {"text", label->text}, {"shown", shown}});
    }
    return texts;
}

}  // namespace

bool RunReport::CheckFields(const std::vector<std::string>& fields, std::string& error) {
    for (const std::string& text : fields) {
        const FieldName name = Split(text);
        const ComponentType* type = ComponentRegistry::Find(name.type);
        if (type == nullptr) {
            std::vector<std::string> known;
            for (const ComponentType* each : ComponentRegistry::All()) {
                known.push_back(each->Name());
            }
            // When nothing is close enough the name comes back empty and the error leaves the hint
            // out.
            const std::string closest = JsonText::Closest(name.type, known);
            error = "--report-fields: \"" + text + "\": no component type " + name.type +
                    (closest.empty() ? "" : " (did you mean " + closest + "?)");
            return false;
        }
        // Fields are listed by visiting an instance, so a throwaway component is created and
        // written to JSON just to learn its field names. It belongs to no scene object here and is
        // freed at the end of this pass, which means a component's constructor and Fields() must
        // work without an owner.
        std::unique_ptr<Component> sample = type->Create();
        Json all = FieldJsonWriter::Fields([&](FieldVisitor& v) { sample->Fields(v); });
        if (!all.contains(name.field)) {
            std::vector<std::string> known;
            for (auto it = all.begin(); it != all.end(); ++it) {
                known.push_back(it.key());
            }
            error = "--report-fields: \"" + text + "\": " + name.type + " has no field \"" +
                    name.field + "\" (its fields: " + JsonText::JoinNames(known) + ")";
            return false;
        }
    }
    return true;
}

namespace {
// Each frame's wall time, and its update and draw apart, in milliseconds.
Json FrameTimesJson() {
    // One summary feeds all three spreads, so their figures come from the same call.
    const FrameTimes::Summary summary = FrameTimes::Summarize();
    const auto spread = [](const FrameTimes::Spread& s) {
        Json json = Json::object();
        json["count"] = s.count;
        json["median"] = s.median;
        json["p99"] = s.p99;
        json["max"] = s.max;
        return json;
    };
    Json json = Json::object();
    json["frame"] = spread(summary.frame);
    json["update"] = spread(summary.update);
    json["draw"] = spread(summary.draw);
    return json;
}
}  // namespace

// Does not check the names again: an unknown type ends up as null, just like a type with no active
// component, so callers should run CheckFields first to tell the two apart. A null scene is
// allowed and turns every requested field into null.
Json RunReport::Build(int frames, const std::vector<std::string>& fields) {
    const Scene* scene = SceneManager::ActiveScene();
    Json report = Json::object();
    report["scene"] = SceneManager::ActiveSceneName();
    report["frames"] = frames;
    report["settings"] = SettingsJson();
    report["log"] = LogJson();
    report["texts"] = TextsJson(scene);
    Json values = Json::object();
    for (const std::string& text : fields) {
        const FieldName name = Split(text);
        Json value = nullptr;
        if (scene != nullptr) {
            if (Component* component = FindActive(*scene, name.type)) {
                FieldJsonWriter::Field(*component, name.field, value);
            }
        }
        // The key is the text as it was asked for, so a name given twice yields one entry.
        values[text] = value;
    }
    report["fields"] = values;
    report["frameTimes"] = FrameTimesJson();
    return report;
}

// Truncates an existing file as it opens, so a failure later on does not leave the earlier report
// in place.
bool RunReport::Write(const std::string& path, const Json& report, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        // Log lines may quote file names that are not UTF-8; they are written with U+FFFD.
        out << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        // Pushes buffered bytes out now, so that a full disk, for example, shows in the stream's
        // state before the test below; left to the destructor, the failure would go unnoticed.
        // That one test also covers a file that could not be opened.
        out.flush();
    }
    if (!out) {
        error = "report: cannot write " + path;
        return false;
    }
    return true;
}
