/*
 * Makes the animation components known to the ComponentRegistry and gives AssetLibrary the
 * function that loads animation clips.
 */
#include "platform/anim/AnimModule.h"

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/CameraFollow.h"
#include "platform/anim/MeshFracture.h"
#include "platform/anim/PathFollower.h"
#include "platform/anim/SplinePath.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/io/AssetLibrary.h"

void RegisterAnimComponents() {
    ComponentRegistry::Register<AnimationPlayer>();
    ComponentRegistry::Register<CameraFollow>();
    ComponentRegistry::Register<SplinePath>();
    ComponentRegistry::Register<PathFollower>();
    ComponentRegistry::Register<AnimatedRagdoll>();
    ComponentRegistry::Register<MeshFracture>();
    // The key is AnimationClip's own constant, so the class and this registration cannot disagree
    // on the kind's name.
    AssetLibrary::RegisterLoader(AnimationClip::kAssetKind, &AnimationClip::LoadAsset);
}
