#pragma once
// The bones of the game's low-poly humanoid: their names, parents and rest placement, shared by
// the character clips in assets/clips/, the ragdoll (one body per bone) and the Humanoid template.
// Every bone rests unrotated, so a clip's key rotations read directly as the bone's pose: with the
// character facing +z, x tips a limb forward or back, z swings it out to the side, y twists it.
// Bone names are part of the content: renaming one breaks every clip and template that uses it.
#include <array>
#include <cstddef>

#include <glm/vec3.hpp>

#include "platform/core/Asset.h"

class Scene;
class Transform;
struct Material;

struct HumanoidBone {
    const char* name;
    // Null for the hips, which hang under the character's root object.
    const char* parent;
    // Local position under the parent at rest (metres; the root stands on the ground at y 0).
    glm::vec3 restPosition;
    // The body part this bone moves, as a box in the bone's local space: its centre and size.
    // The visuals draw it; the ragdoll can size its bodies from it.
    glm::vec3 partCenter;
    glm::vec3 partSize;
};

inline constexpr size_t kHumanoidBoneCount = 17;

// Parents come before their children. The character faces +z, so its left side is -x.
inline constexpr std::array<HumanoidBone, kHumanoidBoneCount> kHumanoidBones = {{
    {"Hips", nullptr, {0.0f, 0.95f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.32f, 0.16f, 0.20f}},
    {"Spine", "Hips", {0.0f, 0.10f, 0.0f}, {0.0f, 0.10f, 0.0f}, {0.28f, 0.20f, 0.18f}},
    {"Chest", "Spine", {0.0f, 0.20f, 0.0f}, {0.0f, 0.14f, 0.0f}, {0.38f, 0.28f, 0.22f}},
    {"Neck", "Chest", {0.0f, 0.27f, 0.0f}, {0.0f, 0.04f, 0.0f}, {0.10f, 0.08f, 0.10f}},
    {"Head", "Neck", {0.0f, 0.08f, 0.0f}, {0.0f, 0.12f, 0.01f}, {0.22f, 0.24f, 0.24f}},
    {"UpperArm.L", "Chest", {-0.24f, 0.22f, 0.0f}, {0.0f, -0.14f, 0.0f}, {0.10f, 0.28f, 0.10f}},
    {"LowerArm.L", "UpperArm.L", {0.0f, -0.28f, 0.0f}, {0.0f, -0.12f, 0.0f}, {0.09f, 0.24f, 0.09f}},
    {"Hand.L", "LowerArm.L", {0.0f, -0.25f, 0.0f}, {0.0f, -0.06f, 0.0f}, {0.08f, 0.12f, 0.10f}},
    {"UpperArm.R", "Chest", {0.24f, 0.22f, 0.0f}, {0.0f, -0.14f, 0.0f}, {0.10f, 0.28f, 0.10f}},
    {"LowerArm.R", "UpperArm.R", {0.0f, -0.28f, 0.0f}, {0.0f, -0.12f, 0.0f}, {0.09f, 0.24f, 0.09f}},
    {"Hand.R", "LowerArm.R", {0.0f, -0.25f, 0.0f}, {0.0f, -0.06f, 0.0f}, {0.08f, 0.12f, 0.10f}},
    {"UpperLeg.L", "Hips", {-0.10f, -0.06f, 0.0f}, {0.0f, -0.21f, 0.0f}, {0.14f, 0.42f, 0.14f}},
    {"LowerLeg.L", "UpperLeg.L", {0.0f, -0.42f, 0.0f}, {0.0f, -0.20f, 0.0f}, {0.12f, 0.40f, 0.12f}},
    {"Foot.L", "LowerLeg.L", {0.0f, -0.40f, 0.0f}, {0.0f, -0.035f, 0.05f}, {0.11f, 0.07f, 0.24f}},
    {"UpperLeg.R", "Hips", {0.10f, -0.06f, 0.0f}, {0.0f, -0.21f, 0.0f}, {0.14f, 0.42f, 0.14f}},
    {"LowerLeg.R", "UpperLeg.R", {0.0f, -0.42f, 0.0f}, {0.0f, -0.20f, 0.0f}, {0.12f, 0.40f, 0.12f}},
    {"Foot.R", "LowerLeg.R", {0.0f, -0.40f, 0.0f}, {0.0f, -0.035f, 0.05f}, {0.11f, 0.07f, 0.24f}},
}};

// The bone of that name, or null.
const HumanoidBone* FindHumanoidBone(const char* name);

// Makes the bones as empty objects in their rest placement under `parent` (null: the hips become a
// root object) and returns the hips. The scene owns the objects.
Transform* BuildHumanoid(Scene& scene, Transform* parent);

// Gives each bone under `hips` (as made by BuildHumanoid) a child object "Visual" drawing its body
// part as a box in `material` (null: the renderer's default), and the head a nose showing which
// way the character faces. Bones that are missing are skipped.
void AddHumanoidVisuals(Transform& hips, const Asset<Material>& material);
