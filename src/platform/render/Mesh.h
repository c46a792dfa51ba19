#pragma once
// Meshes are plain geometry, shared by drawing and physics; they live in platform/geometry. This
// header stays so that code written against the renderer's include keeps building.
#include "platform/geometry/Mesh.h"
