#pragma once
// A closed convex solid as a list of planar faces, for breaking objects apart: made from a point
// cloud (its convex hull), cut in two by a plane, measured (volume, centroid) and turned into a
// flat-shaded mesh. Used by the mesh-fracture component; plain geometry, no physics world.
#include <vector>

#include <glm/vec3.hpp>

struct Mesh;

class ConvexPolyhedron {
  public:
    // Each face is a polygon whose vertices run counter-clockwise seen from outside.
    using Face = std::vector<glm::vec3>;

    // Faces a solid lets go of are kept, with their room, for the next faces made: breaking an
    // object in play cuts hundreds of them.
    ConvexPolyhedron() = default;
    ~ConvexPolyhedron();
    ConvexPolyhedron(const ConvexPolyhedron& other);
    ConvexPolyhedron(ConvexPolyhedron&& other) noexcept = default;
    ConvexPolyhedron& operator=(const ConvexPolyhedron& other);
    ConvexPolyhedron& operator=(ConvexPolyhedron&& other) noexcept;
    // Sees that `count` spare faces are ready (as a level is built), so that the first break in
    // play takes them rather than memory.
    static void KeepSpareFaces(size_t count);

    // The convex hull of `points`; empty when they span no volume.
    static ConvexPolyhedron FromPoints(const std::vector<glm::vec3>& points);

    bool Empty() const { return faces_.empty(); }
    const std::vector<Face>& Faces() const { return faces_; }
    float Volume() const;
    // The centre of mass of the solid (uniform density); the origin when empty.
    glm::vec3 Centroid() const;
    // Every distinct corner.
    std::vector<glm::vec3> Corners() const;

    // Cuts along the plane dot(normal, x) = offset: `front` gets the part where dot(normal, x) >
    // offset, `back` the rest; a side the plane misses comes back empty. Each part is closed by a
    // cap face in the plane.
    void Split(const glm::vec3& normal, float offset, ConvexPolyhedron& front,
               ConvexPolyhedron& back) const;

    // The solid stretched by `scale` along the axes (a negative factor mirrors it; the faces
    // keep facing outwards); empty when the stretched solid has no volume.
    ConvexPolyhedron Scaled(const glm::vec3& scale) const;
    // The same into `solid` (not this one), in the room its faces already have.
    void ScaleInto(const glm::vec3& scale, ConvexPolyhedron& solid) const;

    // Writes the faces as flat-shaded triangles into `mesh` (replacing its data), moved so that
    // `origin` becomes the mesh's origin.
    void ToMesh(Mesh& mesh, const glm::vec3& origin) const;

  private:
    // Drops the kept volume after the faces changed.
    void FacesChanged() { volumeKnown_ = false; }
    // Hands every face back to the spares and leaves the solid empty.
    void ClearFaces();
    void CopyFacesOf(const ConvexPolyhedron& other);

    std::vector<Face> faces_;
    // The volume, worked out once per shape: a fracture asks for it many times.
    mutable float volume_ = 0.0f;
    mutable bool volumeKnown_ = false;
};
