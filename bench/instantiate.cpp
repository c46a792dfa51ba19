// Building a level: a 200-object staircase made of 50 copies of a four-object step template, each
// object with two components (fields of several kinds, references inside the step).
// Goal: instantiating the level takes under 2 ms in a release build.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneFile.h"

namespace {

constexpr int kSteps = 50;  // 4 objects each: 200 objects

// The step template picks these by name, as in "kind": "EDGE", so renaming a value here means
// changing kStep too.
STAIRBLADE_ENUM(StepKind, PLAIN, EDGE, TOP)

class StepPiece : public Component {
    STAIRBLADE_COMPONENT(StepPiece)
  public:
    int index = 0;
    float height = 0.5f;
    glm::vec3 size{1.0f};
    Color color = Color::White();
    StepKind kind = StepKind::PLAIN;
    std::string label = "step";
    Ref<GameObject> top;
    Ref<Transform> anchor;
    std::vector<float> weights;
    // The names given here are the keys the JSON uses: kStep sets "height" to 0.4 over the default
    // 0.5, and the level text in BM_LoadLevelFile overrides "index". Rename a field in all these
    // places together.
    void Fields(FieldVisitor& v) override {
        v.Field("index", index);
        v.Field("height", height);
        v.Field("size", size);
        v.Field("color", color);
        v.Field("kind", kind);
        v.Field("label", label);
        v.Field("top", top);
        v.Field("anchor", anchor);
        v.Field("weights", weights);
    }
};

class BoxShape : public Component {
    STAIRBLADE_COMPONENT(BoxShape)
  public:
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.5f};
    bool isTrigger = false;
    Ref<StepPiece> owner;
    void Fields(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("extents", extents);
        v.Field("isTrigger", isTrigger);
        v.Field("owner", owner);
    }
};

// Four nested objects (Step, Top, Marker under Top, and Side), each with one StepPiece and one
// BoxShape, so 50 copies make 200 objects and 400 components. Adding or removing an object here
// changes the workload, and the 4 in the "objects" counter must follow. Marker's StepPiece sets no
// field.
constexpr const char* kStep = R"({
  "name": "Step", "tag": "Stair",
  "components": [
    {"type": "StepPiece", "height": 0.4, "size": [3, 0.4, 1], "color": [0.9, 0.4, 0.2, 1],
     "kind": "EDGE", "top": "Top", "anchor": "Top/Marker", "weights": [0.2, 0.3, 0.5]},
    {"type": "BoxShape", "extents": [1.5, 0.2, 0.5], "owner": ".#StepPiece"}],
  "children": [
    {"name": "Top", "transform": {"position": [0, 0.4, 0]},
     "components": [{"type": "StepPiece", "kind": "TOP", "top": "."},
                    {"type": "BoxShape", "isTrigger": true, "owner": "Top#StepPiece"}],
     "children": [{"name": "Marker",
                   "components": [{"type": "StepPiece"}, {"type": "BoxShape", "owner": "."}]}]},
    {"name": "Side", "transform": {"position": [1.5, 0, 0]},
     "components": [{"type": "StepPiece", "label": "side"}, {"type": "BoxShape"}]}
  ]})";

// Registers both component types before parsing, because the template text refers to them by type
// name. A parse failure prints the error and aborts, so callers get a non-null template.
std::shared_ptr<ObjectTemplate> StepTemplate() {
    ComponentRegistry::Register<StepPiece>();
    ComponentRegistry::Register<BoxShape>();
    std::string error;
    auto made = SceneFile::ParseTemplate(kStep, "Step.json", "Step", error);
    if (made == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return made;
}

void BM_InstantiateLevel(benchmark::State& state) {
    const std::shared_ptr<ObjectTemplate> step = StepTemplate();
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>("Level");
        // Lifecycle delivery is held back until all the steps are in place; the matching
        // ResumeLifecycle is inside the timed part, so its cost counts towards the result.
        scene->SuspendLifecycle();
        GameObject* stairs = scene->CreateObject("Stairs");
        for (int i = 0; i < kSteps; ++i) {
            // Each step rises 0.4 and goes 1 deeper than the one before: step 0 is at the origin
            // and step 49 at (0, 19.6, 49).
            const glm::vec3 position(0.0f, 0.4f * static_cast<float>(i), static_cast<float>(i));
            scene->Instantiate(*step->Root(), position, glm::quat(1, 0, 0, 0),
                               &stairs->GetTransform());
        }
        scene->ResumeLifecycle();
        benchmark::DoNotOptimize(scene->ObjectCount());
        // The scene is destroyed by hand while the clock is stopped; left to the end of the loop
        // body, its teardown would be timed.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kSteps * 4;
}
BENCHMARK(BM_InstantiateLevel)->Unit(benchmark::kMicrosecond);

// The same level written out in a scene file: JSON parse, 50 template instances with an
// override each, and the reference pass.
void BM_LoadLevelFile(benchmark::State& state) {
    const std::shared_ptr<ObjectTemplate> step = StepTemplate();
    SceneFile::RegisterTemplateLoader();
    std::string text = R"({"objects": [{"name": "Stairs", "children": [)";
    // Entries are joined by commas, with none before the first. For i = 2 the entry is named
    // "Step2", has position [0, 0.800000, 2] and sets "index" to 2.
    for (int i = 0; i < kSteps; ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"template": "BenchStep", "name": "Step)" +
                std::to_string(i) + R"(", "transform": {"position": [0, )" +
                std::to_string(0.4f * i) + ", " + std::to_string(i) +
                R"(]}, "components": [{"type": "StepPiece", "index": )" + std::to_string(i) + "}]}";
    }
    // Closes, in order, the children array, the Stairs object, the objects array and the outer
    // object.
    text += "]}]}";
    // Serve the in-memory step under the name the file uses.
    AssetLibrary::RegisterLoader("template",
                                 [step](const std::string&, std::string&) { return step; });
    for (auto _ : state) {
        std::string error;
        // The text is built once but parsed afresh in each iteration, so JSON parsing is part of
        // the measured time, unlike in BM_InstantiateLevel.
        std::unique_ptr<Scene> scene = SceneFile::Parse(text, "bench.json", "Level", error);
        if (scene == nullptr) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop before
            // the null scene is used.
            state.SkipWithError(error.c_str());
            break;
        }
        scene->ResumeLifecycle();
        benchmark::DoNotOptimize(scene->ObjectCount());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
