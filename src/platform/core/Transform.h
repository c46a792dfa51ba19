#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy of
// objects. Every GameObject owns exactly one Transform. Euler angles are degrees applied in the
// order z, then x, then y (q = qY * qX * qZ); y is up. The world placement is cached and worked
// out again only after this transform or one above it changed, so a still object costs nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }
    // The owner's liveness token, so that Ref<Transform> dies with its object.
    std::weak_ptr<const void> LifeToken() const;

    // Local placement (relative to the parent).
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        MarkWorldDirty();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        MarkWorldDirty();
    }

    // World placement.
    glm::vec3 Position() const { return glm::vec3(World().matrix[3]); }
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    // Product of the scales up the chain, ignoring rotation (exact for unrotated hierarchies).
    glm::vec3 LossyScale() const { return World().lossyScale; }
    glm::mat4 LocalMatrix() const;
    const glm::mat4& LocalToWorldMatrix() const { return World().matrix; }
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Local direction to world (rotation only) and back.
    glm::vec3 TransformDirection(const glm::vec3& direction) const {
        return Rotation() * direction;
    }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    // Local point to world (scale, rotation, translation) and back.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;

    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(const glm::vec3& degrees) {
        SetLocalRotation(localRotation_ * EulerToQuat(degrees));
    }

    // A number that changes whenever this transform's world placement may have changed (it or
    // a parent moved, turned, scaled or was re-parented), so systems can skip what stood still.
    uint64_t ChangeStamp() const { return changeStamp_; }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Moves this transform under `parent` (null: to the root), appended as the last child. With
    // keepWorldPose the world placement stays and the local one is recomputed.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& Root();
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    // Room among the children for `count` more, on top of the room kept by earlier calls (copies
    // a pool takes under this transform, objects play moves here), made now, so that they come in
    // without memory; more still may come, and grow the list.
    void KeepChildRoom(size_t count);
    // Finds a descendant by a slash-separated path of names ("Model/Head"), or null.
    Transform* Find(std::string_view path) const;
    // Finds this transform or the first descendant (depth first) whose object is named `name`.
    Transform* FindDeep(std::string_view name);
    bool IsChildOf(const Transform& ancestor) const;
    size_t SiblingIndex() const;

    // Euler helpers (degrees, z-x-y order); angles come back in [0, 360).
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

  private:
    friend class Scene;
    friend class InstancePools;
    // The world placement as last worked out.
    struct WorldPose {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
    };
    const WorldPose& World() const {
        if (worldDirty_) {
            UpdateWorld();
        }
        return world_;
    }
    void UpdateWorld() const;
    // Marks this transform and everything below it as moved. A dirty transform's descendants are
    // all dirty too, so the walk stops at the first one already marked.
    void MarkWorldDirty();
    void DetachFromParent();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    size_t childRoomKept_ = 0;  // children promised room by KeepChildRoom
    mutable WorldPose world_;
    mutable bool worldDirty_ = true;
    uint64_t changeStamp_ = 0;
    static inline uint64_t changeCount_ = 0;
};
