/*
 * Keeps two stacks of records, filled ahead by Make and drawn from the back by the Take methods,
 * which allocate a new record when a stack is empty. A record is reset when it is taken, not when
 * it is given back, so a returned one holds its old contents, and whatever they own, until its
 * next use.
 */
#include "platform/physics/PhysicsRecordSpares.h"

#include "platform/physics/PhysicsWorldImpl.h"

PhysicsRecordSpares::PhysicsRecordSpares() = default;
PhysicsRecordSpares::~PhysicsRecordSpares() = default;

void PhysicsRecordSpares::Make(size_t bodies, size_t shapes, size_t shapesPerBody) {
    spareBodies_.reserve(bodies);
    spareShapes_.reserve(shapes);
    for (size_t i = 0; i < bodies; ++i) {
        auto body = std::make_unique<PhysicsBody>();
        body->shapes.reserve(shapesPerBody);
        body->children.reserve(shapesPerBody);
        spareBodies_.push_back(std::move(body));
    }
    for (size_t i = 0; i < shapes; ++i) {
        spareShapes_.push_back(std::make_unique<PhysicsShape>());
    }
}

std::unique_ptr<PhysicsShape> PhysicsRecordSpares::TakeShape() {
    if (spareShapes_.empty()) {
        return std::make_unique<PhysicsShape>();
    }
    std::unique_ptr<PhysicsShape> shape = std::move(spareShapes_.back());
    spareShapes_.pop_back();
    *shape = PhysicsShape{};
    return shape;
}

std::unique_ptr<PhysicsBody> PhysicsRecordSpares::TakeBody() {
    if (spareBodies_.empty()) {
        return std::make_unique<PhysicsBody>();
    }
    std::unique_ptr<PhysicsBody> body = std::move(spareBodies_.back());
    spareBodies_.pop_back();
    // A fresh record that keeps the room of its lists.
    std::vector<PhysicsShape*> keptShapes = std::move(body->shapes);
    std::vector<PhysicsShape*> keptChildren = std::move(body->children);
    // Clearing drops the old pointers but not the capacity. The lists are moved out first because
    // assigning a blank record over them would lose the room that Make reserved.
    keptShapes.clear();
    keptChildren.clear();
    *body = PhysicsBody{};
    body->shapes = std::move(keptShapes);
    body->children = std::move(keptChildren);
    return body;
}

void PhysicsRecordSpares::GiveBack(std::unique_ptr<PhysicsShape> shape) {
    spareShapes_.push_back(std::move(shape));
}

void PhysicsRecordSpares::GiveBack(std::unique_ptr<PhysicsBody> body) {
    spareBodies_.push_back(std::move(body));
}
