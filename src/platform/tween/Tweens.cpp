/*
 * Turns each typed tween request into one TweenSystem::Setup and hands it to the system of the
 * target's scene, which runs the tween and gives back the handle. Position, rotation and scale
 * requests go through the helpers that take a Transform, while custom values go through
 * StartCustom with the caller's getter and setter wrapped to speak in four floats. The operations
 * by target build a Match and pass through ForMatch. Nothing is stored here: the key, owner and
 * life token written into the Setup are what later tie a tween to its target. Starting a tween
 * uses GetSystem, whereas the operations by target use FindSystem and accept that there may be no
 * system.
 */
#include "platform/tween/Tweens.h"

#include <cassert>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace {

using Kind = TweenSystem::Kind;
// Axis value for an end that fills x, y and z; 0, 1 and 2 pick a single axis.
constexpr int kAll = TweenSystem::kAllAxes;

// Shared start for moves, rotations and scales. The transform is both the thing written to and the
// key, so an operation on the transform finds the tween, and its game object is the owner, so an
// operation on the whole object finds it too.
Tween StartOn(Transform& target, Kind kind, bool local, int axis, const glm::vec4& end,
              float duration) {
    TweenSystem::Setup setup;
    setup.kind = kind;
    setup.local = local;
    setup.axis = axis;
    setup.end = end;
    setup.duration = duration;
    setup.transform = &target;
    setup.key = &target;
    setup.owner = &target.GetGameObject();
    setup.life = target.LifeToken();
    return target.GetGameObject().GetScene().GetSystem<TweenSystem>().Add(std::move(setup));
}

Tween Move(Transform& target, bool local, int axis, const glm::vec4& end, float duration,
           bool snapping) {
    // StartOn has no snapping parameter, so the flag is set through the returned handle. That is
    // early enough because Add only starts the tween; its first move comes in a later tween step.
    return StartOn(target, Kind::MOVE, local, axis, end, duration).SetSnapping(snapping);
}

// Fills its own Setup because StartOn carries neither jump power nor jump count. The axis is left
// at its default, all axes.
Tween Jump(Transform& target, bool local, const glm::vec3& end, float jumpPower, int numJumps,
           float duration, bool snapping) {
    TweenSystem::Setup setup;
    setup.kind = Kind::JUMP;
    setup.local = local;
    setup.end = glm::vec4(end, 0.0f);
    setup.duration = duration;
    setup.jumpPower = jumpPower;
    setup.jumps = numJumps;
    setup.snapping = snapping;
    setup.transform = &target;
    setup.key = &target;
    setup.owner = &target.GetGameObject();
    setup.life = target.LifeToken();
    return target.GetGameObject().GetScene().GetSystem<TweenSystem>().Add(std::move(setup));
}

Tween Rotate(Transform& target, bool local, const glm::vec3& eulerDegrees, float duration) {
    // glm's quaternion constructor takes w first, but a Setup holds rotations as x, y, z, w, so
    // the parts are named one by one. No rotation, for example, travels as (0, 0, 0, 1).
    const glm::quat end = Transform::EulerToQuat(eulerDegrees);
    return StartOn(target, Kind::ROTATE, local, kAll, {end.x, end.y, end.z, end.w}, duration);
}

// The object that carries `target`, or null when it is neither a game object nor a component.
const GameObject* OwnerOf(const Object& target) {
    if (const auto* object = dynamic_cast<const GameObject*>(&target)) {
        return object;
    }
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        return &component->GetGameObject();
    }
    return nullptr;
}

