#pragma once
// Registers the audio module with the engine: the AudioSource component and the "sound" asset
// loader (assets/sounds/<name>.json). The app calls it once at start-up.
void RegisterAudioComponents();
