/*
 * Exercises the step from a material many renderers share to a copy one renderer owns. Renderers
 * start on the shared material, and the first write through one of them gives it a copy that takes
 * over its colour until a new shared material is set. The same rule is followed through cloning
 * and through a pool, where the copy outlives a destroy. The remaining tests set colours by
 * property name and load materials from JSON, checking what each refusal says.
 */
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/core/InstancePools.h"
#include "platform/io/AssetLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/SceneFixture.h"

// Each test gets a new fixture object and so a newly built grey material: a write that wrongly
// reached the shared one cannot carry over into the next test.
class MaterialTest : public SceneFixture {
  protected:
    // Every renderer made here points at the same Material object, so a write that leaks through
    // one would show on the others.
    MeshRenderer* MakeRenderer(const char* name, GameObject* parent = nullptr) {
        GameObject* object = Make(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->sharedMaterial = {"stair", shared};
        return renderer;
    }
    std::shared_ptr<Material> shared = [] {
        auto m = std::make_shared<Material>();
        m->name = "stair";
        m->color = {0.5f, 0.5f, 0.5f, 1.0f};
        return m;
    }();
};

TEST_F(MaterialTest, TheFirstWriteMakesAnOwnCopyAndLeavesTheSharedOneAlone) {
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    EXPECT_EQ(a->SharedMaterial(), shared.get());
    EXPECT_FALSE(a->HasOwnMaterial());

    a->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(a->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(b->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Owning a copy doesn't change which material counts as shared; only the colour lookup moves
    // to the copy.
    EXPECT_EQ(a->SharedMaterial(), shared.get());
    Material& own = a->GetMaterial();
    EXPECT_EQ(&own, &a->GetMaterial());  // one copy, kept
    EXPECT_EQ(own.name, "stair (Instance)");

    // A new shared material replaces the copy.
    auto dead = std::make_shared<Material>();
    dead->color = Color::Black();
    a->SetSharedMaterial({"dead", dead});
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(a->GetColor("_Color"), Color::Black());
}

TEST_F(MaterialTest, ACopiedRendererWritesToItsOwnCopyNotTheOriginals) {
    GameObject* root = Make("Enemy");
    MeshRenderer* body = MakeRenderer("Body", root);
    MakeRenderer("Head", root);
    body->SetColor("_Color", {0, 1, 0, 1});

    // Cloned after the write, so the original already owns a green copy. The clone has to start
    // from that green, not from the shared grey, yet hold it separately.
    GameObject* clone = scene->Instantiate(*root);
    auto* cloneBody =
        clone->GetTransform().Find("Body")->GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(cloneBody->GetColor("_Color"), Color(0, 1, 0, 1));  // starts as the original looked
    cloneBody->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(body->GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(cloneBody->GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(shared->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Still two, Body and Head: cloning adds nothing beneath the original.
    EXPECT_EQ(root->GetComponentsInChildren<MeshRenderer>().size(), 2u);
}

TEST_F(MaterialTest, ColourPropertiesByName) {
    Material m;
    EXPECT_TRUE(m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(m.SetColor("_EmissionColor", {1, 1, 0, 1}));
    // An unknown name is refused by returning false, and the colour set two lines above stays as
    // it was.
    EXPECT_FALSE(m.SetColor("_Colour", {0, 0, 0, 0}));
    EXPECT_EQ(m.color, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 1, 0, 1));
    EXPECT_FALSE(m.HasProperty("_MainTex"));
}

TEST_F(MaterialTest, MaterialFilesLoadByNameAndBadOnesSayWhy) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "stairblade-material-test";
    std::filesystem::create_directories(root / "materials");
    std::ofstream(root / "materials" / "dead.json")
        << R"({"name": "dead", "color": [0.2, 0.2, 0.2], "unlit": true})";
    std::ofstream(root / "materials" / "renamed.json") << R"({"name": "alive"})";
    std::ofstream(root / "materials" / "broken.json") << R"({"color": [1, 0], "shiny": true})";
    AssetLibrary::SetRoot(root.string());
    RegisterRenderComponents();

    std::string error;
    auto dead = AssetLibrary::Load<Material>("dead", error);
    ASSERT_NE(dead, nullptr) << error;
    // The file gives three numbers, so alpha is filled in as 1.
    EXPECT_EQ(dead->color, Color(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_TRUE(dead->unlit);
    EXPECT_FALSE(dead->transparent);
    EXPECT_EQ(dead->name, "dead");

    EXPECT_EQ(AssetLibrary::Load<Material>("broken", error), nullptr);
    // This file has two faults, a two-number colour and an unknown field; only the file name is
    // checked, so either may be reported first.
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_EQ(AssetLibrary::Load<Material>("missing", error), nullptr);
    EXPECT_NE(error.find("missing"), std::string::npos);
    // The name inside a file must agree with the name it is loaded by: renamed.json calls itself
    // "alive".
    EXPECT_EQ(AssetLibrary::Load<Material>("renamed", error), nullptr);
    EXPECT_NE(error.find("field \"name\": \"alive\" differs"), std::string::npos) << error;
    // A material file has the checks and messages of a component in a scene file.
    const std::vector<std::pair<const char*, const char*>> refused = {
        {R"({"shiny": true})", "field \"shiny\": no such field"},
        {R"({"color": [2.5, 0, 0]})", "field \"color\": has a colour value outside 0..1"},
        {R"({"color": [1, 0]})", "field \"color\": expected a colour"},
        {R"({"unlit": 1})", "field \"unlit\": expected true or false"},
        {R"({"unlit": true, "unlit": false})", "\"unlit\" appears twice"},
        {R"({"color": [1e400, 0, 0]})", "number overflow"},
        {R"([1, 2])", "a material is an object"},
    };
    for (const auto& [text, message] : refused) {
        std::string badText;
        EXPECT_EQ(Material::FromJson(text, "m.json", badText), nullptr) << text;
        // Searching backwards from position 0 can only match at the very start, so the message
        // must open with the file's name.
        EXPECT_EQ(badText.rfind("m.json", 0), 0u) << badText;
        EXPECT_NE(badText.find(message), std::string::npos) << badText;
    }

    auto box = AssetLibrary::Load<Mesh>("Box", error);
    ASSERT_NE(box, nullptr) << error;
    EXPECT_NEAR(box->Volume(), 1.0f, 1e-5f);
    EXPECT_EQ(AssetLibrary::Load<Mesh>("Teapot", error), nullptr);
    EXPECT_NE(error.find("Teapot"), std::string::npos);

    // The root is static and would outlast this test, so it is reset before the folder goes.
    AssetLibrary::SetRoot("");
    std::filesystem::remove_all(root);
}

TEST_F(MaterialTest, AKeptRendererHasItsOwnCopyAheadAndStartsEachLifeAsTheTemplateLooks) {
    Scene templates("Templates", /*simulated=*/false);
    GameObject* original = templates.CreateObject("Coin");
    original->AddComponent<MeshRenderer>()->sharedMaterial = {"stair", shared};
    auto& pools = scene->GetSystem<InstancePools>();
    pools.Prepare(*original, 1);

    GameObject* copy = scene->Instantiate(*original);
    auto* renderer = copy->GetComponent<MeshRenderer>();
    EXPECT_TRUE(renderer->HasOwnMaterial()) << "made with the copy, not on the first write";
    const Material* own = &renderer->GetMaterial();
    renderer->SetColor("_Color", {1, 0, 0, 1});
    // Destroy is deferred; the Step after it ends the frame, and only then can the next
    // Instantiate hand out the same object.
    scene->Destroy(copy);
    Step();

    ASSERT_EQ(scene->Instantiate(*original), copy);
    // Same address but the template's grey again: the red from the first life was overwritten in
    // place.
    EXPECT_EQ(&renderer->GetMaterial(), own) << "the same copy, written again";
    EXPECT_EQ(renderer->GetColor("_Color"), shared->color);
    EXPECT_EQ(own->name, "stair (Instance)");
    EXPECT_EQ(shared->color, Color(0.5f, 0.5f, 0.5f, 1.0f));

    // After a new shared material, the next own copy is the kept one again.
    renderer->SetSharedMaterial({"dead", shared});
    // The asset is labelled "dead" but holds the same grey material, so only the copy's address is
    // tested here.
    EXPECT_EQ(&renderer->GetMaterial(), own);
}
