#pragma once
// Start-up registration of the game flow's component types (bus, state, progress, launch loader,
// level settings, sound). Called once by RegisterGameComponents; calling it again is harmless.
void RegisterFlowComponents();
