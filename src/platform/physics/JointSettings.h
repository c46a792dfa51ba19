#pragma once
// How two rigid bodies are joined (a ragdoll's bones): a ball joint whose swing is held inside a
// cone and whose twist is limited, or a hinge turning about one axis between two angles.
// Frames are given in each body's own axes, relative to its origin (world units): the x axis of
// a frame is the twist axis (cone-twist) or the hinge axis; the joint rests where both frames
// coincide.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Ref.h"

class Rigidbody;

struct JointSettings {
    enum class Kind { CONE_TWIST, HINGE };

    Kind kind = Kind::CONE_TWIST;
    Ref<Rigidbody> body;           // the child side (a ragdoll bone)
    Ref<Rigidbody> connectedBody;  // the parent side
    glm::vec3 anchor{0.0f};        // joint point in `body`'s frame
    glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 connectedAnchor{0.0f};  // the same point in `connectedBody`'s frame
    glm::quat connectedFrame{1.0f, 0.0f, 0.0f, 0.0f};
    // Cone-twist limits, degrees: half-angle of the swing cone and of the twist range.
    float swingLimit = 30.0f;
    float twistLimit = 20.0f;
    // Hinge limits, degrees, about the frame's x axis.
    float lowerLimit = -90.0f;
    float upperLimit = 0.0f;
};
