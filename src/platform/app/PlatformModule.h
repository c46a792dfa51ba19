#pragma once
// Start-up registration of the whole engine: every platform module's component types and asset
// loaders, and the demo scene's DemoPanel. The app calls it once before the first scene loads
// (the game's RegisterGameComponents in GameModules.h follows); calling it again is harmless.
void RegisterPlatformComponents();
