#pragma once
// The process's one sound output (OpenAL Soft). The app opens it at start-up; sources open it on
// first use otherwise. Without an output device the game runs silent, saying so in one log line.
// Headless runs and tests select OpenAL Soft's null output with ALSOFT_DRIVERS=null.
#include <cstdint>
#include <string>
#include <vector>

class AudioDevice {
  public:
    // Opens the output named `deviceName` (empty: the system's default), closing any open one
    // first. True when sound can play; false, with one error log line, when no output opens.
    static bool Open(const std::string& deviceName = {});
    // Opens OpenAL Soft's loopback output at `sampleRate` in place of a device: nothing is heard,
    // and sound moves on only as Mix asks (tests step the mixer themselves instead of waiting on
    // the clock). False, with one error log line, where the library has no loopback.
    static bool OpenLoopback(int sampleRate);
    // Mixes the next `frames` sample frames of the loopback output (and drops them); nothing on
    // any other output.
    static void Mix(int frames);
    // Sets OpenAL Soft's environment (its log level) for the outputs to come. Open does it too,
    // but the environment must not change beside other threads (the start-up opens the output on
    // a helper thread while the window opens): call this first there.
    static void PrepareEnvironment();
    // Stops every sound and closes the output. Sources and clips set themselves up again on the
    // next Open.
    static void Close();
    // True while an output is open.
    static bool IsOpen();
    // Opens the default output the first time sound is wanted. After a failed attempt it stays
    // silent without trying (or logging) again, until Open is called.
    static bool Ensure();
    // Keeps the output closed, Ensure silent without trying, until Allow. A browser lets sound
    // start only after the player's first gesture, and warns of an output opened before it.
    static void HoldUntilAllowed();
    // Ends a hold: opens the default output (the page calls it from the first gesture). Does
    // nothing when there is no hold.
    static void Allow();
    // Changes whenever an output opens, so that sound handles made for an earlier one are known
    // to be stale and are never passed to OpenAL.
    static uint32_t Generation();
    // The open output's name, or empty.
    static const std::string& DeviceName();
    // Silences the whole output while the game is in the background (OpenAL Soft's device pause),
    // so music does not play on behind other windows; sources keep their places for the return.
    // Harmless without an output or where the output cannot pause. Opening an output resumes.
    static void SetPaused(bool paused);
    // True between SetPaused(true) and SetPaused(false) (or the next Open).
    static bool IsPaused();

    // Makes a source on the open output, sounding at the listener (game sounds are not placed in
    // the world); 0 when no output is open or it makes no more sources. Audio module only.
    static unsigned MakeSource();
    // Has the output make, ahead, the records it keeps for playing voices, enough for as many
    // as `idleSources` to sound at once: OpenAL Soft makes one the first time that many voices
    // play or change together, and keeps it for the plays after. Each of the sources (not
    // sounding, a buffer attached) plays silent for an instant and is stopped, left as it was
    // but for its gain, which the next play sets. Audio module only.
    static void ReadyPlayRecords(const std::vector<unsigned>& idleSources);
};
