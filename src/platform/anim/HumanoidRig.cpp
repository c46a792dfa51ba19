/*
 * Builds the humanoid skeleton from the bone table and dresses it with boxes. BuildHumanoid
 * creates one object per table row and must run first; AddHumanoidVisuals then finds those bones
 * again by name under the hips and hangs scaled box children on them. The two share only the table
 * and the object names, so a renamed bone object gets no visual.
 */
#include "platform/anim/HumanoidRig.h"

#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/io/AssetLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The shared unit box, from the library when the mesh loader is registered so that every renderer
// names the same asset.
Asset<Mesh> UnitBox() {
    Asset<Mesh> box{"Box", nullptr};
    std::string error;
    box.ptr = AssetLibrary::Load<Mesh>("Box", error);
    if (box.ptr == nullptr) {
        // Made once and shared by later calls; the load error is dropped because this box takes
        // its place.
        static const std::shared_ptr<Mesh> fallback = Mesh::Box();
        box.ptr = fallback;
    }
    return box;
}

// Depth-first search that includes the hips themselves; with duplicate names the first one met
// wins.
Transform* FindBone(Transform& hips, const char* name) {
    if (std::strcmp(hips.GetGameObject().Name().c_str(), name) == 0) {
        return &hips;
    }
    for (Transform* child : hips.Children()) {
        if (Transform* found = FindBone(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void AddBox(Scene& scene, Transform& parent, const char* name, const glm::vec3& center,
            const glm::vec3& size, const Asset<Mesh>& mesh, const Asset<Material>& material) {
    GameObject* visual = scene.CreateObject(name, &parent);
    visual->GetTransform().SetLocalPosition(center);
    // The size goes on the visual child, not the bone, since a scaled bone would stretch the bones
    // below it.
    visual->GetTransform().SetLocalScale(size);
    auto* renderer = visual->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    if (material) {
        renderer->SetSharedMaterial(material);
    }
}

}  // namespace

const HumanoidBone* FindHumanoidBone(const char* name) {
    for (const HumanoidBone& bone : kHumanoidBones) {
        if (std::strcmp(bone.name, name) == 0) {
            return &bone;
        }
    }
    return nullptr;
}

Transform* BuildHumanoid(Scene& scene, Transform* parent) {
    std::array<Transform*, kHumanoidBoneCount> made{};
    for (size_t i = 0; i < kHumanoidBones.size(); ++i) {
        const HumanoidBone& bone = kHumanoidBones[i];
        Transform* boneParent = parent;
        if (bone.parent != nullptr) {
            // Searching only earlier rows is enough because parents precede children, so made[p]
            // is already filled. A parent listed later would not be found, and the bone would land
            // under the root parent.
            for (size_t p = 0; p < i; ++p) {
                if (std::strcmp(kHumanoidBones[p].name, bone.parent) == 0) {
                    boneParent = made[p];
                    break;
                }
            }
        }
        GameObject* object = scene.CreateObject(bone.name, boneParent);
        object->GetTransform().SetLocalPosition(bone.restPosition);
        made[i] = &object->GetTransform();
    }
    return made[0];
}

void AddHumanoidVisuals(Transform& hips, const Asset<Material>& material) {
    Scene& scene = hips.GetGameObject().GetScene();
    const Asset<Mesh> box = UnitBox();
    for (const HumanoidBone& bone : kHumanoidBones) {
        Transform* transform = FindBone(hips, bone.name);
        if (transform == nullptr) {
            continue;
        }
        AddBox(scene, *transform, "Visual", bone.partCenter, bone.partSize, box, material);
        if (std::strcmp(bone.name, "Head") == 0) {
            // A nose on the face (+z), so a glance tells which way the character looks.
            const glm::vec3 nose =
                bone.partCenter + glm::vec3(0.0f, -0.01f, bone.partSize.z * 0.5f);
            AddBox(scene, *transform, "Nose", nose, glm::vec3(0.05f, 0.06f, 0.06f), box, material);
        }
    }
}
