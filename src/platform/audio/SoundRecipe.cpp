#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Bounds that keep a mistyped recipe from asking for minutes of audio or inaudible pitches.
constexpr float kMaxSeconds = 30.0f;
constexpr int kMaxLayers = 64;
constexpr int kMaxRepeats = 64;

std::string Describe(const Json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean() || value.is_null()) {
        return value.dump();
    }
    return value.is_array() ? "a list" : "an object";
}

std::string FormatNumber(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Reads fields out of one JSON object, naming the file and the field path in every message.
class Reader {
  public:
    Reader(const std::string& origin, std::string& error) : origin_(origin), error_(error) {}

    bool Fail(const std::string& path, const std::string& problem) {
        error_ = origin_ + ": " + path + ": " + problem;
        return false;
    }

    bool Object(const Json& value, const std::string& path,
                std::initializer_list<const char*> known) {
        if (!value.is_object()) {
            return Fail(path, "expected an object, found " + Describe(value));
        }
        for (const auto& [key, ignored] : value.items()) {
            if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) ==
                known.end()) {
                std::string names;
                for (const char* k : known) {
                    names += names.empty() ? k : std::string(", ") + k;
                }
                return Fail(path, "unknown field \"" + key + "\" (known: " + names + ")");
            }
        }
        return true;
    }

    // A number in [min, max]; left as it is when absent unless `required`.
    bool Number(const Json& object, const char* key, const std::string& path, float& out, float min,
                float max, bool required = false) {
        const std::string field = Join(path, key);
        if (!object.contains(key)) {
            return required ? Fail(field, "missing (a number from " + FormatNumber(min) + " to " +
                                              FormatNumber(max) + ")")
                            : true;
        }
        const Json& value = object[key];
        if (!value.is_number()) {
            return Fail(field, "expected a number, found " + Describe(value));
        }
        const double number = value.get<double>();
        if (!(number >= min && number <= max)) {
            return Fail(field, "expected a number from " + FormatNumber(min) + " to " +
                                   FormatNumber(max) + ", found " + value.dump());
        }
        out = static_cast<float>(number);
        return true;
    }

    bool Integer(const Json& object, const char* key, const std::string& path, int& out, int min,
                 int max) {
        const std::string field = Join(path, key);
        if (!object.contains(key)) {
            return true;
        }
        const Json& value = object[key];
        if (!value.is_number_integer() || value.get<long long>() < min ||
            value.get<long long>() > max) {
            return Fail(field, "expected a whole number from " + std::to_string(min) + " to " +
                                   std::to_string(max) + ", found " + Describe(value));
        }
        out = static_cast<int>(value.get<long long>());
        return true;
    }

    // One of `names` (its index in `out`).
    template <class E>
    bool Choice(const Json& object, const char* key, const std::string& path, E& out,
                std::initializer_list<const char*> names, bool required = false) {
        const std::string field = Join(path, key);
        std::string all;
        for (const char* name : names) {
            all += all.empty() ? name : std::string(", ") + name;
        }
        if (!object.contains(key)) {
            return required ? Fail(field, "missing (one of " + all + ")") : true;
        }
        const Json& value = object[key];
        int index = 0;
        for (const char* name : names) {
            if (value.is_string() && value.get<std::string>() == name) {
                out = static_cast<E>(index);
                return true;
            }
            ++index;
        }
        return Fail(field, "expected one of " + all + ", found " + Describe(value));
    }

    // A frequency given as Hz under `hzKey` or as a note name under `noteKey`.
    bool Pitch(const Json& object, const char* hzKey, const char* noteKey, const std::string& path,
               float& out, float nyquist, bool required) {
        if (object.contains(hzKey) && object.contains(noteKey)) {
            return Fail(Join(path, noteKey), std::string("give either \"") + hzKey + "\" or \"" +
                                                 noteKey + "\", not both");
        }
        if (object.contains(noteKey)) {
            const Json& value = object[noteKey];
            const float hz =
                value.is_string() ? SoundRecipe::NoteFrequency(value.get<std::string>()) : 0.0f;
            if (hz <= 0.0f) {
                return Fail(Join(path, noteKey),
                            "expected a note name such as \"A4\", \"C#5\" or \"Eb3\", found " +
                                Describe(value));
            }
            if (hz > nyquist) {
                return Fail(Join(path, noteKey), "the note is above half the sample rate (" +
                                                     FormatNumber(nyquist) + " Hz)");
            }
            out = hz;
            return true;
        }
        if (!object.contains(hzKey) && required) {
            return Fail(Join(path, hzKey), std::string("missing (a frequency in Hz, or \"") +
                                               noteKey + "\" with a note name)");
        }
        return Number(object, hzKey, path, out, 1.0f, nyquist);
    }

    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }

  private:
    const std::string& origin_;
    std::string& error_;
};

