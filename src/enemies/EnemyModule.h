#pragma once
// Start-up registration of the enemies' (spawning, enemy and variants, character animation, extra
// and explosive targets) component types. Called once by RegisterGameComponents; calling it again
// is harmless.
void RegisterEnemyComponents();
