#pragma once
// Start-up registration of the player's (input, state machine, flip, throw, contacts, respawn,
// camera) component types. Called once by RegisterGameComponents; calling it again is harmless.
void RegisterPlayerComponents();
