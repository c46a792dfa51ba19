#pragma once
// Base of everything a Ref can point at (game objects and components): it carries the liveness
// token that weak handles watch, so a handle tests false once its target is freed.
#include <memory>

#include "platform/core/PooledAllocator.h"

class Object {
  public:
    // The token comes from a pool: objects made in play take no memory for it.
    Object() : life_(std::allocate_shared<char>(PooledAllocator<char>(), 0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The token expires when this object is freed; Ref and Callback watch it.
    std::weak_ptr<const void> LifeToken() const { return life_; }

  private:
    friend class InstancePools;
    // A new token: what watched this object reads it gone (a pooled copy given back).
    void Renew() { life_ = std::allocate_shared<char>(PooledAllocator<char>(), 0); }

    std::shared_ptr<char> life_;
};
