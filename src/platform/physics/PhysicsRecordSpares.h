#pragma once
// The body and shape records a physics world keeps ready. They are made when a level's world is
// built and given back when their collider or body goes, so that what a level makes in play
// (ragdoll bones, fracture pieces, an enemy brought in) takes them from here, and the lists of a
// body record keep their room. Owned by PhysicsWorldImpl; internal to the physics module.
#include <cstddef>
#include <memory>
#include <vector>

struct PhysicsBody;
struct PhysicsShape;

class PhysicsRecordSpares {
  public:
    PhysicsRecordSpares();
    ~PhysicsRecordSpares();
    PhysicsRecordSpares(const PhysicsRecordSpares&) = delete;
    PhysicsRecordSpares& operator=(const PhysicsRecordSpares&) = delete;

    // Makes `bodies` body records, each with room for `shapesPerBody` shapes, and `shapes` shape
    // records, and room to keep that many given back. Call once, when the world is built.
    void Make(size_t bodies, size_t shapes, size_t shapesPerBody);
    // A fresh shape record: a spare one while any is left, else a new one.
    std::unique_ptr<PhysicsShape> TakeShape();
    // A fresh body record: a spare one (its lists empty but keeping their room), else a new one.
    std::unique_ptr<PhysicsBody> TakeBody();
    // Keeps the record of a collider or body that left the world, for a later Take.
    void GiveBack(std::unique_ptr<PhysicsShape> shape);
    void GiveBack(std::unique_ptr<PhysicsBody> body);

  private:
    std::vector<std::unique_ptr<PhysicsBody>> spareBodies_;
    std::vector<std::unique_ptr<PhysicsShape>> spareShapes_;
};
