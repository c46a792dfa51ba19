#pragma once
// A sound described in a few lines of JSON (assets/sounds/<name>.json) and synthesised when it is
// loaded, so the game ships no recorded audio. A recipe is a list of layers mixed together; each
// layer is one oscillator with a frequency sweep, an ADSR envelope, optional vibrato and filter,
// and may repeat. SoundSynthesizer turns a recipe into samples.
//
//   {"sampleRate": 22050, "gain": 0.8, "layers": [
//     {"wave": "sine", "note": "E6", "duration": 0.4,
//      "envelope": {"attack": 0.002, "decay": 0.4, "sustain": 0, "curve": 3}}]}
//
// Fields (all optional unless marked):
//   sampleRate 8000..48000 (22050) | length: seconds, else the end of the last layer | gain (1) |
//   seed: noise seed (1) | layers (required, 1..64)
// Layer: wave (required: sine, square, saw, triangle, noise) | start (0) | duration (required) |
//   frequency in Hz, or note ("A4", "C#5", "Eb3"); required except for noise, where it sets how
//   often the noise changes value | frequencyEnd / noteEnd: sweep target | sweep: exponential or
//   linear (exponential) | duty: square high fraction (0.5) | volume (1) |
//   envelope {attack, decay, sustain (1), release, curve (1: linear; more: faster falls)} |
//   vibrato {rate in Hz, depth in semitones} |
//   filter {type: lowpass, highpass or bandpass; cutoff in Hz; cutoffEnd; resonance (0.707)} |
//   repeat {count, interval in seconds}
// A sound lasts at most 30 s, and its layers together sound at most 120 s, repeats counted (each
// sounding is synthesised on its own, so this bounds the time a load takes).
#include <string>
#include <string_view>
#include <vector>

struct SoundRecipe {
    enum class Wave { SINE, SQUARE, SAW, TRIANGLE, NOISE };
    enum class Sweep { EXPONENTIAL, LINEAR };
    enum class FilterType { NONE, LOWPASS, HIGHPASS, BANDPASS };

    struct Envelope {
        float attack = 0.0f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.0f;
        float curve = 1.0f;
    };
    struct Filter {
        FilterType type = FilterType::NONE;
        float cutoff = 1000.0f;
        float cutoffEnd = 1000.0f;
        float resonance = 0.707f;
    };
    struct Layer {
        Wave wave = Wave::SINE;
        float start = 0.0f;
        float duration = 0.0f;
        float frequency = 0.0f;  // 0 for noise that changes every sample
        float frequencyEnd = 0.0f;
        Sweep sweep = Sweep::EXPONENTIAL;
        float duty = 0.5f;
        float volume = 1.0f;
        Envelope envelope;
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;
        Filter filter;
        int repeatCount = 1;
        float repeatInterval = 0.0f;
    };

    int sampleRate = 22050;
    float length = 0.0f;  // seconds; 0: up to the end of the last layer
    float gain = 1.0f;
    unsigned seed = 1;
    std::vector<Layer> layers;

    // Reads a recipe from JSON text through the content field reader. False with `error` =
    // "<origin>: field \"<path>\": <problem>" (for example "sounds/win.json: field
    // \"layers[2].envelope.attack\": expected a number from 0 to 30, found -1").
    static bool Parse(std::string_view text, const std::string& origin, SoundRecipe& out,
                      std::string& error);
    // Length in seconds of the synthesised sound.
    float Length() const;
    // The frequency in Hz of a note name such as "A4" (440), "C#5" or "Eb3"; 0 when malformed.
    static float NoteFrequency(std::string_view note);
};
