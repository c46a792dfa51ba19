/*
 * Checks how JSON object templates turn into scene objects: where their references point, what an
 * instance may override, how templates nest, and which input is refused. Each test writes its
 * templates with WriteTemplate before it parses scene text that names them, then looks objects up
 * by slash-separated path. Accepted scenes go through the fixture's Parse and stay in `loaded`,
 * while refused ones call SceneFile::Parse directly because null is the expected result. All the
 * tests share kEnemy, so a changed name or number there must be followed through their
 * expectations.
 */
#include <string>

#include "IoTestSupport.h"
#include "platform/io/SceneFile.h"

using namespace io_test;

namespace {

// An enemy template: its Mover points at its own child, relative to the template root.
constexpr const char* kEnemy = R"({
  "tag": "Enemy",
  "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Mover", "speed": 2.5, "count": 3, "target": "Model",
                  "point": ".", "anyComponent": "Model/Head#Marker"}],
  "children": [{"name": "Model", "children": [
      {"name": "Head", "tag": "EnemyHead", "components": [{"type": "Marker", "id": 7}]}]}]
})";

class TemplateTest : public AssetsFixture {
  protected:
    // The returned pointer is borrowed from `loaded`, which the next call replaces. A failed parse
    // is recorded with the parser's message but does not stop the test, since EXPECT carries on,
    // and null comes back.
    Scene* Parse(const std::string& text) {
        std::string error;
        loaded = SceneFile::Parse(text, "test.json", "Test", error);
        EXPECT_NE(loaded, nullptr) << error;
        return loaded.get();
    }
};

TEST_F(TemplateTest, TemplateReferencesAreRelativeToItsRootAndPointIntoEachCopy) {
    WriteTemplate("Enemy", kEnemy);
    std::string error;
    const auto enemy = AssetLibrary::Load<ObjectTemplate>("Enemy", error);
    ASSERT_NE(enemy, nullptr) << error;
    const GameObject* root = enemy->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Enemy") << "named after its file";
    // "Model" is looked up from the template's root, so in the template itself it is the root's
    // first child.
    EXPECT_EQ(root->GetComponent<Mover>()->target.Get(),
              &root->GetTransform().Child(0).GetGameObject());

    // Two copies in one scene show up a reference that lands in the template or in the other copy.
    Parse(R"({"objects": [{"template": "Enemy", "name": "First"},
                          {"template": "Enemy", "name": "Second"}]})");
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        GameObject* copy = loaded->Find(name);
        ASSERT_NE(copy, nullptr);
        auto* mover = copy->GetComponent<Mover>();
        EXPECT_EQ(mover->target.Get(), loaded->Find(std::string(name) + "/Model"));
        // "." is the root itself, so each copy's `point` is its own transform.
        EXPECT_EQ(mover->point.Get(), &copy->GetTransform());
        // The path before "#" picks the object and the name after it picks the component on that
        // object.
        EXPECT_EQ(mover->anyComponent.Get(),
                  loaded->Find(std::string(name) + "/Model/Head")->GetComponent<Marker>());
        EXPECT_EQ(copy->Tag(), "Enemy");
    }
}

