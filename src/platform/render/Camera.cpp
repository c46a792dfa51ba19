/*
 * Turns a field of view and a transform into conversions between world, viewport and screen
 * points, and into GL matrices for drawing. A world point is moved into camera space, divided by
 * its depth and the half-angle's tangent, then scaled by Input's screen size. Enabling a camera
 * enters it in its scene's RenderWorld, which the main-camera search asks first.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView, FieldRange{1, 170});
    v.Field("nearClip", nearClip, FieldRange{0.001, 1000});
    v.Field("farClip", farClip, FieldRange{0.01, 1e7});
    v.Field("backgroundColor", backgroundColor);
}

Camera* Camera::Main() {
    const Scene* scene = Scene::Active();
    return scene != nullptr ? MainOf(*scene) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
    if (const RenderWorld* world = RenderWorld::Of(scene)) {
        if (Camera* listed = world->FirstCameraTagged("MainCamera")) {
            return listed;
        }
    }
    // Cameras join the list on OnEnable; while a scene delivers its first Awakes, one may not
    // have yet, so the hierarchy is searched.
    GameObject* tagged = scene.FindWithTag("MainCamera");
    if (tagged == nullptr) {
        return nullptr;
    }
    // Unlike the search through the list, a tag search can turn up a camera that is switched off,
    // hence the Enabled test.
    if (Camera* camera = tagged->GetComponent<Camera>(); camera != nullptr && camera->Enabled()) {
        return camera;
    }
    // Rare: the first tagged object has no camera; look at the others.
    for (GameObject* object : scene.FindAllWithTag("MainCamera")) {
        if (Camera* camera = object->GetComponent<Camera>();
            camera != nullptr && camera->Enabled()) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const {
    const glm::vec2 size = Input::ScreenSize();
    // A screen without height counts as square, which avoids dividing by zero; 1920 by 1080 gives
    // about 1.78.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Leaving the scale out keeps camera-space distances in world units.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 p = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Points behind the camera mirror through it, as a projection does; z tells them apart.
    const float depth = std::abs(p.z) > 1e-6f ? p.z : 1e-6f;
    // With a 60 degree field, tanHalf is about 0.577, so a point 10 ahead and 5.77 up gives y = 1
    // and lands on the top edge, viewport 1.0.
    const float x = p.x / (depth * tanHalf * Aspect());
    const float y = p.y / (depth * tanHalf);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, p.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = viewport.z;
    // Undoes WorldToViewportPoint: 0..1 becomes -1..1, then widens with distance. At z = 0 every
    // viewport point falls on the camera's own position.
    const glm::vec3 p((viewport.x * 2.0f - 1.0f) * z * tanHalf * Aspect(),
                      (viewport.y * 2.0f - 1.0f) * z * tanHalf, z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * p;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec2 size = Input::ScreenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec2 size = Input::ScreenSize();
    return {size.x > 0.0f ? screen.x / size.x : 0.0f, size.y > 0.0f ? screen.y / size.y : 0.0f,
            screen.z};
}

glm::mat4 Camera::GlViewMatrix() const {
    // The world looks along +z; GL's eye looks along -z, so depth flips sign.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * WorldToCameraMatrix();
}

glm::mat4 Camera::GlProjectionMatrix(float aspect) const {
    // A perspective matrix needs a positive near plane and a far plane beyond it, or its depth
    // terms divide by zero. Near 10 with far 5 draws with far at 10.01.
    const float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
    const float farZ = farClip > nearZ * 1.001f ? farClip : nearZ * 1.001f;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearZ, farZ);
}

void Camera::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void Camera::OnDisable() {
    // The world is looked up with Of here, and leaving is skipped when the scene has none.
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
