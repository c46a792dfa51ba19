/*
 * Parses scene files given as text and checks the objects built from them or the message that
 * refuses them. Successful loads are inspected through the fixture's `loaded` scene, covering
 * field values, references by path, scene sections and the order of lifecycle calls. Refusals are
 * tables of a scene and the message parts it must cause, one for ordinary mistakes and one for
 * extreme input. Templates a scene refers to have to be written before it is parsed. A parsed
 * scene is suspended, so its lifecycle calls wait until it is resumed and ticked.
 */
#include <string>
#include <vector>

#include "IoTestSupport.h"
#include "platform/io/SceneFile.h"
#include "platform/io/SceneSettings.h"

using namespace io_test;

namespace {

// Both parse helpers store their result in `loaded`, which replaces the scene from the call
// before. Pointers into an earlier scene should therefore not be used after another Parse or
// ParseError.
class SceneFileTest : public AssetsFixture {
  protected:
    // Returns a plain pointer for convenience; `loaded` keeps hold of the scene. A failed load is
    // recorded with its message and gives null.
    Scene* Parse(const std::string& text) {
        std::string error;
        loaded = SceneFile::Parse(text, "test.json", "Test", error);
        EXPECT_NE(loaded, nullptr) << error;
        return loaded.get();
    }
    // For scenes that must be refused: a load that succeeds is itself a failure, and the message
    // is handed back for closer checks.
    std::string ParseError(const std::string& text) {
        std::string error;
        loaded = SceneFile::Parse(text, "test.json", "Test", error);
        EXPECT_EQ(loaded, nullptr);
        return error;
    }
    // A missing object is recorded as a failure here, while a missing component just gives null,
    // so callers assert on the result before using it.
    template <class T>
    T* ComponentAt(const char* path) {
        GameObject* object = loaded->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(SceneFileTest, ReadsObjectsTransformsAndEveryKindOfField) {
    // Written first because the "prefab" field below names this template and the load has to find
    // it.
    WriteTemplate("Blade", R"({"components": [{"type": "Marker", "id": 3}]})");
    Parse(R"({"objects": [
      {"name": "Player", "tag": "Player", "transform": {"position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [
         {"type": "Mover", "flag": true, "count": 6, "speed": 3.5, "label": "hero",
          "size": [1, 2], "offset": [0, 2.5, -6], "extra": [1, 2, 3, 4], "aim": [0, 45, 0],
          "tint": [1, 0.5, 0, 1], "mood": "ANGRY", "prefab": "Blade", "numbers": [3, 1, 2],
          "stages": [{"count": 2}, {"speed": 4}], "stage": {"count": 9},
          "onTap": "Mover.Tap"},
         {"type": "Marker", "enabled": false}
       ],
       "children": [{"name": "Model", "active": false}]}
    ]})");
    GameObject* player = loaded->Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Compared with a tolerance, since the angle is read back from a rotation and may be off by
    // rounding.
    EXPECT_NEAR(player->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_FALSE(loaded->Find("Player/Model")->ActiveSelf());

    auto* mover = player->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->flag);
    EXPECT_EQ(mover->count, 6);
    EXPECT_EQ(mover->speed, 3.5f);
    EXPECT_EQ(mover->label, "hero");
    EXPECT_EQ(mover->size, glm::vec2(1, 2));
    EXPECT_EQ(mover->offset, glm::vec3(0, 2.5f, -6));
    EXPECT_EQ(mover->extra, glm::vec4(1, 2, 3, 4));
    EXPECT_NEAR(Transform::QuatToEuler(mover->aim).y, 45.0f, 1e-3f);
    EXPECT_EQ(mover->tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(mover->mood, MOOD::ANGRY);
    ASSERT_TRUE(mover->prefab);
    EXPECT_EQ(mover->prefab.name, "Blade");
    // The field gives access to the loaded template itself, so its root and the component written
    // in its file can be examined.
    EXPECT_EQ(mover->prefab->Root()->GetComponent<Marker>()->id, 3);
    EXPECT_EQ(mover->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(mover->stages.size(), 2u);
    EXPECT_EQ(mover->stages[0].count, 2);
    EXPECT_EQ(mover->stages[0].speed, 1.0f) << "unwritten fields keep their defaults";
    EXPECT_EQ(mover->stages[1].speed, 4.0f);
    EXPECT_EQ(mover->stage.count, 9);
    EXPECT_EQ(mover->onTap.name, "Mover.Tap");
    // Reading a handler stores its name and must not call it.
    EXPECT_EQ(mover->taps, 0);
    EXPECT_FALSE(player->GetComponent<Marker>()->Enabled());
}

TEST_F(SceneFileTest, ReferencesArePathsResolvedAfterTheWholeFileIsRead) {
    // Player comes first in the file and refers to objects further down, which works only if paths
    // are looked up after all objects exist. A part after "#" picks a component by type:
    // "Enemy#Mover" has to find the Mover although a Marker is listed before it.
    Parse(R"({"objects": [
      {"name": "Player", "components": [{"type": "Mover",
         "target": "Points/Spawn", "point": "Points/Spawn", "other": "Enemy#Mover",
         "anyComponent": "Canvas/Title#Marker", "targets": ["Points", "Points/Spawn", null]}]},
      {"name": "Points", "children": [{"name": "Spawn"}]},
      {"name": "Enemy", "components": [{"type": "Marker", "id": 1}, {"type": "Mover"}]},
      {"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "Marker", "id": 2}]}]}
    ]})");
    auto* mover = ComponentAt<Mover>("Player");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->target.Get(), loaded->Find("Points/Spawn"));
    // The same path that gave an object for `target` gives that object's transform here, because
    // the type of the field decides what is taken from it.
    EXPECT_EQ(mover->point.Get(), &loaded->Find("Points/Spawn")->GetTransform());
    EXPECT_EQ(mover->other.Get(), ComponentAt<Mover>("Enemy"));
    EXPECT_EQ(mover->anyComponent.Get(), ComponentAt<Marker>("Canvas/Title"));
    ASSERT_EQ(mover->targets.size(), 3u);
    EXPECT_EQ(mover->targets[0].Get(), loaded->Find("Points"));
    EXPECT_EQ(mover->targets[1].Get(), loaded->Find("Points/Spawn"));
    // A null in a list keeps its place as an empty reference, so the list still has three entries.
    EXPECT_FALSE(mover->targets[2]);
}

// One bad scene and the parts its message must hold. All fragments have to be found, in any order,
// which leaves the wording between them free.
struct ErrorCase {
    const char* what;
    std::string scene;
    std::vector<std::string> fragments;
};

// Each message should let the writer of a scene find and mend the mistake: it names the file, the
// object's path, the component and the field, says what was expected and found, and often suggests
// the nearest known name.
TEST_F(SceneFileTest, BadContentIsRefusedWithOneMessageNamingFileObjectFieldAndFix) {
    WriteTemplate("Broken", R"({"components": [{"type": "Mover", "count": "lots"}]})");
    // These two templates contain each other, so loading either would go on without end if the
    // loader did not notice the repeat.
    WriteTemplate("LoopA", R"({"children": [{"template": "LoopB"}]})");
    WriteTemplate("LoopB", R"({"children": [{"template": "LoopA"}]})");
    // Puts one component on the object "A/B" and adds neighbours that the path cases need:
    // "Other/Kid" as a target to misspell, and two top objects named "Twin" to make a path
    // ambiguous.
    const auto one = [](const std::string& component) {
        return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [)" +
               component + R"(]}]}, {"name": "Other", "children": [{"name": "Kid"}]},
               {"name": "Twin"}, {"name": "Twin"}]})";
    };
    // Mistakes go from the outside in: the JSON itself, top-level and object keys, components,
    // single fields, then references, assets and handlers. Positions inside the text are expected
    // where the JSON is malformed; later mistakes are located by object and field. An error inside
    // a template has to name both the scene that used it and the template's own file, object and
    // field.
    const std::vector<ErrorCase> cases = {
        {"malformed JSON",
         "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         {"test.json:2:", "malformed JSON", "missing comma"}},
        {"duplicate key",
         R"({"objects": [{"name": "A", "name": "B"}]})",
         {"test.json", "\"name\" appears twice"}},
        {"unknown top-level key",
         R"({"objcts": []})",
         {"test.json", "unknown top-level key \"objcts\"", "did you mean \"objects\""}},
        {"no objects", R"({})", {"test.json", "has no \"objects\""}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "compnents": []}]})",
         {"test.json", "root object entry 1", "unknown key \"compnents\"",
          "did you mean \"components\""}},
        {"object without name",
         R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
         {"child entry 1 of object \"A\"", "has no \"name\""}},
        {"name with a slash",
         R"({"objects": [{"name": "A/B"}]})",
         {"\"A/B\" cannot be used in paths"}},
        {"bad transform",
         R"({"objects": [{"name": "A", "transform": {"position": [0, "up", 0]}}]})",
         {"object \"A\"", "transform \"position\"", "expected [x, y, z]"}},
        {"unknown type",
         one(R"({"type": "Movr"})"),
         {"object \"A/B\"", "unknown component type \"Movr\"", "did you mean \"Mover\""}},
        {"bad enabled flag",
         one(R"({"type": "Mover", "enabled": "no"})"),
         {"object \"A/B\", component Mover", "\"enabled\" must be true or false"}},
        {"unknown field",
         one(R"({"type": "Mover", "sped": 2})"),
         {"test.json: object \"A/B\", component Mover, field \"sped\"", "did you mean \"speed\""}},
        {"text for an int",
         one(R"({"type": "Mover", "count": "six"})"),
         {"field \"count\"", "expected a whole number, found \"six\"", "integer such as 6"}},
        {"fraction for an int",
         one(R"({"type": "Mover", "count": 2.5})"),
         {"field \"count\"", "whole number, found 2.5"}},
        {"text for a flag",
         one(R"({"type": "Mover", "flag": "yes"})"),
         {"field \"flag\"", "true or false"}},
        {"unknown enumeration name",
         one(R"({"type": "Mover", "mood": "HAPPY"})"),
         {"field \"mood\"", "expected a MOOD name, found \"HAPPY\"", "one of: CALM, ANGRY"}},
        {"0-255 colour",
         one(R"({"type": "Mover", "tint": [255, 0, 0, 255]})"),
         {"field \"tint\"", "outside 0..1", "divide 0-255 values by 255"}},
        {"short vector",
         one(R"({"type": "Mover", "offset": [1, 2]})"),
         {"field \"offset\"", "expected a 3-vector", "array of 3 numbers"}},
        {"unknown field in a list element",
         one(R"({"type": "Mover", "stages": [{}, {"cont": 1}]})"),
         {"field \"stages[1].cont\"", "did you mean \"count\""}},
        {"missing child in a path",
         one(R"({"type": "Mover", "target": "Other/Kdi"})"),
         {"field \"target\"", "\"Other\" has no child \"Kdi\"", "did you mean \"Kid\""}},
        {"missing root in a path",
         one(R"({"type": "Mover", "target": "Nobody"})"),
         {"field \"target\"", "no object at the top is named \"Nobody\"",
          "the top objects: A, Other"}},
        {"ambiguous path",
         one(R"({"type": "Mover", "target": "Twin"})"),
         {"field \"target\"", "names 2 objects", "rename one"}},
        {"component reference to an object without it",
         one(R"({"type": "Mover", "other": "Other"})"),
         {"field \"other\"", "\"Other\", which has no Mover component"}},
        {"reference naming an unregistered type",
         one(R"({"type": "Mover", "anyComponent": "Other#Nope"})"),
         {"field \"anyComponent\"", "\"Nope\", which is not registered"}},
        {"type on an object reference",
         one(R"({"type": "Mover", "target": "Other#Marker"})"),
         {"field \"target\"", "takes a plain path"}},
        {"missing template",
         R"({"objects": [{"template": "Ghost"}]})",
         {"test.json: root object entry 1", "template \"Ghost\"", "templates/Ghost.json"}},
        {"missing asset in a field",
         one(R"({"type": "Mover", "prefab": "Ghost"})"),
         {"field \"prefab\"", "cannot load the template \"Ghost\"", "Ghost.json"}},
        {"unsafe asset name",
         one(R"({"type": "Mover", "prefab": "../../etc/passwd"})"),
         {"field \"prefab\"", "not a valid template name"}},
        {"error inside a template",
         R"({"objects": [{"template": "Broken"}]})",
         {"test.json", "template \"Broken\"",
          "Broken.json: object \"Broken\", component Mover, field \"count\""}},
        {"template loop",
         R"({"objects": [{"template": "LoopA"}]})",
         {"contains itself", "LoopA -> LoopB -> LoopA"}},
        {"handler of an unknown type",
         one(R"({"type": "Mover", "onTap": "Nobody.Tap"})"),
         {"field \"onTap\"", "no component type \"Nobody\""}},
        {"handler of an unknown method",
         one(R"({"type": "Mover", "onTap": "Mover.Jump"})"),
         {"field \"onTap\"", "Mover has no public handler \"Jump\"", "RegisterMethods"}},
        {"handler without a method",
         one(R"({"type": "Mover", "onTap": "MoverTap"})"),
         {"field \"onTap\"", "not Component.Method"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ParseError(c.scene);
        for (const std::string& fragment : c.fragments) {
            // The message is printed with the missing fragment, so a failure can be understood
            // without running the case alone.
            EXPECT_NE(error.find(fragment), std::string::npos)
                << "missing \"" << fragment << "\" in: " << error;
        }
        // One line per mistake, even for the malformed scene whose text spans several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// Files a player may be handed or a tool may break: each is refused with a short, one-line
// message, never a crash, a hang or a message that quotes the whole file.
TEST_F(SceneFileTest, HostileFilesAreRefusedWithAShortMessage) {
    const auto one = [](const std::string& component) {
        return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
    };
    // About a million characters, used below as a type, a key, a template name and a value, to
    // show that messages shorten whatever they quote.
    const std::string huge(1 << 20, 'M');
    std::string deepChildren;
    for (int i = 0; i < 2000; ++i) {
        // Each round opens an object and an array, two levels of nesting. With the two levels
        // around them, the limit of 256 is passed in the 128th child, long before the 2000th.
        deepChildren += R"({"name": "N", "children": [)";
    }
    deepChildren =
        R"({"objects": [)" + deepChildren + std::string(2000, ']') + std::string(2000, '}') + "]}";
    // With the five levels of scene, object and component around them, 200 arrays stay within the
    // nesting limit. The text therefore parses, and it is the integer field that must refuse the
    // value and describe it briefly.
    std::string deepAllowed(200, '[');
    deepAllowed += std::string(200, ']');
    std::string crowd = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i) {
        // Well-formed objects, so that only their number can be at fault. The limit is 2048, which
        // makes entry 2049 the first one refused.
        crowd += std::string(i == 0 ? "" : ",") +
                 R"({"name": "Box", "components": [{"type": "Mover"}]})";
    }
    crowd += "]}";
    // Numbers fail at different depths. 1e400 does not fit a double and is refused while the text
    // is parsed, with a line position. 1e39 fits a double but not a float, so it gets as far as
    // the transform or field that wanted it and is reported there. 18446744073709551615 is a valid
    // unsigned value but more than a signed 64-bit integer can hold.
    const std::vector<ErrorCase> cases = {
        {"5000 objects", crowd, {"root object entry 2049", "more than 2048 objects"}},
        {"number past a double",
         one(R"({"type": "Mover", "speed": 1e400})"),
         {"test.json:1:", "number overflow", "too large"}},
        {"arrays nested without end",
         one(R"({"type": "Mover", "numbers": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}"),
         {"test.json:1:", "nested more than 256 levels"}},
        {"children nested 2000 deep", deepChildren, {"test.json:1:", "nested more than 256"}},
        {"transform past a float",
         R"({"objects": [{"name": "A", "transform": {"position": [0, 1e39, 0]}}]})",
         {"object \"A\"", "transform \"position\"", "expected [x, y, z]"}},
        {"rotation past a float",
         R"({"objects": [{"name": "A", "transform": {"rotation": [0, -1e39, 0]}}]})",
         {"transform \"rotation\""}},
        {"float field past a float",
         one(R"({"type": "Mover", "speed": 1e39})"),
         {"field \"speed\"", "expected a number, found 1e+39"}},
        {"vector field past a float",
         one(R"({"type": "Mover", "offset": [0, 0, 1e39]})"),
         {"field \"offset\"", "expected a 3-vector"}},
        {"int past int64",
         one(R"({"type": "Mover", "count": 18446744073709551615})"),
         {"field \"count\"", "expected a whole number"}},
        {"huge unknown type",
         one(R"({"type": ")" + huge + R"("})"),
         {"unknown component type \"MMMM", "...\""}},
        {"huge unknown key",
         one(R"({"type": "Mover", ")" + huge + R"(": 1})"),
         {"field \"MMMM", "no such field"}},
        {"huge template name",
         R"({"objects": [{"template": ")" + huge + R"("}]})",
         {"template \"MMMM", "not a valid template name"}},
        {"huge text for an int",
         one(R"({"type": "Mover", "count": ")" + huge + R"("})"),
         {"field \"count\"", "found \"MMMM"}},
        {"deep value for an int",
         one(R"({"type": "Mover", "count": )" + deepAllowed + "}"),
         {"field \"count\"", "found an array of 1 value"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ParseError(c.scene);
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(error.find(fragment), std::string::npos)
                << "missing \"" << fragment << "\" in: " << error.substr(0, 400);
        }
        // The bound holds for inputs of a megabyte too, and what is printed on failure is cut to
        // the same length.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error.substr(0, 400);
    }
}

TEST_F(SceneFileTest, RefusedLoadLeavesNothingBehindAndRunsNoGameCode) {
    // The mistake sits in the last component of the last object, after components that are valid
    // on their own. This way the refusal has something to clean up.
    const std::string error = ParseError(R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
      {"name": "B", "components": [{"type": "Recorder", "label": "b"}, {"type": "Mover", "count": "x"}]}
    ]})");
    EXPECT_NE(error.find("object \"B\", component Mover"), std::string::npos) << error;
    // No component may outlive the refused load, and the empty journal shows that none of their
    // recorded calls ran.
    EXPECT_EQ(liveComponents, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Scene::Active(), nullptr);
}

TEST_F(SceneFileTest, EveryAwakeAndEnableRunsBeforeAnyStartWithFieldsAlreadySet) {
    WriteTemplate("Guard", R"({"components": [{"type": "Recorder", "label": "guard"}]})");
    // "a" refers to "C", the last object in the file, and its Awake must already see that
    // reference. The other objects cover a child, one made from a template and one that is
    // inactive.
    Scene* scene = Parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "a", "peer": "C"}],
       "children": [{"name": "A1", "components": [{"type": "Recorder", "label": "a1"}]}]},
      {"template": "Guard"},
      {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "hidden"}]},
      {"name": "C", "components": [{"type": "Recorder", "label": "c"}]}
    ]})");
    EXPECT_TRUE(journal.empty()) << "the scene comes back suspended";
    // The journal is empty up to here. Resuming and one tick together must produce the complete
    // sequence below.
    scene->ResumeLifecycle();
    scene->Tick(1.0f / 60.0f);
    // Each object gets Awake and then OnEnable, in file order with a parent before its child, and
    // the Starts follow in that same order once all of those are done. "hidden" is absent because
    // its object is inactive.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake(peer C)", "a.OnEnable", "a1.Awake", "a1.OnEnable",
                                        "guard.Awake", "guard.OnEnable", "c.Awake", "c.OnEnable",
                                        "a.Start", "a1.Start", "guard.Start", "c.Start"}));
}

