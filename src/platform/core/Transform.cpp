/*
 * Keeps an object's place in a tree of transforms and derives its world pose from local position,
 * rotation and scale. A change marks the transform and its descendants dirty; UpdateWorld later
 * rebuilds the pose from the parent's, so stale ancestors are brought up to date first. The
 * world-space setters convert through the parent and store local values. Lookups by name walk the
 * same child lists, and the Euler conversions at the end share one rotation order.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/KeptRoom.h"
#include "platform/core/Scene.h"

std::weak_ptr<const void> Transform::LifeToken() const {
    return owner_.LifeToken();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    // A dirty transform changes its stamp when marked; until it is read again, later changes
    // need no new one, since whoever last saw its placement saw it before this mark.
    if (worldDirty_) {
        // Stopping here skips the children too, which relies on the descendants of a dirty
        // transform being dirty already. UpdateWorld keeps that true by going through the parent's
        // World() before it clears its own flag.
        return;
    }
    worldDirty_ = true;
    changeStamp_ = ++changeCount_;
    for (Transform* child : children_) {
        child->MarkWorldDirty();
    }
}

void Transform::UpdateWorld() const {
    if (parent_ == nullptr) {
        world_.matrix = LocalMatrix();
        world_.rotation = localRotation_;
        world_.lossyScale = localScale_;
    } else {
        const WorldPose& parent = parent_->World();
        world_.matrix = parent.matrix * LocalMatrix();
        world_.rotation = parent.rotation * localRotation_;
        // Multiplied axis by axis with rotation left out, so for a rotated child of an unevenly
        // scaled parent it only approximates the scale held in the matrix.
        world_.lossyScale = parent.lossyScale * localScale_;
    }
    worldDirty_ = false;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

void Transform::SetRotation(const glm::quat& rotation) {
    if (parent_ == nullptr) {
        SetLocalRotation(rotation);
    } else {
        // UpdateWorld has world = parent * local, so local = inverse(parent) * world: a yaw of 120
        // under a parent at 90 is stored as 30.
        SetLocalRotation(glm::inverse(parent_->Rotation()) * rotation);
    }
}

// Translation * rotation * scale: a point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition_);
    matrix *= glm::mat4_cast(localRotation_);
    return glm::scale(matrix, localScale_);
}

// Undoes rotation only; position and scale play no part, so the direction keeps its length.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // Taking a descendant as parent would close a loop, and walks up the tree such as Root would
    // not end.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // Read while the old parent is still linked; after the detach these would no longer give the
    // pose to keep.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    MarkWorldDirty();
    owner_.GetScene().OnParentChanged(owner_, wasRoot);
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ == nullptr ? glm::vec3(1.0f) : parent_->LossyScale();
        // Divides by the parent's scale without its sign, then puts the sign back: world 3 under
        // parent -2 gives -1.5. The floor avoids dividing by zero, and the tiny offset makes a
        // zero scale count as positive, where sign() would give 0.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                      glm::sign(parentScale + glm::vec3(1e-12f)));
    }
}

void Transform::KeepChildRoom(size_t count) {
    KeepRoomFor(children_, childRoomKept_, count);
}

// Only unlinks, keeping the order of the remaining siblings. Marking dirty and telling the scene
// are left to the caller, as SetParent does.
void Transform::DetachFromParent() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

// Follows the first child matching each segment and never backtracks: with two children "Arm",
// "Arm/Hand" fails if only the second has a "Hand". An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) {
    if (owner_.Name() == name) {
        return this;
    }
    for (Transform* child : children_) {
        if (Transform* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

// Counts a transform as its own child, since the walk starts at itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// A root gives 0 whatever its place among the scene's roots.
size_t Transform::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y; QuatToEuler assumes the same
    // order.
    return qy * qx * qz;
}

namespace {
float WrapDegrees(float degrees) {
    // fmod keeps the sign, so -450 becomes -90 here and 270 after the step below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Values a hair below 360 come from rounding of a zero angle.
    return wrapped >= 359.9999f ? 0.0f : wrapped;
}
}  // namespace

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; element (row r, column c) is m[c][r] in glm's column-major storage.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Both arguments of each atan2 carry a factor cos(x), which nears zero at 90 degrees and
    // leaves the angles to rounding noise. In the other branch (90, 50, 20) comes back as (90, 30,
    // 0), the same rotation.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}
