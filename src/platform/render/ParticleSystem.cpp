/*
 * Emits, moves and retires particles kept in one vector. Play only resets the clocks and the
 * random state; the next Simulate sends the burst, then the particles owed by the rate, and then
 * ages and moves all of them, new ones included, before erasing the expired. Update runs Simulate
 * and afterwards decides whether the object is finished.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
// Effects draw from their own generator so that the game's random sequence, which decides
// gameplay, does not depend on how many sparks flew. Each play gets a fresh stream.
uint32_t playCounter = 0;
}  // namespace

void Particle::Fields(FieldVisitor& v) {
    v.Field("position", position);
    v.Field("velocity", velocity);
    v.Field("spinAxis", spinAxis);
    v.Field("age", age);
    v.Field("lifetime", lifetime);
    v.Field("size", size);
    v.Field("color", color);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("playOnAwake", playOnAwake);
    v.Field("looping", looping);
    v.Field("duration", duration, FieldRange{0, 3600});
    v.Field("burstCount", burstCount, FieldRange{0, 10000});
    v.Field("emissionRate", emissionRate, FieldRange{0, 10000});
    v.Field("startLifetime", startLifetime, FieldRange{0, 600});
    v.Field("startSpeed", startSpeed);
    v.Field("speedVariation", speedVariation);
    v.Field("startSize", startSize, FieldRange{0, 1000});
    v.Field("sizeVariation", sizeVariation);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("spread", spread);
    v.Field("startRadius", startRadius);
    v.Field("endSizeScale", endSizeScale);
    v.Field("fadeOut", fadeOut);
    v.Field("maxParticles", maxParticles, FieldRange{0, 10000});
    v.Field("destroyWhenDone", destroyWhenDone);
    v.Field("randomSeed", randomSeed);
    v.Field("isPlaying", isPlaying);
    v.Field("playTime", playTime);
    v.Field("burstDone", burstDone);
    v.Field("emitDebt", emitDebt);
    // The state is visited as an int and converted back, which keeps all 32 bits even when the int
    // is negative.
    int state = static_cast<int>(randomState);
    v.Field("randomState", state);
    randomState = static_cast<uint32_t>(state);
    v.Field("particles", particles);
}

void ParticleSystem::Awake() {
    KeepParticleRoom();
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::AfterFirstFrame() {
    KeepParticleRoom();
}

void ParticleSystem::KeepParticleRoom() {
    // A negative limit would turn into a huge size_t, hence the floor at 0.
    particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Play() {
    isPlaying = true;
    playTime = 0.0f;
    burstDone = false;
    emitDebt = 0.0f;
    ++playCounter;
    // playCounter is shared by all systems, so two with the same randomSeed still get different
    // streams. The unsigned arithmetic may wrap.
    randomState = static_cast<uint32_t>(randomSeed) * 2654435761u + playCounter * 40503u + 1u;
}

void ParticleSystem::Stop() {
    isPlaying = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

float ParticleSystem::NextRandom() {
    // xorshift32: small, fast, and the same on every machine.
    uint32_t x = randomState != 0 ? randomState : 0x9E3779B9u;
    // x must not be 0 here, since these shifts would then give 0 forever.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    // The upper 24 bits fit a float exactly, so the result runs from 0 to just below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    // The helper axis crossed with up changes once up is within 0.9 of vertical, because the cross
    // product of parallel vectors is zero and cannot be normalized.
    const glm::vec3 up = t.Up();
    // Two axes across the cone's axis.
    const glm::vec3 side = std::abs(up.y) < 0.9f
                               ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)))
                               : glm::normalize(glm::cross(up, glm::vec3(1, 0, 0)));
    const glm::vec3 across = glm::cross(up, side);
    // A spread of 180 gives -1, so cosAngle below covers the whole sphere; 0 gives 1 and every
    // particle leaves along up.
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Particles over the limit are dropped, not owed: with 190 alive and a limit of 200, Emit(20)
    // sends 10.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap: cos of the angle from the axis is uniform.
        const float cosAngle = 1.0f - NextRandom() * (1.0f - cosSpread);
        // Rounding can push the difference slightly below 0, which sqrt would turn into NaN.
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float turn = 2.0f * kPi * NextRandom();
        const glm::vec3 direction =
            up * cosAngle + (side * std::cos(turn) + across * std::sin(turn)) * sinAngle;
        Particle p;
        // The offset follows the flight direction, so a narrow cone also starts particles in a
        // narrow part of the ball.
        p.position = origin + direction * (startRadius * NextRandom());
        p.velocity = direction * startSpeed * (1.0f - speedVariation * NextRandom());
        // Between 75% and 100% of startLifetime, so 0.8 gives 0.6 to 0.8 seconds. The floor keeps
        // age / lifetime from dividing by zero.
        p.lifetime = std::max(startLifetime * (0.75f + 0.25f * NextRandom()), 1e-3f);
        p.size = startSize * (1.0f - sizeVariation * NextRandom());
        p.color = startColor;
        // The small y offset keeps the vector from being zero when all three draws are 0.5.
        p.spinAxis = glm::normalize(
            glm::vec3(NextRandom() - 0.5f, NextRandom() - 0.5f, NextRandom() - 0.5f) +
            glm::vec3(0.0f, 1e-3f, 0.0f));
        particles.push_back(p);
    }
}

void ParticleSystem::Update(float dt) {
    Simulate(dt);
    // Checked after Simulate, so the step that erases the last particle also destroys the object.
    if (destroyWhenDone && !IsAlive()) {
        GetScene().Destroy(&GetGameObject());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (isPlaying) {
        if (!burstDone) {
            burstDone = true;
            Emit(burstCount);
        }
        // Fractions carry over: at 50 a second and a dt of 0.016, the first step owes 0.8 and
        // sends none, the second owes 1.6, sends one and keeps 0.6.
        emitDebt += emissionRate * dt;
        const int due = static_cast<int>(emitDebt);
        if (due > 0) {
            emitDebt -= static_cast<float>(due);
            Emit(due);
        }
        playTime += dt;
        if (playTime >= duration) {
            if (looping) {
                // Keeps the overshoot, so 1.02 with a duration of 1 restarts at 0.02. The floor
                // avoids fmod by zero, which is NaN.
                playTime = std::fmod(playTime, std::max(duration, 1e-3f));
                burstDone = false;
            } else {
                isPlaying = false;
            }
        }
    }
    // A drag of 0.5 over 0.1 seconds keeps 0.95 of the velocity; the floor stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier * dt, 0.0f);
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so the move below already includes this step's gravity
        // and drag.
        p.velocity = (p.velocity + gravity) * keep;
        p.position += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float f = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // Halfway through its life, with endSizeScale 0.2, a particle has 0.6 of its starting size.
    return particle.size * (1.0f + (endSizeScale - 1.0f) * f);
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    Color c = particle.color;
    if (fadeOut) {
        // Scales the particle's own alpha, so 0.8 becomes 0.4 at half its life.
        c.a *= 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    }
    return c;
}

void ParticleSystem::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void ParticleSystem::OnDisable() {
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
