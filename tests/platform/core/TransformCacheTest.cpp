// The cached world placement: it must always equal what the locals give, however the chain
// above changed since it was last read.
#include <glm/gtc/epsilon.hpp>

#include "support/SceneFixture.h"

namespace {

using TransformCacheTest = SceneFixture;

// The local placement of one link, with angles in degrees.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

// A chain of objects with the given local poses, root first; returns the deepest.
Transform& Chain(Scene& scene, const std::vector<Pose>& poses) {
    // The first link has a null parent and becomes the root; each later one hangs from the link
    // before it. The list must not be empty, as the last link is dereferenced on return. The
    // result belongs to the scene and is valid only while that scene lives.
    Transform* parent = nullptr;
    for (const Pose& pose : poses) {
        Transform& t = scene.CreateObject("Link", parent)->GetTransform();
        t.SetLocalPosition(pose.position);
        t.SetLocalEulerAngles(pose.euler);
        t.SetLocalScale(pose.scale);
        parent = &t;
    }
    return *parent;
}

// Compares with plain equality, without tolerance: cached and fresh values should come from the
// same arithmetic on the same locals, so even the last bit should agree.
void ExpectSameMatrix(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(actual[c][r], expected[c][r]) << "column " << c << " row " << r;
        }
    }
}

TEST_F(TransformCacheTest, MovingAParentMovesEveryCachedDescendantExactly) {
    const std::vector<Pose> poses = {{{1, 2, 3}, {0, 30, 0}, {2, 2, 2}},
                                     {{0, 1, 0}, {10, 0, 5}, {1, 0.5f, 1}},
                                     {{0.5f, 0, 2}, {0, 0, 45}, {1, 1, 3}}};
    Transform& leaf = Chain(*scene, poses);
    Transform& middle = *leaf.Parent();
    Transform& root = *middle.Parent();
    // Read everything once so every cache is filled, then change each level in turn.
    (void)leaf.Position();
    // Tracks the locals the chain should have now. Changes add up, so each fresh chain includes
    // the earlier ones too.
    std::vector<Pose> moved = poses;
    const auto change = [&](int level, const Pose& pose) {
        // Level 0 is the root, 1 the middle and 2 the leaf, matching the index into moved.
        Transform& t = level == 0 ? root : level == 1 ? middle : leaf;
        t.SetLocalPosition(pose.position);
        t.SetLocalEulerAngles(pose.euler);
        t.SetLocalScale(pose.scale);
        moved[level] = pose;
        // A chain built fresh from the same locals was never cached: it is the truth.
        Scene fresh("Fresh");
        // This refers into the fresh scene, so it must not be used outside this call.
        const Transform& expected = Chain(fresh, moved);
        ExpectSameMatrix(leaf.LocalToWorldMatrix(), expected.LocalToWorldMatrix());
        EXPECT_EQ(leaf.Position(), expected.Position());
        EXPECT_EQ(leaf.Rotation(), expected.Rotation());
        EXPECT_EQ(leaf.LossyScale(), expected.LossyScale());
        // The middle link is checked as well, since a correct leaf does not prove that the cache
        // above it was refreshed.
        ExpectSameMatrix(middle.LocalToWorldMatrix(), expected.Parent()->LocalToWorldMatrix());
    };
    // Each change comes after the previous check has filled the caches again. The root changes
    // twice, with the middle between, to catch a link that is marked stale only the first time.
    change(0, {{-4, 0, 1}, {0, 90, 0}, {1, 1, 1}});
    change(1, {{0, 3, 0}, {45, 0, 0}, {2, 1, 1}});
    change(0, {{7, 7, 7}, {0, 0, 180}, {0.5f, 0.5f, 0.5f}});
    change(2, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}});
}

TEST_F(TransformCacheTest, WorldSettersAndRotateReachTheChildren) {
    Transform& parent = Make("Parent")->GetTransform();
    Transform& child = Make("Child", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 2});
    // This read also fills the child's cache, so the parent's move below has something to make
    // stale.
    EXPECT_EQ(child.Position(), glm::vec3(0, 0, 2));
    parent.SetPosition({5, 0, 0});
    EXPECT_EQ(child.Position(), glm::vec3(5, 0, 2));
    // A quarter turn about y swings the child's offset from (0, 0, 2) to (2, 0, 0), which puts it
    // at 5 + 2 = 7 on x. The sine and cosine are inexact, hence the tolerance.
    parent.Rotate({0, 90, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(7, 0, 0), 1e-5f)));
    parent.Translate({0, 1, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(7, 1, 0), 1e-5f)));
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPoseOfTheTreeBelow) {
    Transform& a = Make("A")->GetTransform();
    a.SetPosition({1, 0, 0});
    a.SetEulerAngles({0, 45, 0});
    Transform& b = Make("B")->GetTransform();
    b.SetPosition({0, 3, 0});
    // The scale makes the new parent's space differ from the world, so keeping the pose means
    // recomputing position, rotation and scale, not just the offset.
    b.SetLocalScale({2, 2, 2});
    Transform& moving = Make("Moving", &a)->GetTransform();
    moving.SetLocalPosition({0, 0, 1});
    Transform& below = Make("Below", &moving)->GetTransform();
    below.SetLocalPosition({1, 0, 0});
    const glm::vec3 movingBefore = moving.Position();
    const glm::vec3 belowBefore = below.Position();
    const glm::quat belowRotation = below.Rotation();

    // By default the world pose is kept and the locals are rewritten. Moving stands at about
    // (1.71, 0, 0.71); under a parent at (0, 3, 0) with scale 2 its local position becomes about
    // (0.85, -1.5, 0.35) and its local scale 0.5.
    moving.SetParent(&b);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(moving.Position(), movingBefore, 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(below.Position(), belowBefore, 1e-5f)));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared, not its sign.
    EXPECT_NEAR(glm::abs(glm::dot(below.Rotation(), belowRotation)), 1.0f, 1e-5f);
    // Moving the new parent now moves them; the old one no longer does.
    a.SetPosition({100, 0, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(below.Position(), belowBefore, 1e-5f)));
    b.Translate({0, 1, 0});
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(below.Position(), belowBefore + glm::vec3(0, 1, 0), 1e-5f)));
    // Without keeping the pose, the locals stay and the world follows the new parent.
    moving.SetParent(nullptr, false);
    // With no parent, the locals of moving are its world pose. Its local scale stayed at about
    // 0.5, so below now sits half a unit away instead of one.
    EXPECT_EQ(below.Position(), moving.LocalPosition() +
                                    moving.Rotation() * glm::vec3(1, 0, 0) * moving.LocalScale().x);
}

TEST_F(TransformCacheTest, InstantiatedCopiesStartFromTheOriginalsPlacement) {
    Transform& original = Make("Original")->GetTransform();
    Transform& part = Make("Part", &original)->GetTransform();
    part.SetLocalPosition({0, 1, 0});
    (void)part.Position();
    // The position and rotation given here place the copy's root; the quaternion is the identity,
    // with w first.
    GameObject* copy =
        scene->Instantiate(original.GetGameObject(), {3, 0, 0}, glm::quat(1, 0, 0, 0));
    // The part had already been read at (0, 1, 0). Had the copy taken over that cached placement,
    // it would answer (0, 1, 0) here instead of (3, 1, 0).
    EXPECT_EQ(copy->GetTransform().Child(0).Position(), glm::vec3(3, 1, 0));
    EXPECT_EQ(part.Position(), glm::vec3(0, 1, 0));
}

}  // namespace
