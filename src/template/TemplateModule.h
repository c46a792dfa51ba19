#pragma once
// Start-up registration of the template features' (upgrade shop, revive offer, route marker)
// component types. Called once by RegisterGameComponents; calling it again is harmless.
void RegisterTemplateComponents();
