/*
 * Checks that FieldJsonWriter turns live components back into the notation SceneFile reads. The
 * fixture parses kScene into `loaded`; one test then compares single fields with the source text,
 * and the other sends a whole written scene through the parser again.
 */
#include <string>

#include "IoTestSupport.h"
#include "platform/io/FieldJsonWriter.h"
#include "platform/io/SceneFile.h"

using namespace io_test;

namespace {

// Player refers to Enemy and Canvas, which come later in the list, so its references can be bound
// only once those objects exist. The values differ from Mover's defaults, so a field that was
// skipped on loading shows up.
constexpr const char* kScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [10, 90, 0]},
   "components": [
     {"type": "Mover", "flag": true, "count": 6, "speed": 0.4, "label": "hero", "size": [1, 2],
      "offset": [0, 2.5, -6], "extra": [1, 2, 3, 4], "aim": [0, 45, 0], "tint": [1, 0.5, 0, 1],
      "mood": "ANGRY", "target": "Canvas/Title", "point": "Canvas", "other": "Enemy#Mover",
      "anyComponent": "Canvas/Title#Marker", "prefab": "Blade", "numbers": [3, 1],
      "targets": ["Canvas", null], "stages": [{"count": 2, "speed": 0.5}],
      "stage": {"count": 9, "speed": 1}, "onTap": "Mover.Tap"},
     {"type": "Marker", "enabled": false, "id": 4}]},
  {"name": "Enemy", "active": false, "components": [{"type": "Mover"}]},
  {"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "Marker", "id": 2}]}]}
]})";

class FieldJsonWriterTest : public AssetsFixture {
  protected:
    // The base SetUp comes first because it creates the folder that WriteTemplate writes to. The
    // Blade template has to be there before the parse, since Mover's prefab names it.
    void SetUp() override {
        AssetsFixture::SetUp();
        WriteTemplate("Blade", R"({"components": [{"type": "Marker"}]})");
        std::string error;
        loaded = SceneFile::Parse(kScene, "test.json", "Test", error);
        ASSERT_NE(loaded, nullptr) << error;
    }
};

TEST_F(FieldJsonWriterTest, WritesFieldsInTheSceneFileNotation) {
    Mover& mover = *loaded->Find("Player")->GetComponent<Mover>();
    const Json entry = FieldJsonWriter::ComponentEntry(mover);
    EXPECT_EQ(entry["type"], "Mover");
    // Being enabled is the default and is left out; the disabled Marker below does write it.
    EXPECT_FALSE(entry.contains("enabled"));
    // Compared as text: the float 0.4 widened to a double would print as 0.4000000059604645.
    EXPECT_EQ(entry["speed"].dump(), "0.4");
    EXPECT_EQ(entry["mood"], "ANGRY");
    EXPECT_EQ(entry["tint"], Json::parse("[1, 0.5, 0, 1]"));
    EXPECT_EQ(entry["offset"], Json::parse("[0, 2.5, -6]"));
    // The angles went through a quaternion and back, so they are only close to 45.
    EXPECT_NEAR(entry["aim"][1].get<float>(), 45.0f, 1e-3f);
    EXPECT_EQ(entry["target"], "Canvas/Title");
    EXPECT_EQ(entry["point"], "Canvas");
    EXPECT_EQ(entry["other"], "Enemy#Mover");
    EXPECT_EQ(entry["anyComponent"], "Canvas/Title#Marker");
    EXPECT_EQ(entry["prefab"], "Blade");
    // An unset reference stays in the list as null, which keeps the later entries at their index.
    EXPECT_EQ(entry["targets"], Json::parse(R"(["Canvas", null])"));
    EXPECT_EQ(entry["stages"], Json::parse(R"([{"count": 2, "speed": 0.5}])"));
    EXPECT_EQ(entry["onTap"], "Mover.Tap");

    Json value;
    ASSERT_TRUE(FieldJsonWriter::Field(mover, "stage", value));
    EXPECT_EQ(value, Json::parse(R"({"count": 9, "speed": 1})"));
    EXPECT_FALSE(FieldJsonWriter::Field(mover, "nothing", value));

    Marker& marker = *loaded->Find("Player")->GetComponent<Marker>();
    EXPECT_EQ(FieldJsonWriter::ComponentEntry(marker), Json::parse(R"({"type": "Marker",
              "enabled": false, "id": 4})"));
}

TEST_F(FieldJsonWriterTest, AWrittenSceneReadsBackIntoTheSameScene) {
    const Json written = FieldJsonWriter::SceneDocument(*loaded);
    std::string error;
    const std::unique_ptr<Scene> again =
        SceneFile::Parse(written.dump(), "written.json", "Again", error);
    ASSERT_NE(again, nullptr) << error;
    // The two scenes hold different objects, but references are written as paths, so the documents
    // can be compared directly.
    EXPECT_EQ(FieldJsonWriter::SceneDocument(*again), written);
}

}  // namespace
