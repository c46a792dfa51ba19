#pragma once
// Small effects made of many short-lived cubes: hit sparks, fruit splashes, explosions, smoke.
// A burst of `burstCount` particles leaves when the system plays (on the first frame after
// Play, so a colour set right after instantiating a template still applies), and `emissionRate`
// more per second keep coming while it plays. Particles fly in world space from the object's
// position inside a cone of `spread` degrees around its local up, fall with gravity, shrink and
// fade out over their lifetime. Simulated on game time in Update; drawn by the renderer.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color = Color::White();

    void Fields(FieldVisitor& v);
};

class ParticleSystem : public Component {
    STAIRBLADE_COMPONENT(ParticleSystem)

  public:
    // Settings (scene data).
    bool playOnAwake = true;
    bool looping = false;
    // Seconds one play lasts; a looping system starts over (with a new burst) after it.
    float duration = 1.0f;
    int burstCount = 20;
    float emissionRate = 0.0f;
    float startLifetime = 0.8f;
    float startSpeed = 4.0f;
    // Each particle's speed is startSpeed times a random factor in [1 - this, 1].
    float speedVariation = 0.5f;
    float startSize = 0.15f;
    float sizeVariation = 0.3f;
    Color startColor = Color::White();
    // 1 falls like a stone (9.81 m/s^2); negative rises, as smoke does.
    float gravityModifier = 1.0f;
    // Share of the speed lost per second to air (0: none).
    float drag = 0.0f;
    // Half-angle of the emission cone around the local up, degrees; 180 sends all ways.
    float spread = 180.0f;
    // Radius of the ball particles start in.
    float startRadius = 0.0f;
    // Size multiplier at the end of a particle's life (0 shrinks away, 1 keeps the size).
    float endSizeScale = 0.2f;
    // Fade the alpha to 0 over each particle's life.
    bool fadeOut = true;
    int maxParticles = 200;
    // Destroys the object once it has stopped and its last particle died (one-shot effects).
    bool destroyWhenDone = false;
    int randomSeed = 1;

    // Runtime state.
    bool isPlaying = false;
    float playTime = 0.0f;
    bool burstDone = false;
    float emitDebt = 0.0f;
    uint32_t randomState = 0;
    std::vector<Particle> particles;

    void Fields(FieldVisitor& v) override;
    // Joins and leaves the scene's draw lists (RenderWorld).
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;
    // Every system the level holds after its first frame (hidden ones, kept copies) has room for
    // its particles before its first wake in play.
    void AfterFirstFrame() override;
    void Update(float dt) override;

    // Starts (or restarts) a play; the burst leaves on the next Update.
    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // Sends `count` particles out now (playing or not).
    void Emit(int count);
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Advances the simulation by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);
    // What one particle looks like now (size and colour over its life).
    float CurrentSize(const Particle& particle) const;
    Color CurrentColor(const Particle& particle) const;

  private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // where RenderWorld lists it, -1 when not listed
    float NextRandom();    // uniform in [0, 1]
    // Room for maxParticles, so that a play grows no list.
    void KeepParticleRoom();
};
