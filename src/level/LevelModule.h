#pragma once
// Start-up registration of level construction's (level data and lives, staircases, gradients, goal
// column) component types. Called once by RegisterGameComponents; calling it again is harmless.
void RegisterLevelComponents();
