/*
 * Picks the holder scene's first root; later roots are ignored.
 */
#include "platform/core/ObjectTemplate.h"

const GameObject* ObjectTemplate::Root() const {
    const auto& roots = holder_->Roots();
    return roots.empty() ? nullptr : &roots.front()->GetGameObject();
}