TEST_F(TemplateTest, InstanceOverridesChangeOnlyWhatTheyNameAndLeaveTheTemplateAlone) {
    WriteTemplate("Enemy", kEnemy);
    // Keys on the instance itself change the copy's root, while "overrides" reaches deeper objects
    // by their path below it. References written here start at the top of the scene, and
    // "Plain#Mover" names an object listed later, so order in the list must not matter.
    Parse(R"({"objects": [
      {"name": "Player"},
      {"template": "Enemy", "name": "Boss", "tag": "Boss", "active": false,
       "transform": {"position": [4, 5, 6]},
       "components": [{"type": "Mover", "speed": 9, "other": "Plain#Mover", "targets": ["Player"]},
                      {"type": "Marker", "id": 1}],
       "children": [{"name": "Crown", "components": [{"type": "Marker", "id": 2}]}],
       "overrides": {"Model/Head": {"tag": "BossHead", "transform": {"scale": [3, 3, 3]},
                                    "components": [{"type": "Marker", "enabled": false, "id": 8}]},
                     "Model": {"active": false}}},
      {"template": "Enemy", "name": "Plain"}
    ]})");
    GameObject* boss = loaded->Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Tag(), "Boss");
    EXPECT_FALSE(boss->ActiveSelf());
    EXPECT_EQ(boss->GetTransform().LocalPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(boss->GetTransform().LocalScale(), glm::vec3(2)) << "unnamed transform keys kept";

    auto* mover = boss->GetComponent<Mover>();
    EXPECT_EQ(boss->GetComponents<Mover>().size(), 1u) << "an override is not a second Mover";
    EXPECT_EQ(mover->speed, 9.0f);
    EXPECT_EQ(mover->count, 3) << "fields the instance does not name keep the template's value";
    // The instance leaves `target` out, so the template's "Model" still applies, within this copy.
    EXPECT_EQ(mover->target.Get(), loaded->Find("Boss/Model"));
    EXPECT_EQ(mover->other.Get(), loaded->Find("Plain")->GetComponent<Mover>());
    ASSERT_EQ(mover->targets.size(), 1u);
    EXPECT_EQ(mover->targets[0].Get(), loaded->Find("Player"));
    EXPECT_EQ(boss->GetComponent<Marker>()->id, 1) << "a type the template lacks is added";
    EXPECT_EQ(loaded->Find("Boss/Crown")->GetComponent<Marker>()->id, 2);

    GameObject* head = loaded->Find("Boss/Model/Head");
    EXPECT_EQ(head->Tag(), "BossHead");
    EXPECT_EQ(head->GetTransform().LocalScale(), glm::vec3(3));
    // The template's Marker goes from id 7 to 8 in place.
    EXPECT_EQ(head->GetComponent<Marker>()->id, 8);
    EXPECT_FALSE(head->GetComponent<Marker>()->Enabled());
    EXPECT_FALSE(loaded->Find("Boss/Model")->ActiveSelf());

    GameObject* plain = loaded->Find("Plain");
    // Plain comes from the same template after Boss, so a speed of 9 here would mean that Boss's
    // override had leaked.
    EXPECT_EQ(plain->GetComponent<Mover>()->speed, 2.5f);
    EXPECT_EQ(loaded->Find("Plain/Model/Head")->GetComponent<Marker>()->id, 7);
    EXPECT_TRUE(loaded->Find("Plain/Model")->ActiveSelf());

    // Loading the template again after both copies were made shows that its own speed and its
    // Model child were left as they were.
    std::string error;
    const auto enemy = AssetLibrary::Load<ObjectTemplate>("Enemy", error);
    EXPECT_EQ(enemy->Root()->GetComponent<Mover>()->speed, 2.5f);
    EXPECT_EQ(enemy->Root()->GetTransform().Child(0).GetGameObject().Name(), "Model");
}

TEST_F(TemplateTest, TemplatesNestAndCanBeVariantsOfOthers) {
    WriteTemplate("Enemy", kEnemy);
    // A variant's root is itself an instance. The values stack: speed 2.5 comes from Enemy, count
    // goes from 3 to 10 here, and the scene adds only a name.
    WriteTemplate("enemies/Boss", R"({"template": "Enemy", "name": "Boss",
        "components": [{"type": "Mover", "count": 10}],
        "children": [{"template": "Enemy", "name": "Minion"}],
        "overrides": {"Model/Head": {"components": [{"type": "Marker", "id": 70}]}}})");
    Parse(R"({"objects": [{"template": "enemies/Boss", "name": "B1"}]})");
    auto* mover = loaded->Find("B1")->GetComponent<Mover>();
    EXPECT_EQ(mover->count, 10);
    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->target.Get(), loaded->Find("B1/Model"));
    EXPECT_EQ(loaded->Find("B1/Model/Head")->GetComponent<Marker>()->id, 70);
    // The nested Minion resolves "Model" below itself, not to the Model of the B1 around it.
    EXPECT_EQ(loaded->Find("B1/Minion")->GetComponent<Mover>()->target.Get(),
              loaded->Find("B1/Minion/Model"));
}

TEST_F(TemplateTest, BadOverridesAndTemplatePathsAreRefused) {
    WriteTemplate("Enemy", kEnemy);
    // This target begins with the root's own name, whereas a path in a template starts below the
    // root, as "Model" does in kEnemy.
    WriteTemplate("Absolute", R"({"name": "Absolute", "components": [{"type": "Mover",
        "target": "Absolute/Model"}], "children": [{"name": "Model"}]})");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects": [{"template": "Enemy", "overrides": {"Model/Hed": {"tag": "x"}}}]})",
         "override \"Model/Hed\": \"Model\" has no child \"Hed\""},
        {R"({"objects": [{"template": "Enemy", "overrides": {"Model": {"template": "Enemy"}}}]})",
         "override \"Model\": unknown key \"template\""},
        {R"({"objects": [{"name": "A", "overrides": {}}]})",
         "\"overrides\" is only for template instances"},
        {R"({"objects": [{"template": "Enemy", "components": [{"type": "Mover", "sped": 1}]}]})",
         "object \"Enemy\", component Mover, field \"sped\""},
        {R"({"objects": [{"template": "Absolute"}]})",
         "Absolute.json: object \"Absolute\", component Mover, field \"target\": refers to "
         "\"Absolute/Model\", but no object at the top is named \"Absolute\""},
    };
    for (const auto& [scene, fragment] : cases) {
        SCOPED_TRACE(scene);
        // A fresh string for each case keeps one case's message from satisfying the next.
        std::string error;
        EXPECT_EQ(SceneFile::Parse(scene, "test.json", "Test", error), nullptr);
        // Only a fragment has to match, so the text around it may change freely.
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

}  // namespace
