#pragma once
// Internal to the GL backend (include from platform .cpp files only): what the renderer collects
// of a frame before it draws. An InstanceData is one instance as the shaders read it; a DrawItem
// is one renderer, particle system or outline rim waiting for its place in the drawing order.
#include <cstddef>
#include <cstdint>

#include "platform/render/RenderWorld.h"

struct GpuMesh;

// The flag of an item drawn in its own colour, without light or fog.
constexpr uint8_t kUnlitItem = 1;

// One instance as the shaders read it: model matrix, colour, and emission (outline: width).
// It is left unset when made, so that buffers of them are sized without being cleared first.
struct InstanceData {
    InstanceData() {}  // NOLINT(modernize-use-equals-default): = default would clear it
    float model[16];
    float color[4];
    float extra[4];
};
// A renderer's slot holds its instance in the same layout, so it goes out in one copy.
static_assert(offsetof(RenderWorld::DrawSlot, color) ==
                  offsetof(RenderWorld::DrawSlot, model) + offsetof(InstanceData, color) &&
              offsetof(RenderWorld::DrawSlot, emission) ==
                  offsetof(RenderWorld::DrawSlot, model) + offsetof(InstanceData, extra));

struct DrawItem {
    GpuMesh* mesh = nullptr;
    // A renderer's slot, whose instance is written out once the order is known; null for items
    // whose instances are collected already (particles, outline rims).
    const RenderWorld::DrawSlot* slot = nullptr;
    uint32_t instance = 0;  // the first of its instances in the collected ones
    uint32_t count = 1;     // a particle system's cubes go as one item
    // Who it is, the same from frame to frame while the lists stand: a renderer's slot in the
    // lists, particle systems numbered after the renderers.
    uint32_t id = 0;
    uint8_t flags = 0;
    float depth = 0.0f;  // along the camera's view, from the camera
};