bool ParseLayer(Reader& reader, const Json& json, const std::string& path, float nyquist,
                SoundRecipe::Layer& layer) {
    if (!reader.Object(json, path,
                       {"wave", "start", "duration", "frequency", "note", "frequencyEnd", "noteEnd",
                        "sweep", "duty", "volume", "envelope", "vibrato", "filter", "repeat"}) ||
        !reader.Choice(json, "wave", path, layer.wave,
                       {"sine", "square", "saw", "triangle", "noise"}, true) ||
        !reader.Number(json, "start", path, layer.start, 0.0f, kMaxSeconds) ||
        !reader.Number(json, "duration", path, layer.duration, 0.001f, kMaxSeconds, true) ||
        !reader.Pitch(json, "frequency", "note", path, layer.frequency, nyquist,
                      layer.wave != SoundRecipe::Wave::NOISE)) {
        return false;
    }
    layer.frequencyEnd = layer.frequency;
    if (!reader.Pitch(json, "frequencyEnd", "noteEnd", path, layer.frequencyEnd, nyquist, false) ||
        !reader.Choice(json, "sweep", path, layer.sweep, {"exponential", "linear"}) ||
        !reader.Number(json, "duty", path, layer.duty, 0.01f, 0.99f) ||
        !reader.Number(json, "volume", path, layer.volume, 0.0f, 4.0f)) {
        return false;
    }
    if ((json.contains("frequencyEnd") || json.contains("noteEnd")) && layer.frequency <= 0.0f) {
        return reader.Fail(
            Reader::Join(path, json.contains("noteEnd") ? "noteEnd" : "frequencyEnd"),
            "a sweep needs a start frequency or note");
    }
    if (json.contains("envelope")) {
        const std::string at = path + ".envelope";
        const Json& e = json["envelope"];
        SoundRecipe::Envelope& envelope = layer.envelope;
        if (!reader.Object(e, at, {"attack", "decay", "sustain", "release", "curve"}) ||
            !reader.Number(e, "attack", at, envelope.attack, 0.0f, kMaxSeconds) ||
            !reader.Number(e, "decay", at, envelope.decay, 0.0f, kMaxSeconds) ||
            !reader.Number(e, "sustain", at, envelope.sustain, 0.0f, 1.0f) ||
            !reader.Number(e, "release", at, envelope.release, 0.0f, kMaxSeconds) ||
            !reader.Number(e, "curve", at, envelope.curve, 0.1f, 10.0f)) {
            return false;
        }
    }
    if (json.contains("vibrato")) {
        const std::string at = path + ".vibrato";
        const Json& v = json["vibrato"];
        if (!reader.Object(v, at, {"rate", "depth"}) ||
            !reader.Number(v, "rate", at, layer.vibratoRate, 0.0f, 100.0f, true) ||
            !reader.Number(v, "depth", at, layer.vibratoDepth, 0.0f, 24.0f, true)) {
            return false;
        }
    }
    if (json.contains("filter")) {
        const std::string at = path + ".filter";
        const Json& f = json["filter"];
        SoundRecipe::Filter& filter = layer.filter;
        SoundRecipe::FilterType type = SoundRecipe::FilterType::LOWPASS;
        if (!reader.Object(f, at, {"type", "cutoff", "cutoffEnd", "resonance"}) ||
            !reader.Choice(f, "type", at, type, {"lowpass", "highpass", "bandpass"}, true) ||
            !reader.Number(f, "cutoff", at, filter.cutoff, 10.0f, nyquist, true)) {
            return false;
        }
        filter.type = static_cast<SoundRecipe::FilterType>(static_cast<int>(type) + 1);
        filter.cutoffEnd = filter.cutoff;
        if (!reader.Number(f, "cutoffEnd", at, filter.cutoffEnd, 10.0f, nyquist) ||
            !reader.Number(f, "resonance", at, filter.resonance, 0.1f, 20.0f)) {
            return false;
        }
    }
    if (json.contains("repeat")) {
        const std::string at = path + ".repeat";
        const Json& r = json["repeat"];
        if (!reader.Object(r, at, {"count", "interval"}) ||
            !reader.Integer(r, "count", at, layer.repeatCount, 1, kMaxRepeats) ||
            !reader.Number(r, "interval", at, layer.repeatInterval, 0.0f, kMaxSeconds, true)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SoundRecipe::Parse(std::string_view text, const std::string& origin, SoundRecipe& out,
                        std::string& error) {
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string what = e.what();
        if (const size_t cut = what.find("] "); cut != std::string::npos) {
            what = what.substr(cut + 2);
        }
        error = origin + ": malformed JSON: " + what;
        return false;
    }
    Reader reader(origin, error);
    SoundRecipe recipe;
    if (!reader.Object(json, "recipe", {"sampleRate", "length", "gain", "seed", "layers"}) ||
        !reader.Integer(json, "sampleRate", "", recipe.sampleRate, 8000, 48000) ||
        !reader.Number(json, "length", "", recipe.length, 0.001f, kMaxSeconds) ||
        !reader.Number(json, "gain", "", recipe.gain, 0.0f, 4.0f)) {
        return false;
    }
    int seed = 1;
    if (!reader.Integer(json, "seed", "", seed, 0, 1 << 30)) {
        return false;
    }
    recipe.seed = static_cast<unsigned>(seed);
    if (!json.contains("layers")) {
        return reader.Fail("layers", "missing (a list of 1 to 64 layers)");
    }
    const Json& layers = json["layers"];
    if (!layers.is_array() || layers.empty() || layers.size() > kMaxLayers) {
        return reader.Fail(
            "layers",
            "expected a list of 1 to 64 layers, found " +
                (layers.is_array() ? std::to_string(layers.size()) + " layers" : Describe(layers)));
    }
    const float nyquist = recipe.sampleRate * 0.5f;
    for (size_t i = 0; i < layers.size(); ++i) {
        Layer layer;
        if (!ParseLayer(reader, layers[i], "layers[" + std::to_string(i) + "]", nyquist, layer)) {
            return false;
        }
        recipe.layers.push_back(layer);
    }
    if (recipe.Length() > kMaxSeconds) {
        return reader.Fail(
            recipe.length > 0.0f ? "length" : "layers",
            "the sound would last " + FormatNumber(recipe.Length()) + " s; at most 30 s");
    }
    out = std::move(recipe);
    return true;
}

float SoundRecipe::Length() const {
    if (length > 0.0f) {
        return length;
    }
    float end = 0.0f;
    for (const Layer& layer : layers) {
        end = std::max(
            end, layer.start + layer.repeatInterval * (layer.repeatCount - 1) + layer.duration);
    }
    return end;
}

float SoundRecipe::NoteFrequency(std::string_view note) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        return 0.0f;
    }
    int semitone = kSemitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') {
        return 0.0f;
    }
    const int octave = note[i] - '0';
    // MIDI numbering: A4 = 69 = 440 Hz, C4 = 60.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}
