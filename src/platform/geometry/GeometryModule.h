#pragma once
// Registers the "mesh" asset loader (built-in primitives and assets/meshes/<name>.json). Called
// by the render and physics modules' registration; harmless to repeat.
void RegisterGeometryAssets();