// Key and owner differ here: the key is the exact object passed in, the owner the game object
// around it. For a target that is itself a game object both are the same object.
Tween StartCustom(Object& target, TweenSystem::Getter get, TweenSystem::Setter set,
                  const glm::vec4& end, float duration) {
    const GameObject* owner = OwnerOf(target);
    assert(owner != nullptr && "tween a value on behalf of a game object or a component");
    // With asserts compiled out, a target that is neither kind gets a default handle; no tween is
    // made and the getter and setter are dropped uncalled.
    if (owner == nullptr) {
        return {};
    }
    TweenSystem::Setup setup;
    setup.kind = Kind::CUSTOM;
    setup.end = end;
    setup.duration = duration;
    setup.key = &target;
    setup.owner = owner;
    setup.life = target.LifeToken();
    setup.get = std::move(get);
    setup.set = std::move(set);
    return owner->GetScene().GetSystem<TweenSystem>().Add(std::move(setup));
}

// Looks the system up without asking for one to be made, so the result can be null.
TweenSystem* SystemOf(const GameObject& object) {
    return object.GetScene().FindSystem<TweenSystem>();
}

// Runs one operation on the system of the object's scene. Without a system there can be no tweens,
// so the answer is 0, which IsTweening reads as false.
template <class Operation>
int ForMatch(const GameObject& object, TweenSystem::Match match, Operation operation) {
    TweenSystem* system = SystemOf(object);
    return system == nullptr ? 0 : operation(*system, match);
}

int KillIn(TweenSystem& system, TweenSystem::Match match) {
    return system.Kill(match);
}
int PauseIn(TweenSystem& system, TweenSystem::Match match) {
    return system.Pause(match);
}
int PlayIn(TweenSystem& system, TweenSystem::Match match) {
    return system.Play(match);
}
// Gives the yes or no as 1 or 0 so that it fits the int result of ForMatch; the callers turn it
// back with != 0.
int IsTweeningIn(TweenSystem& system, TweenSystem::Match match) {
    return system.IsTweening(match) ? 1 : 0;
}

}  // namespace

// The leading :: matters in these members: a plain Move would find Tweens::Move, not the helper
// above. The same holds for Jump and Rotate.
Tween Tweens::Move(Transform& target, const glm::vec3& end, float duration, bool snapping) {
    return ::Move(target, false, kAll, glm::vec4(end, 0.0f), duration, snapping);
}
Tween Tweens::MoveX(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, false, 0, {end, 0, 0, 0}, duration, snapping);
}
// A single-axis end sits in x whichever axis is moved: MoveY to 5 passes axis 1 and {5, 0, 0, 0},
// not {0, 5, 0, 0}.
Tween Tweens::MoveY(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, false, 1, {end, 0, 0, 0}, duration, snapping);
}
Tween Tweens::MoveZ(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, false, 2, {end, 0, 0, 0}, duration, snapping);
}
Tween Tweens::LocalMove(Transform& target, const glm::vec3& end, float duration, bool snapping) {
    return ::Move(target, true, kAll, glm::vec4(end, 0.0f), duration, snapping);
}
Tween Tweens::LocalMoveX(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, true, 0, {end, 0, 0, 0}, duration, snapping);
}
Tween Tweens::LocalMoveY(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, true, 1, {end, 0, 0, 0}, duration, snapping);
}
Tween Tweens::LocalMoveZ(Transform& target, float end, float duration, bool snapping) {
    return ::Move(target, true, 2, {end, 0, 0, 0}, duration, snapping);
}

Tween Tweens::Jump(Transform& target, const glm::vec3& end, float jumpPower, int numJumps,
                   float duration, bool snapping) {
    return ::Jump(target, false, end, jumpPower, numJumps, duration, snapping);
}
Tween Tweens::LocalJump(Transform& target, const glm::vec3& end, float jumpPower, int numJumps,
                        float duration, bool snapping) {
    return ::Jump(target, true, end, jumpPower, numJumps, duration, snapping);
}

Tween Tweens::Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration) {
    return ::Rotate(target, false, eulerDegrees, duration);
}
Tween Tweens::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration) {
    return ::Rotate(target, true, eulerDegrees, duration);
}

