#include "platform/physics/SpareFaces.h"

#include <algorithm>
#include <mutex>

namespace spare_faces {
namespace {
// Room for the spare faces: a level breaks a few dozen objects of a few dozen faces each.
constexpr size_t kSpareFacesRoom = 4096;
// Spare faces kept with room for the corners of a cut's cap (a cut through a round solid crosses
// dozens of its faces), and that room.
constexpr size_t kRoomyFaces = 64;
constexpr size_t kRoomyFaceRoom = 64;

// Never freed: solids kept in static caches give their faces back as the program ends, after
// the end of any static list.
struct SpareFaceList {
    std::mutex lock;
    std::vector<Face> faces;
};

SpareFaceList& SpareFaces() {
    static SpareFaceList* spares = [] {
        auto* made = new SpareFaceList();
        made->faces.reserve(kSpareFacesRoom);
        return made;
    }();
    return *spares;
}

Face WithRoom(size_t room) {
    Face face;
    face.reserve(room);
    return face;
}
}  // namespace

Face Take(size_t points) {
    SpareFaceList& spares = SpareFaces();
    Face face;
    {
        const std::lock_guard<std::mutex> hold(spares.lock);
        std::vector<Face>& kept = spares.faces;
        auto roomy = std::find_if(kept.rbegin(), kept.rend(),
                                  [&](const Face& spare) { return spare.capacity() >= points; });
        if (roomy != kept.rend()) {
            std::swap(*roomy, kept.back());
        }
        if (!kept.empty()) {
            face = std::move(kept.back());
            kept.pop_back();
        }
    }
    if (face.capacity() < std::max<size_t>(points, 1)) {
        face.reserve(std::max(points, kFaceRoom));
    }
    return face;
}

void GiveBack(Face& face) {
    SpareFaceList& spares = SpareFaces();
    const std::lock_guard<std::mutex> hold(spares.lock);
    if (spares.faces.size() < spares.faces.capacity() && face.capacity() > 0) {
        face.clear();
        spares.faces.push_back(std::move(face));
    }
}

void Keep(size_t count) {
    SpareFaceList& spares = SpareFaces();
    const std::lock_guard<std::mutex> hold(spares.lock);
    count = std::min(count, spares.faces.capacity());
    std::vector<Face>& kept = spares.faces;
    size_t roomy =
        static_cast<size_t>(std::count_if(kept.begin(), kept.end(), [](const Face& face) {
            return face.capacity() >= kRoomyFaceRoom;
        }));
    // The roomy ones go first in the list, taken last when the room asked for is small.
    while (roomy < kRoomyFaces && kept.size() < kept.capacity()) {
        kept.insert(kept.begin(), WithRoom(kRoomyFaceRoom));
        ++roomy;
    }
    while (kept.size() < count) {
        kept.push_back(WithRoom(kFaceRoom));
    }
    CapCorners().reserve(kRoomyFaceRoom);
}

Face& CapCorners() {
    thread_local Face corners;
    return corners;
}
}  // namespace spare_faces
