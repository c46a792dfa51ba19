/*
 * Turns the JSON text of a sound recipe into a checked SoundRecipe, and works out its length and
 * the pitch of named notes. Parse first reads the JSON into plain structs with default values,
 * then checks them while building the result. The checks use the structs for the values and the
 * JSON itself for whether a key was given, which the structs cannot show. The first failed check
 * writes the error text and returns false, and the || chains carry that straight back to the
 * caller.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/Fields.h"
#include "platform/io/FieldJsonReader.h"
#include "platform/io/JsonText.h"

namespace {

// Bounds that keep a mistyped recipe from asking for minutes of audio or inaudible pitches.
constexpr float kMaxSeconds = 30.0f;
// The error texts below spell out 64 layers, 30 s and 120 s, so a changed bound needs its message
// changed too.
constexpr int kMaxLayers = 64;
constexpr int kMaxRepeats = 64;
// Every sounding of every layer is synthesised on its own, so the work grows with their sum, not
// with the length of the sound: 64 layers repeated 64 times at 30 s each would take minutes.
constexpr float kMaxLayerSeconds = 120.0f;

// The recipe as written in the file, read by the content field reader; Parse then checks ranges
// and turns names into the recipe's enumerations.
struct EnvelopeFile {
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.0f;
    float curve = 1.0f;
    void Fields(FieldVisitor& v) {
        v.Field("attack", attack);
        v.Field("decay", decay);
        v.Field("sustain", sustain);
        v.Field("release", release);
        v.Field("curve", curve);
    }
};
struct VibratoFile {
    float rate = 0.0f;
    float depth = 0.0f;
    void Fields(FieldVisitor& v) {
        v.Field("rate", rate);
        v.Field("depth", depth);
    }
};
struct FilterFile {
    // Kept as text so that an unknown name can be quoted in the error beside the accepted ones;
    // Choice turns it into the enumerator.
    std::string type;
    float cutoff = 1000.0f;
    float cutoffEnd = 1000.0f;
    float resonance = 0.707f;
    void Fields(FieldVisitor& v) {
        v.Field("type", type);
        v.Field("cutoff", cutoff);
        v.Field("cutoffEnd", cutoffEnd);
        v.Field("resonance", resonance);
    }
};
struct RepeatFile {
    int count = 1;
    float interval = 0.0f;
    void Fields(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("interval", interval);
    }
};
struct LayerFile {
    std::string wave;
    float start = 0.0f;
    float duration = 0.0f;
    float frequency = 0.0f;
    std::string note;
    float frequencyEnd = 0.0f;
    std::string noteEnd;
    std::string sweep = "exponential";
    float duty = 0.5f;
    float volume = 1.0f;
    EnvelopeFile envelope;
    VibratoFile vibrato;
    FilterFile filter;
    RepeatFile repeat;
    void Fields(FieldVisitor& v) {
        v.Field("wave", wave);
        v.Field("start", start);
        v.Field("duration", duration);
        v.Field("frequency", frequency);
        v.Field("note", note);
        v.Field("frequencyEnd", frequencyEnd);
        v.Field("noteEnd", noteEnd);
        v.Field("sweep", sweep);
        v.Field("duty", duty);
        v.Field("volume", volume);
        v.Field("envelope", envelope);
        v.Field("vibrato", vibrato);
        v.Field("filter", filter);
        v.Field("repeat", repeat);
    }
};
struct RecipeFile {
    int sampleRate = 22050;
    float length = 0.0f;
    float gain = 1.0f;
    int seed = 1;
    std::vector<LayerFile> layers;
    void Fields(FieldVisitor& v) {
        v.Field("sampleRate", sampleRate);
        v.Field("length", length);
        v.Field("gain", gain);
        v.Field("seed", seed);
        v.Field("layers", layers);
    }
};

// std::to_string writes six decimals; the trailing zeros go, then a bare point. 0.5 comes as
// "0.500000" and leaves as "0.5"; 30 comes as "30.000000", becomes "30." and ends as "30". The
// point stops the trimming, so the zero of 30 itself stays.
std::string FormatNumber(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Checks what the field reader cannot know: ranges, required fields and choices. Messages have
// the field reader's form, "<origin>: field \"layers[2].envelope.attack\": ...".
class Checker {
  public:
    Checker(const std::string& origin, std::string& error) : origin_(origin), error_(error) {}

    // The false result lets a check end in a plain return of Fail and stop the caller's || chain,
    // so the first problem found is the one reported.
    bool Fail(const std::string& field, const std::string& problem) {
        error_ = origin_ + ": field \"" + field + "\": " + problem;
        return false;
    }
    bool Range(const std::string& field, float value, float min, float max) {
        // Both ends are allowed. NaN compares false and so is refused.
        if (value >= min && value <= max) {
            return true;
        }
        return Fail(field, "expected a number from " + FormatNumber(min) + " to " +
                               FormatNumber(max) + ", found " + FormatNumber(value));
    }
    bool Range(const std::string& field, int value, int min, int max) {
        if (value >= min && value <= max) {
            return true;
        }
        return Fail(field, "expected a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max) + ", found " + std::to_string(value));
    }
    // A field the file must give, with what to write when it is missing.
    bool Required(const Json& object, const std::string& path, const char* key,
                  const std::string& what) {
        // Looks in the JSON, because the struct holds a default whether or not the key was there.
        return object.contains(key) || Fail(Join(path, key), "missing (" + what + ")");
    }
    // The position in `names` becomes the enumerator, so the list must follow the enumeration's
    // order from 0: "saw", at index 2, gives the value 2. `out` is set only on a match; otherwise
    // the error lists the accepted names.
    template <class E>
    bool Choice(const std::string& field, const std::string& name, E& out,
                std::initializer_list<const char*> names) {
        std::string all;
        int index = 0;
        for (const char* candidate : names) {
            if (name == candidate) {
                out = static_cast<E>(index);
                return true;
            }
            all += all.empty() ? candidate : std::string(", ") + candidate;
            ++index;
        }
        return Fail(field, "expected one of " + all + ", found " + JsonText::Quote(name));
    }
    // The frequency given as Hz under `hzKey` or as a note name under `noteKey`.
    bool Pitch(const Json& object, const std::string& path, const char* hzKey, float hz,
               const char* noteKey, const std::string& note, float nyquist, bool required,
               float& out) {
        const bool hasHz = object.contains(hzKey);
        const bool hasNote = object.contains(noteKey);
        if (hasHz && hasNote) {
            return Fail(Join(path, noteKey), std::string("give either \"") + hzKey + "\" or \"" +
                                                 noteKey + "\", not both");
        }
        if (hasNote) {
            const float noteHz = SoundRecipe::NoteFrequency(note);
            if (noteHz <= 0.0f) {
                return Fail(Join(path, noteKey),
                            "expected a note name such as \"A4\", \"C#5\" or \"Eb3\", found " +
                                JsonText::Quote(note));
            }
            // At 22050 samples a second the limit is 11025 Hz: "E9", about 10548 Hz, passes and
            // "F9", about 11175 Hz, does not.
            if (noteHz > nyquist) {
                return Fail(Join(path, noteKey), "the note is above half the sample rate (" +
                                                     FormatNumber(nyquist) + " Hz)");
            }
            out = noteHz;
            return true;
        }
        // A missing optional pitch returns true and leaves `out` untouched, so a caller that needs
        // a fallback must set it first.
        if (!hasHz) {
            return !required || Required(object, path, hzKey,
                                         std::string("a frequency in Hz, or \"") + noteKey +
                                             "\" with a note name");
        }
        out = hz;
        return Range(Join(path, hzKey), hz, 1.0f, nyquist);
    }

    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }

  private:
    const std::string& origin_;
    std::string& error_;
};

bool CheckLayer(Checker& check, const Json& json, const LayerFile& file, const std::string& path,
                float nyquist, SoundRecipe::Layer& layer) {
    const auto at = [&](const char* key) { return Checker::Join(path, key); };
    // The wave must be settled before the pitch is checked: by then layer.wave tells whether a
    // start pitch is required, which noise does not need. Testing for the key before the choice
    // gives a missing wave its own message.
    if (!check.Required(json, path, "wave", "one of sine, square, saw, triangle, noise") ||
        !check.Choice(at("wave"), file.wave, layer.wave,
                      {"sine", "square", "saw", "triangle", "noise"}) ||
        !check.Range(at("start"), file.start, 0.0f, kMaxSeconds) ||
        !check.Required(json, path, "duration", "the seconds the layer sounds") ||
        !check.Range(at("duration"), file.duration, 0.001f, kMaxSeconds) ||
        !check.Pitch(json, path, "frequency", file.frequency, "note", file.note, nyquist,
                     layer.wave != SoundRecipe::Wave::NOISE, layer.frequency)) {
        return false;
    }
    layer.start = file.start;
    layer.duration = file.duration;
    // A fallback for Pitch, which leaves its output alone when no end is given: the layer then
    // starts and ends on one pitch.
    layer.frequencyEnd = layer.frequency;
    if (!check.Pitch(json, path, "frequencyEnd", file.frequencyEnd, "noteEnd", file.noteEnd,
                     nyquist, false, layer.frequencyEnd) ||
        !check.Choice(at("sweep"), file.sweep, layer.sweep, {"exponential", "linear"}) ||
        !check.Range(at("duty"), file.duty, 0.01f, 0.99f) ||
        !check.Range(at("volume"), file.volume, 0.0f, 4.0f)) {
        return false;
    }
    layer.duty = file.duty;
    layer.volume = file.volume;
    // Only noise can arrive here without a start pitch, as the other waves were refused above.
    if ((json.contains("frequencyEnd") || json.contains("noteEnd")) && layer.frequency <= 0.0f) {
        return check.Fail(at(json.contains("noteEnd") ? "noteEnd" : "frequencyEnd"),
                          "a sweep needs a start frequency or note");
    }
    const std::string envelope = at("envelope");
    const EnvelopeFile& e = file.envelope;
    if (!check.Range(envelope + ".attack", e.attack, 0.0f, kMaxSeconds) ||
        !check.Range(envelope + ".decay", e.decay, 0.0f, kMaxSeconds) ||
        !check.Range(envelope + ".sustain", e.sustain, 0.0f, 1.0f) ||
        !check.Range(envelope + ".release", e.release, 0.0f, kMaxSeconds) ||
        !check.Range(envelope + ".curve", e.curve, 0.1f, 10.0f)) {
        return false;
    }
    layer.envelope = {e.attack, e.decay, e.sustain, e.release, e.curve};
    // The required inner keys are asked for only when the block exists; without it the layer keeps
    // its own defaults. Filter and repeat work the same way.
    if (const auto vibrato = json.find("vibrato"); vibrato != json.end()) {
        const std::string where = at("vibrato");
        if (!check.Required(*vibrato, where, "rate", "vibrations a second") ||
            !check.Range(where + ".rate", file.vibrato.rate, 0.0f, 100.0f) ||
            !check.Required(*vibrato, where, "depth", "semitones") ||
            !check.Range(where + ".depth", file.vibrato.depth, 0.0f, 24.0f)) {
            return false;
        }
        layer.vibratoRate = file.vibrato.rate;
        layer.vibratoDepth = file.vibrato.depth;
    }
    if (const auto filter = json.find("filter"); filter != json.end()) {
        const std::string where = at("filter");
        const FilterFile& f = file.filter;
        SoundRecipe::FilterType type = SoundRecipe::FilterType::LOWPASS;
        if (!check.Required(*filter, where, "type", "one of lowpass, highpass, bandpass") ||
            !check.Choice(where + ".type", f.type, type, {"lowpass", "highpass", "bandpass"}) ||
            !check.Required(*filter, where, "cutoff", "a frequency in Hz") ||
            !check.Range(where + ".cutoff", f.cutoff, 10.0f, nyquist)) {
            return false;
        }
        // Without its own end the cutoff stays put: a cutoff of 300 alone must not drift to the
        // struct's default of 1000.
        const float cutoffEnd = filter->contains("cutoffEnd") ? f.cutoffEnd : f.cutoff;
        if (!check.Range(where + ".cutoffEnd", cutoffEnd, 10.0f, nyquist) ||
            !check.Range(where + ".resonance", f.resonance, 0.1f, 20.0f)) {
            return false;
        }
        // Choice counted from 0 over the three filter names, but the stored value is one higher,
        // so "highpass", index 1, becomes 2.
        layer.filter = {static_cast<SoundRecipe::FilterType>(static_cast<int>(type) + 1), f.cutoff,
                        cutoffEnd, f.resonance};
    }
    if (const auto repeat = json.find("repeat"); repeat != json.end()) {
        const std::string where = at("repeat");
        if (!check.Range(where + ".count", file.repeat.count, 1, kMaxRepeats) ||
            !check.Required(*repeat, where, "interval", "seconds between starts") ||
            !check.Range(where + ".interval", file.repeat.interval, 0.0f, kMaxSeconds)) {
            return false;
        }
        layer.repeatCount = file.repeat.count;
        layer.repeatInterval = file.repeat.interval;
    }
    return true;
}

}  // namespace

bool SoundRecipe::Parse(std::string_view text, const std::string& origin, SoundRecipe& out,
                        std::string& error) {
    Json json;
    if (!JsonText::Parse(text, origin, json, error)) {
        return false;
    }
    Checker check(origin, error);
    if (!json.is_object()) {
        error = origin + ": a recipe is an object {\"layers\": [...]}, found " +
                JsonText::Describe(json);
        return false;
    }
    // Counted before reading: the reader makes one layer per element, and a hostile list is long.
    if (const auto layers = json.find("layers");
        layers != json.end() && layers->is_array() && layers->size() > kMaxLayers) {
        return check.Fail("layers", "expected a list of 1 to 64 layers, found " +
                                        std::to_string(layers->size()) + " layers");
    }
    RecipeFile file;
    std::string problem;
    if (!FieldJsonReader::Apply([&](FieldVisitor& v) { file.Fields(v); }, json, {}, nullptr,
                                problem)) {
        error = origin + ": " + problem;
        return false;
    }
    SoundRecipe recipe;
    // `length` is checked only when given, since its default of 0 lies below the allowed minimum.
    // The layers key is required here, before json["layers"] is looked up below.
    if (!check.Range("sampleRate", file.sampleRate, 8000, 48000) ||
        (json.contains("length") && !check.Range("length", file.length, 0.001f, kMaxSeconds)) ||
        !check.Range("gain", file.gain, 0.0f, 4.0f) ||
        !check.Range("seed", file.seed, 0, 1 << 30) ||
        !check.Required(json, "", "layers", "a list of 1 to 64 layers")) {
        return false;
    }
    recipe.sampleRate = file.sampleRate;
    recipe.length = file.length;
    recipe.gain = file.gain;
    recipe.seed = static_cast<unsigned>(file.seed);
    if (file.layers.empty() || file.layers.size() > static_cast<size_t>(kMaxLayers)) {
        return check.Fail("layers", "expected a list of 1 to 64 layers, found " +
                                        std::to_string(file.layers.size()) + " layers");
    }
    // Half the sample rate is the highest frequency the samples can carry; it caps the pitches and
    // the filter cutoffs. A rate of 8000 allows up to 4000 Hz.
    const float nyquist = recipe.sampleRate * 0.5f;
    const Json& layers = json["layers"];
    float layerSeconds = 0.0f;
    // The struct and the JSON element at the same index describe the same layer, and the index
    // goes into the error path, as in "layers[2].duty".
    for (size_t i = 0; i < file.layers.size(); ++i) {
        Layer layer;
        if (!CheckLayer(check, layers[i], file.layers[i], "layers[" + std::to_string(i) + "]",
                        nyquist, layer)) {
            return false;
        }
        // Overlap does not lower this sum: a 3 s layer started 50 times, 0.1 s apart, lasts 7.9 s
        // but counts as 150 s, and is refused.
        layerSeconds += layer.duration * static_cast<float>(layer.repeatCount);
        recipe.layers.push_back(layer);
    }
    if (recipe.Length() > kMaxSeconds) {
        return check.Fail(
            recipe.length > 0.0f ? "length" : "layers",
            "the sound would last " + FormatNumber(recipe.Length()) + " s; at most 30 s");
    }
    if (layerSeconds > kMaxLayerSeconds) {
        return check.Fail("layers", "the layers sound for " + FormatNumber(layerSeconds) +
                                        " s together, repeats counted; at most 120 s (shorten "
                                        "or merge layers)");
    }
    // Reached only after the checks have passed, so on failure the caller's recipe is unchanged.
    out = std::move(recipe);
    return true;
}

// An explicit length wins. Otherwise the sound lasts until the layer that ends last: a start of
// 0.5, three soundings 0.25 apart and a duration of 0.2 give 0.5 + 2 * 0.25 + 0.2 = 1.2 s. With no
// layers the result is 0.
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

// Accepts a capital A to G, an optional # or b, and one octave digit; anything else gives 0, which
// Pitch reports as a bad name.
float SoundRecipe::NoteFrequency(std::string_view note) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        return 0.0f;
    }
    // The semitone may leave the range 0 to 11 and still be right: "Cb4" gives -1 and MIDI 59, the
    // same as "B3"; "B#4" gives 12 and MIDI 72, the same as "C5".
    int semitone = kSemitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The size test must come first: "A#" leaves i at 2, its size, so reading note[i] would run
    // past the end. It also refuses two-digit octaves such as "C10".
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') {
        return 0.0f;
    }
    const int octave = note[i] - '0';
    // MIDI numbering: A4 = 69 = 440 Hz, C4 = 60.
    const int midi = 12 * (octave + 1) + semitone;
    // Twelve semitones double the frequency: "A5" is 81, 12 above 69, and gives 880 Hz; "C4" is 60
    // and gives about 261.6 Hz.
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}
