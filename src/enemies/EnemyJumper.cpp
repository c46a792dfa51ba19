/*
 * Runs an endless linear jump tween on the enemy's root. It ends at the position it starts from,
 * so repeated loops do not drift.
 */
#include "enemies/EnemyJumper.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void EnemyJumper::Fields(FieldVisitor& v) {
    v.Field("jumpHeight", jumpHeight);
    v.Field("duration", duration);
}

void EnemyJumper::StartJump() {
    Transform& root = GetTransform();
    Tweens::Jump(root, root.Position(), jumpHeight, 1, duration, false)
        .SetLoops(-1, LoopType::RESTART)
        .SetEase(Ease::LINEAR);
}