// One number becomes three equal ones: 2 travels as {2, 2, 2, 0}. The scale tweens all pass local
// as true, since it is the local scale they change.
Tween Tweens::Scale(Transform& target, float end, float duration) {
    return StartOn(target, Kind::SCALE, true, kAll, {end, end, end, 0}, duration);
}
Tween Tweens::Scale(Transform& target, const glm::vec3& end, float duration) {
    return StartOn(target, Kind::SCALE, true, kAll, glm::vec4(end, 0.0f), duration);
}
Tween Tweens::ScaleX(Transform& target, float end, float duration) {
    return StartOn(target, Kind::SCALE, true, 0, {end, 0, 0, 0}, duration);
}
Tween Tweens::ScaleY(Transform& target, float end, float duration) {
    return StartOn(target, Kind::SCALE, true, 1, {end, 0, 0, 0}, duration);
}
Tween Tweens::ScaleZ(Transform& target, float end, float duration) {
    return StartOn(target, Kind::SCALE, true, 2, {end, 0, 0, 0}, duration);
}

// The typed getter and setter are moved into lambdas that widen and narrow the value: 0.5 is read
// as {0.5, 0, 0, 0} and only x is handed back to the setter. Each lambda, with the function it
// holds, must fit kAccessorCapacity.
Tween Tweens::To(Object& target, InlineFunction<float()> get, InlineFunction<void(float)> set,
                 float end, float duration) {
    return StartCustom(
        target, [get = std::move(get)] { return glm::vec4(get(), 0, 0, 0); },
        [set = std::move(set)](const glm::vec4& v) { set(v.x); }, {end, 0, 0, 0}, duration);
}
Tween Tweens::To(Object& target, InlineFunction<glm::vec2()> get,
                 InlineFunction<void(const glm::vec2&)> set, const glm::vec2& end, float duration) {
    return StartCustom(
        target, [get = std::move(get)] { return glm::vec4(get(), 0, 0); },
        [set = std::move(set)](const glm::vec4& v) { set(glm::vec2(v)); }, {end, 0, 0}, duration);
}
Tween Tweens::To(Object& target, InlineFunction<glm::vec3()> get,
                 InlineFunction<void(const glm::vec3&)> set, const glm::vec3& end, float duration) {
    return StartCustom(
        target, [get = std::move(get)] { return glm::vec4(get(), 0); },
        [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); }, {end, 0}, duration);
}
// A colour uses all four components, so alpha is tweened along with the rest. FromVec4 has to undo
// ToVec4, or the setter would receive a different colour from the one computed.
Tween Tweens::To(Object& target, InlineFunction<Color()> get,
                 InlineFunction<void(const Color&)> set, const Color& end, float duration) {
    return StartCustom(
        target, [get = std::move(get)] { return get().ToVec4(); },
        [set = std::move(set)](const glm::vec4& v) { set(Color::FromVec4(v)); }, end.ToVec4(),
        duration);
}

// Matches by key with a null owner, so tweens made on other components of the same object keep
// running.
int Tweens::Kill(const Transform& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, KillIn);
}
int Tweens::Kill(const Component& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, KillIn);
}
// The reverse of the overloads above: owner set and key null, which widens the match to the whole
// object.
int Tweens::Kill(const GameObject& target) {
    return ForMatch(target, {nullptr, &target}, KillIn);
}
int Tweens::Pause(const Transform& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, PauseIn);
}
int Tweens::Pause(const Component& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, PauseIn);
}
int Tweens::Pause(const GameObject& target) {
    return ForMatch(target, {nullptr, &target}, PauseIn);
}
int Tweens::Play(const Transform& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, PlayIn);
}
int Tweens::Play(const Component& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, PlayIn);
}
int Tweens::Play(const GameObject& target) {
    return ForMatch(target, {nullptr, &target}, PlayIn);
}
bool Tweens::IsTweening(const Transform& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, IsTweeningIn) != 0;
}
bool Tweens::IsTweening(const Component& target) {
    return ForMatch(target.GetGameObject(), {&target, nullptr}, IsTweeningIn) != 0;
}
bool Tweens::IsTweening(const GameObject& target) {
    return ForMatch(target, {nullptr, &target}, IsTweeningIn) != 0;
}
