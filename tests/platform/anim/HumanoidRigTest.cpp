/*
 * Checks the built humanoid rig against its bone table and against the stored template. One test
 * builds bare bones and compares them with kHumanoidBones, one adds the visuals and looks at each
 * part, and the last instantiates the template, compares it with a rig built in code, and plays a
 * clip on it. FindByName and Describe walk the transform tree for these tests. The rig is built
 * into the fixture's scene, and AddHumanoidVisuals takes the hips that BuildHumanoid returned, so
 * the bones must exist first.
 */
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/IoModule.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/SceneFixture.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Searches depth first, testing the root itself before its children, and gives the first match, or
// null when no object in the tree has the name.
Transform* FindByName(Transform& root, const std::string& name) {
    if (root.GetGameObject().Name() == name) {
        return &root;
    }
    for (Transform* child : root.Children()) {
        if (Transform* found = FindByName(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// "Name(position; scale)[children...]" for a whole tree, to compare two builds of the rig.
std::string Describe(const Transform& t) {
    // Three decimals hide float noise below about half a thousandth. Rotation and mesh contents
    // are not part of the text, so two rigs that differ only there compare equal.
    char placement[160];
    const glm::vec3 p = t.LocalPosition();
    const glm::vec3 s = t.LocalScale();
    std::snprintf(placement, sizeof placement, "(%.3f %.3f %.3f; %.3f %.3f %.3f)", p.x, p.y, p.z,
                  s.x, s.y, s.z);
    std::string out = t.GetGameObject().Name() + placement;
    out += t.GetGameObject().GetComponent<MeshRenderer>() != nullptr ? "+mesh" : "";
    // The set sorts the children by their descriptions, so the order in which two builds added
    // siblings does not count.
    std::set<std::string> children;
    for (const Transform* child : t.Children()) {
        children.insert(Describe(*child));
    }
    out += "[";
    for (const std::string& child : children) {
        out += child + ",";
    }
    return out + "]";
}

class HumanoidRigTest : public SceneFixture {};

}  // namespace

TEST_F(HumanoidRigTest, BuildsEveryBoneUnderItsParentInRestPlacement) {
    GameObject* character = Make("Character");
    // The offset of 5 sets world and local placement apart: the local positions below must still
    // equal the table, while the hands are judged against x 5.
    character->GetTransform().SetPosition({5, 0, 0});
    Transform* hips = BuildHumanoid(*scene, &character->GetTransform());
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->Parent(), &character->GetTransform());
    std::set<std::string> names;
    for (const HumanoidBone& bone : kHumanoidBones) {
        Transform* made = FindByName(*hips, bone.name);
        ASSERT_NE(made, nullptr) << bone.name;
        names.insert(bone.name);
        // A bone without a parent in the table is the root bone, which must hang on the object
        // passed to BuildHumanoid.
        EXPECT_EQ(made->Parent()->GetGameObject().Name(), bone.parent ? bone.parent : "Character");
        ExpectNear(made->LocalPosition(), bone.restPosition);
        // For a unit quaternion, w of 1 leaves nothing for x, y and z, so this one number shows
        // there is no rotation.
        EXPECT_FLOAT_EQ(made->LocalRotation().w, 1.0f) << "bones rest unrotated";
    }
    // The set drops repeated names, so a duplicate in the table would leave it smaller than the
    // bone count.
    EXPECT_EQ(names.size(), kHumanoidBoneCount) << "bone names are unique";
    // The one extra object is Character itself; building the bones alone must add no visuals.
    EXPECT_EQ(scene->ObjectCount(), kHumanoidBoneCount + 1);

    // A figure standing on the ground: soles at y 0, hands at its sides, head on top.
    const auto bottom = [&](const char* name) {
        const HumanoidBone& bone = *FindHumanoidBone(name);
        return FindByName(*hips, name)->Position().y + bone.partCenter.y - bone.partSize.y / 2;
    };
    EXPECT_NEAR(bottom("Foot.L"), 0.0f, 1e-4f);
    EXPECT_NEAR(bottom("Foot.R"), 0.0f, 1e-4f);
    EXPECT_LT(FindByName(*hips, "Hand.L")->Position().x, 5.0f);
    EXPECT_GT(FindByName(*hips, "Hand.R")->Position().x, 5.0f);
    const HumanoidBone& head = *FindHumanoidBone("Head");
    // The top of the head is the bone's world height plus the part's centre offset and half its
    // height, the mirror of the reckoning in bottom.
    EXPECT_NEAR(FindByName(*hips, "Head")->Position().y + head.partCenter.y + head.partSize.y / 2,
                1.84f, 0.01f);
}

TEST_F(HumanoidRigTest, VisualsDrawEachBonesPartAndTheFace) {
    Transform* hips = BuildHumanoid(*scene, nullptr);
    AddHumanoidVisuals(*hips, {});
    for (const HumanoidBone& bone : kHumanoidBones) {
        Transform* visual = FindByName(*hips, bone.name)->Find("Visual");
        ASSERT_NE(visual, nullptr) << bone.name;
        auto* renderer = visual->GetGameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->mesh) << bone.name;
        ExpectNear(visual->LocalPosition(), bone.partCenter);
        ExpectNear(visual->LocalScale(), bone.partSize);
    }
    Transform* nose = FindByName(*hips, "Head")->Find("Nose");
    ASSERT_NE(nose, nullptr);
    EXPECT_GT(nose->Position().z, FindByName(*hips, "Head")->Position().z + 0.1f)
        << "the face looks along +z";
}

TEST_F(HumanoidRigTest, TemplateIsTheSameRigAndPlaysTheCharacterClips) {
    // Component types are registered before the load, since the template can only be made from
    // types that are known by then.
    RegisterIoComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    std::string error;
    auto humanoid = AssetLibrary::Load<ObjectTemplate>("Humanoid", error);
    ASSERT_NE(humanoid, nullptr) << error;
    ASSERT_NE(humanoid->Root(), nullptr);

    // Describe includes the root's name, so this object has to be called Humanoid like the
    // template's root for the texts to match.
    GameObject* built = Make("Humanoid");
    AddHumanoidVisuals(*BuildHumanoid(*scene, &built->GetTransform()), {});
    GameObject* copy = scene->Instantiate(*humanoid->Root());
    EXPECT_EQ(Describe(copy->GetTransform()), Describe(built->GetTransform()))
        << "assets/templates/Humanoid.json is out of step with HumanoidRig.h; run "
           "scripts/clips/make_humanoid.py";

    auto* player = copy->GetComponent<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clips.size(), 26u);
    AnimationState* run = player->Play("RUN");
    ASSERT_NE(run, nullptr);
    Transform* leg = FindByName(copy->GetTransform(), "UpperLeg.L");
    // This is a copy, so it keeps the pose from before the step.
    const glm::quat rest = leg->LocalRotation();
    StepSeconds(0.1f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // difference of 1e-4 means the leg turned by at least about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(rest, leg->LocalRotation()) - 1.0f), 1e-4f) << "the legs move";
}
