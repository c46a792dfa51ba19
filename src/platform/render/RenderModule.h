#pragma once
// The render module's start-up registration: its component types (MeshRenderer, Camera, Light,
// ParticleSystem, Outline) and its asset loaders ("material", "mesh"). Scene files set a scene's
// fog and ambient light in their "render" section: the fields of RenderSettings
// (platform/render/RenderSettings.h), reached with RenderSettings::Of(scene).
void RegisterRenderComponents();
