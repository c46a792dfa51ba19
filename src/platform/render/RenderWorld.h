#pragma once
// The lists of what a scene draws: mesh renderers, lights, cameras, particle systems and
// outlines join when they are enabled on an active object and leave when they stop being so
// (disabled, deactivated or destroyed), so a frame visits only what it draws, never the
// whole hierarchy. Made on the first join; the renderer and Camera::MainOf read it. After the
// scene's first frame each list gets room for every component of its kind the scene holds, shown
// or not, kept copies included, so that showing them in play grows no list; and it notes what
// the renderer must keep ready for them: their meshes, and how much its own lists must hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/SceneSystem.h"

class Scene;
class Transform;
class MeshRenderer;
class Light;
class Camera;
class ParticleSystem;
class Outline;
struct Mesh;

class RenderWorld : public SceneSystem {
  public:
    explicit RenderWorld(Scene& scene);

    // The scene's lists, or null when nothing drawable was ever enabled in it.
    static RenderWorld* Of(const Scene& scene);

    // Called by the components from OnEnable and OnDisable; joining twice or leaving when not
    // listed does nothing.
    void Join(MeshRenderer& renderer);
    void Leave(MeshRenderer& renderer);
    void Join(Light& light);
    void Leave(Light& light);
    void Join(Camera& camera);
    void Leave(Camera& camera);
    void Join(ParticleSystem& system);
    void Leave(ParticleSystem& system);
    void Join(Outline& outline);
    void Leave(Outline& outline);

    // What the drawing keeps between frames for the renderer listed in the same slot of
    // Renderers(): its bounds in the world, and what they were worked out from, so a renderer
    // that stood still since is not measured again. A renderer gets a fresh slot when it joins.
    struct DrawSlot {
        static constexpr uint64_t kNoStamp = UINT64_MAX;
        // The renderer's instance as the shaders read it, copied out whole: its world matrix
        // (kept from the last measuring), then its material's colour and emission (this frame's).
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 emission{0.0f};
        glm::vec4 sphere{0.0f};  // centre and radius of a sphere around the renderer in the world
        // The transform's ChangeStamp when matrix and bounds were taken; kNoStamp: not yet.
        uint64_t stamp = kNoStamp;
        // The mesh and its revision the bounds are for, held so that no other mesh can be made
        // where it was while it is compared with.
        std::shared_ptr<const Mesh> mesh;
        unsigned meshRevision = 0;
    };

    // What is listed now, in no particular order.
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    // One per listed renderer, slot for slot; the renderer fills and reads them.
    std::vector<DrawSlot>& DrawSlots() { return drawSlots_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
    const std::vector<Outline*>& Outlines() const { return outlines_; }

    // The light the renderer uses: the first listed one in hierarchy order, or null.
    const Light* MainLight() const;
    // The first listed camera in hierarchy order whose object is tagged `tag`, or null.
    Camera* FirstCameraTagged(const char* tag) const;

    // Whether `a` comes before `b` in the scene's hierarchy order (depth first, roots in order).
    static bool HierarchyBefore(const Transform& a, const Transform& b);

    // How many components of each listed kind the scene held at the end of its first frame, and
    // how many particles all its systems may hold at once; zeros before.
    struct Held {
        size_t renderers = 0;
        size_t lights = 0;
        size_t cameras = 0;
        size_t particleSystems = 0;
        size_t outlines = 0;
        size_t particles = 0;
    };
    const Held& HeldAtFirstFrame() const { return held_; }
    // The meshes of every renderer the scene held at the end of its first frame, shown or not,
    // for the renderer to upload before they are first shown. Handed over once; empty after.
    std::vector<std::weak_ptr<const Mesh>> TakeMeshesToUpload() {
        return std::exchange(meshesToUpload_, {});
    }
    // Whether the scene was surveyed since the last call: the renderer keeps ready once a survey.
    bool TakeNewSurvey() { return std::exchange(surveyNew_, false); }

    SystemStage Stage() const override { return SystemStage::RENDER; }
    void AfterFirstFrame() override;
    void OnObjectDestroyed(GameObject& object) override;

  private:
    // Counts what the scene holds into held_ and lists its renderers' meshes.
    void SurveyScene();

    template <class T>
    static void Add(std::vector<T*>& list, T& item);
    template <class T>
    static void Remove(std::vector<T*>& list, T& item);

    Scene& scene_;
    Held held_;
    bool surveyNew_ = false;
    std::vector<std::weak_ptr<const Mesh>> meshesToUpload_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<DrawSlot> drawSlots_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Outline*> outlines_;
};
