#pragma once
// Start-up registration of the game's interface components (screens, HUD, tutorial, rewards, hit
// feedback). Called once by RegisterGameComponents; calling it again is harmless.
void RegisterGameUiComponents();
