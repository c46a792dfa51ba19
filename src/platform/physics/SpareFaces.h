#pragma once
// Internal to the convex solids (include from ConvexPolyhedron.cpp only): the faces solids let go
// of, kept with their room for the next faces made, so that breaking an object in play (which
// cuts hundreds of faces) takes no memory. Shared by every thread: a level may be built on the
// loading thread while another is played.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace spare_faces {
using Face = std::vector<glm::vec3>;

// Room for the corners of one face.
constexpr size_t kFaceRoom = 16;

// An empty face with room for `points` corners: a spare face that has it when there is one
// (the last let go of, else the latest with that much room), else new room.
Face Take(size_t points = 0);
// Keeps `face` (emptied, with its room) for the next Take, while there is room in the list.
void GiveBack(Face& face);
// Sees that `count` spare faces are ready, a few of them with room for a cut's cap.
void Keep(size_t count);
// The corners of a cut's cap as they are found, kept with its room from one cut to the next
// (one list a thread).
Face& CapCorners();
}  // namespace spare_faces
