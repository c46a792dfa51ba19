#pragma once
// Internal to the fracture (include from platform .cpp files only): the solid a breakable object
// is cut from and the cuts that make its pieces, kept from one break to the next. A level built
// on the loading thread prepares them while the main thread may be breaking something, so the
// kept hulls are used under KeptHullsLock() and the cuts and corner table under CutsLock(),
// the hulls' lock taken first.
#include <cstddef>
#include <mutex>
#include <span>

#include <glm/vec3.hpp>

#include "platform/physics/ConvexPolyhedron.h"

class GameObject;
struct Mesh;

namespace fracture_solid {
// Faces ready for the cuts when breakable objects are prepared: a break into the most pieces
// holds a few hundred at once.
constexpr size_t kSpareFaces = 1024;

// Held while a kept hull is looked up and for as long as the solid WholeSolid gave is used.
std::mutex& KeptHullsLock();
// Works out and keeps the hull of `object`'s mesh, if it has one, and that hull at the
// object's scale (takes the lock itself).
void KeepHullOf(const GameObject& object);
// The object's solid with its own scale built in (empty when there is nothing to break): a kept
// one, or `made` for a shape that is not kept. Valid until the next call; hold KeptHullsLock().
const ConvexPolyhedron& WholeSolid(const GameObject& object, ConvexPolyhedron& made);

// Held while the cuts or the corner table are used.
std::mutex& CutsLock();
// Gives the kept solids their room ahead, for breaks into up to `count` pieces of `whole`.
void PrepareCuts(const ConvexPolyhedron& whole, int count);
// Room in the corner table for a piece of up to `corners` corners.
void ReserveCornerTable(size_t corners);
// Cuts `whole` in two, then the largest piece in two, until there are `count` pieces (or no clean
// cut is found). The pieces hold until EmptyCuts or the next Cut.
std::span<const ConvexPolyhedron> Cut(const ConvexPolyhedron& whole, int count);
// Lets the kept solids go of their faces, keeping their lists' room.
void EmptyCuts();
// Room for the corners of any piece cut from `whole`.
size_t ShapeCorners(const ConvexPolyhedron& whole);
// The distinct corners of a piece's mesh `shown` into `points`, for its convex collider.
void FillCorners(const Mesh& shown, Mesh& points);

// A direction drawn evenly over the sphere (two draws of Random).
glm::vec3 RandomDirection();
}  // namespace fracture_solid
