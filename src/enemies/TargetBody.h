#pragma once
// The physics shared by the two kinds of carried target (ExtraTarget, ExplosiveTarget): the held
// body they get when first shown, and the free fall when the enemy holding them dies.
#include "platform/physics/Rigidbody.h"

class Component;
class GameObject;
class Transform;

namespace target_body {

// Gives `object` a convex collider from its own mesh and a kinematic body with drag 10, frozen
// as `frozen` says, placed rather than swept as it moves; returns the body (owned by the
// object). Components made ahead by AddHeldBodiesAhead are switched on rather than added: the
// body joins the world at the same moment either way.
Rigidbody* AddHeldBody(GameObject& object, const RigidbodyConstraints& frozen);
// Adds, switched off, the collider and body that AddHeldBody will switch on, to every carried
// target in `tree` that is inactive (an enemy made ahead under an inactive holder, a target shown
// later) and has no body yet, so that showing a target in play makes no component; every
// explosive in `tree` also makes room for the list of its break's pieces.
void AddHeldBodiesAhead(GameObject& tree);
// Moves `object` under the level's object, keeping its world pose, so it no longer follows the
// enemy (a dropped target, the pieces of a broken one).
void MoveUnderLevel(Transform& object);
// Moves `target`'s object under the level's object (keeping its world pose), frees `body` (no
// constraints, drag 5, dynamic) and stops the target's timed routines. `body` may be null (a
// target never shown has none).
void Drop(Component& target, Rigidbody* body);
// Works out ahead the shapes the carried targets in `tree` (inactive ones and object templates
// too) will need: their held bodies' hulls and the hulls they break from, so that neither their
// showing nor their first break costs the hull in a frame of play.
void PrepareShapes(const GameObject& tree);

}  // namespace target_body