// A record for one top-level section of a scene file. The initial values matter: a key left out of
// the JSON leaves its member as it is here.
struct FogSection {
    bool fog = false;
    float density = 0.01f;
    Color color = Color::Black();
    // Links each JSON key to a member. A key in the section that is not listed here makes the load
    // fail, as the misspelt "dencity" below shows.
    void Fields(FieldVisitor& v) {
        v.Field("fog", fog);
        v.Field("density", density);
        v.Field("color", color);
    }
};

TEST_F(SceneFileTest, SceneSectionsAreKeptRawAndReadIntoRegisteredRecords) {
    // Has to come before the parse, which uses the registered record to read the section of that
    // name.
    SceneSettings::RegisterSection<FogSection>("testFog");
    Scene* scene = Parse(R"({"render": {"fog": true, "fogMode": "EXPONENTIAL_SQUARED",
                                        "fogDensity": 0.001, "ambient": [0.4, 0.4, 0.5, 1]},
                             "testFog": {"fog": true, "color": [0.2, 0.3, 0.4, 1]},
                             "objects": []})");
    const auto* settings = scene->FindSystem<SceneSettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->Raw("render"), nullptr);
    // "render" has no record registered in this test, yet its JSON stays available unchanged for
    // whoever wants to read it.
    EXPECT_EQ((*settings->Raw("render"))["fogMode"], "EXPONENTIAL_SQUARED");
    EXPECT_EQ(settings->Raw("missing"), nullptr);
    const FogSection* fog = settings->Section<FogSection>("testFog");
    ASSERT_NE(fog, nullptr);
    EXPECT_TRUE(fog->fog);
    // The section does not mention density, so the default remains.
    EXPECT_EQ(fog->density, 0.01f);
    EXPECT_EQ(fog->color, Color(0.2f, 0.3f, 0.4f, 1));

    // The registration still applies to this second load. It also replaces `loaded`, so `settings`
    // and `fog` from the first scene must not be read after this point.
    const std::string error = ParseError(R"({"testFog": {"dencity": 1}, "objects": []})");
    EXPECT_NE(error.find("test.json: section \"testFog\", field \"dencity\""), std::string::npos)
        << error;
}

}  // namespace
