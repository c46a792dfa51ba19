/*
 * Runs Bullet's hull pass over a mesh's points at most once per revision while its corners stay in
 * one shared list, which Of searches and Keep fills.
 */
#include "platform/physics/KeptHullCorners.h"

#include <btBulletDynamicsCommon.h>

#include "platform/geometry/Mesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

std::vector<KeptHullCorners::KeptCorners>& KeptHullCorners::KeptCornerSets() {
    static std::vector<KeptCorners> kept;
    return kept;
}

const std::vector<btVector3>* KeptHullCorners::Of(const std::shared_ptr<const Mesh>& mesh) {
    for (const KeptCorners& entry : KeptCornerSets()) {
        // An entry whose mesh is gone locks to null and matches no live mesh; a raised revision
        // leaves the old set unmatched until it is pushed out.
        if (entry.mesh.lock() == mesh && entry.revision == mesh->revision) {
            return &entry.corners;
        }
    }
    return nullptr;
}

const std::vector<btVector3>& KeptHullCorners::Keep(const std::shared_ptr<const Mesh>& mesh) {
    btConvexHullShape hull;
    for (const glm::vec3& p : mesh->positions) {
        hull.addPoint(ToBt(p), false);
    }
    hull.optimizeConvexHull();
    std::vector<btVector3> corners(hull.getUnscaledPoints(),
                                   hull.getUnscaledPoints() + hull.getNumPoints());
    std::vector<KeptCorners>& kept = KeptCornerSets();
    if (kept.size() == kKeptCornerSets) {
        // The front entry is the oldest, since new ones go to the back.
        kept.erase(kept.begin());
    }
    kept.push_back({mesh, mesh->revision, std::move(corners)});
    return kept.back().corners;
}

// Here, next to the kept corners it fills.
void PhysicsWorld::PrepareConvexMesh(const std::shared_ptr<const Mesh>& mesh) {
    // The null test comes first because Of reads the mesh's revision.
    if (mesh == nullptr || mesh->positions.size() < 4 || KeptHullCorners::Of(mesh) != nullptr) {
        return;
    }
    KeptHullCorners::Keep(mesh);
}
