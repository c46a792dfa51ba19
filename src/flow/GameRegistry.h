#pragma once
// Start-up registration of the game's own component types, for scene files, reports and button
// handlers. The app calls it once after RegisterPlatformComponents; calling it again is harmless.
// Each subsystem adds its components here.
void RegisterGameComponents();
