#pragma once
// The device vibration the game asks for (the level settings' haptic pulse). The window loop plays
// each pulse as a short rumble on the game controllers that can rumble; where nothing can vibrate
// a pulse does nothing, and says nothing. The player's vibration switch turns pulses off.
class Haptics {
  public:
    // How a pulse feels: rumble strength 0..1 and length.
    static constexpr float kStrength = 0.6f;
    static constexpr int kMilliseconds = 90;

    // Asks for one pulse (nothing when the player switched vibration off).
    static void Pulse() {
        if (enabled) {
            ++pending;
        }
    }
    // The player's vibration switch; turning it off drops pulses not yet played.
    static void SetEnabled(bool on) {
        enabled = on;
        if (!on) {
            pending = 0;
        }
    }
    static bool Enabled() { return enabled; }
    // The pulses asked for since the last call, for the window loop to play.
    static int TakePulses() {
        const int count = pending;
        pending = 0;
        return count;
    }

  private:
    static inline bool enabled = true;
    static inline int pending = 0;
};
