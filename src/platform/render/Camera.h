#pragma once
// A perspective camera: it looks along its object's local +z with +x to its right and y up, and
// clears the frame to its background colour. Viewport coordinates run 0..1 across the screen from
// the bottom-left corner (y up) with z the distance in front of the camera in world units; screen
// coordinates are window pixels, y up, as Input reports them. The screen size is Input's.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Scene;

class Camera : public Component {
    STAIRBLADE_COMPONENT(Camera)

  public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    void Fields(FieldVisitor& v) override;
    // Joins and leaves the scene's draw lists (RenderWorld).
    void OnEnable() override;
    void OnDisable() override;

    // The camera on the first active object tagged "MainCamera" in the active scene (or in
    // `scene`), when that camera is enabled; null otherwise.
    static Camera* Main();
    static Camera* MainOf(const Scene& scene);

    // Width over height of the screen (Input::ScreenSize).
    float Aspect() const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at viewport (x, y) and distance z in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;

    // World to camera space (x right, y up, z forward), without the object's scale.
    glm::mat4 WorldToCameraMatrix() const;
    // GL view and projection for drawing at `aspect`: camera space is turned to GL's eye space
    // (looking down -z) and depth maps nearClip..farClip to the clip range.
    glm::mat4 GlViewMatrix() const;
    glm::mat4 GlProjectionMatrix(float aspect) const;

  private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // where RenderWorld lists it, -1 when not listed
};
