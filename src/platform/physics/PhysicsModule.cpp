/*
 * Registers the geometry module's assets and then this module's component types with
 * ComponentRegistry, one template call per type, so a new component type here needs its own
 * include and call.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/geometry/GeometryModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

void RegisterPhysicsComponents() {
    RegisterGeometryAssets();
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
}
