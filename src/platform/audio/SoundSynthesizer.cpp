#include "platform/audio/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The first and last 1.5 ms of every layer fade in and out, so that its edges do not click.
constexpr double kEdgeFadeSeconds = 0.0015;
// Sweeping filters recompute their coefficients, and envelopes their level, this often
// (samples); in between the envelope runs straight. Finer is inaudible.
constexpr int kFilterUpdateSamples = 16;
constexpr int kSineTableSize = 4096;

// One turn of a sine, looked up and interpolated: per sample this is a few multiplies, where a
// library sine was most of a sound's cost. The error (under 1e-6) is far below one step of
// 16-bit output.
class SineTable {
  public:
    SineTable() {
        for (int i = 0; i <= kSineTableSize; ++i) {
            values_[i] = std::sin(kTwoPi * i / kSineTableSize);
        }
    }
    // sin(2 pi turns) for turns in [0, 1).
    double Of(double turns) const {
        const double at = turns * kSineTableSize;
        const int i = std::clamp(static_cast<int>(at), 0, kSineTableSize - 1);
        const double f = at - i;
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

  private:
    double values_[kSineTableSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// 2^y from a whole power (exact) and a polynomial for the fraction (relative error under 1e-7).
double Exp2(double y) {
    const double whole = std::floor(y);
    const double f = (y - whole) * std::numbers::ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 9; ++k) {
        term *= f / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(whole));
}

// xorshift32: small, fast and the same everywhere.
class Noise {
  public:
    explicit Noise(unsigned seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// Softens the jump of a square or saw wave at a phase wrap, so that high notes do not alias into
// a harsh buzz (polynomial band-limited step).
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Biquad filter after the well-known audio EQ cookbook formulas.
class Biquad {
  public:
    void Set(SoundRecipe::FilterType type, double cutoff, double resonance, double sampleRate) {
        const double w = kTwoPi * std::min(cutoff, sampleRate * 0.49) / sampleRate;
        const double alpha = std::sin(w) / (2.0 * resonance);
        const double c = std::cos(w);
        double b0 = 0.0;
        double b1 = 0.0;
        double b2 = 0.0;
        switch (type) {
            case SoundRecipe::FilterType::LOWPASS:
                b0 = (1.0 - c) / 2.0;
                b1 = 1.0 - c;
                b2 = b0;
                break;
            case SoundRecipe::FilterType::HIGHPASS:
                b0 = (1.0 + c) / 2.0;
                b1 = -(1.0 + c);
                b2 = b0;
                break;
            case SoundRecipe::FilterType::BANDPASS:
                b0 = alpha;
                b1 = 0.0;
                b2 = -alpha;
                break;
            case SoundRecipe::FilterType::NONE:
                b0_ = 1.0;
                b1_ = b2_ = a1_ = a2_ = 0.0;
                return;
        }
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Envelope level at `t` seconds into a layer of `duration` seconds: attack, decay to the sustain
// level, hold, and release over the last `release` seconds (from whatever level was reached).
double EnvelopeAt(const SoundRecipe::Envelope& e, double t, double duration) {
    auto ads = [&](double time) {
        if (time < e.attack) {
            return time / e.attack;
        }
        const double intoDecay = time - e.attack;
        if (intoDecay < e.decay) {
            const double fall = std::pow(1.0 - intoDecay / e.decay, e.curve);
            return e.sustain + (1.0 - e.sustain) * fall;
        }
        return static_cast<double>(e.sustain);
    };
    const double releaseStart = std::max(0.0, duration - e.release);
    if (t < releaseStart || e.release <= 0.0f) {
        return ads(t);
    }
    const double x = std::min(1.0, (t - releaseStart) / e.release);
    return ads(releaseStart) * std::pow(1.0 - x, e.curve);
}

// A sweep from `from` to `to` over `count` samples, one sample at a time: an exponential sweep
// is a fixed ratio per sample, so no power is taken per sample.
class Glide {
  public:
    Glide(double from, double to, size_t count, SoundRecipe::Sweep sweep)
        : value_(from), from_(from), to_(to), count_(count) {
        exponential_ = sweep == SoundRecipe::Sweep::EXPONENTIAL && from > 0.0 && to > 0.0;
        if (exponential_ && count > 1) {
            ratio_ = std::pow(to / from, 1.0 / static_cast<double>(count - 1));
        }
    }
    // The value at sample `i`, called with i = 0, 1, 2, ... in turn.
    double At(size_t i) {
        if (!exponential_) {
            return count_ > 1 ? from_ + (to_ - from_) * static_cast<double>(i) / (count_ - 1)
                              : from_;
        }
        const double now = value_;
        value_ *= ratio_;
        return now;
    }

  private:
    double value_;
    double from_;
    double to_;
    size_t count_;
    bool exponential_ = false;
    double ratio_ = 1.0;
};

double Lerp(double from, double to, double x, SoundRecipe::Sweep sweep) {
    if (sweep == SoundRecipe::Sweep::EXPONENTIAL && from > 0.0 && to > 0.0) {
        return from * std::pow(to / from, x);
    }
    return from + (to - from) * x;
}

// Adds one sounding of `layer`, starting at sample `first`, into `mix`.
void AddLayer(const SoundRecipe::Layer& layer, size_t first, double sampleRate, Noise& noise,
              std::vector<double>& mix) {
    const size_t count = static_cast<size_t>(std::llround(layer.duration * sampleRate));
    const bool filtered = layer.filter.type != SoundRecipe::FilterType::NONE;
    Biquad filter;
    double phase = 0.0;
    double vibratoPhase = 0.0;
    float held = noise.Next();
    const double fade = std::min(kEdgeFadeSeconds, layer.duration * 0.25);
    const SineTable& sine = Sine();
    Glide pitch(layer.frequency, layer.frequencyEnd, count, layer.sweep);
    const double vibratoStep = layer.vibratoRate / sampleRate;
    double envelopeFrom = 0.0;
    double envelopeStep = 0.0;
    bool exactEnvelope = false;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = i / sampleRate;
        const double x = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        double frequency = pitch.At(i);
        if (layer.vibratoDepth > 0.0f) {
            frequency *= Exp2(layer.vibratoDepth / 12.0 * sine.Of(vibratoPhase));
            vibratoPhase += vibratoStep;
            vibratoPhase -= std::floor(vibratoPhase);
        }
        const double step = std::min(frequency / sampleRate, 0.5);
        double value = 0.0;
        switch (layer.wave) {
            case SoundRecipe::Wave::SINE:
                value = sine.Of(phase);
                break;
            case SoundRecipe::Wave::SQUARE: {
                double fall = phase + 1.0 - layer.duty;  // the phase since the falling edge
                fall -= fall >= 1.0 ? 1.0 : 0.0;
                value = (phase < layer.duty ? 1.0 : -1.0) + PolyBlep(phase, step) -
                        PolyBlep(fall, step);
            } break;
            case SoundRecipe::Wave::SAW:
                value = 2.0 * phase - 1.0 - PolyBlep(phase, step);
                break;
            case SoundRecipe::Wave::TRIANGLE:
                value = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case SoundRecipe::Wave::NOISE:
                value = layer.frequency > 0.0f ? held : noise.Next();
                break;
        }
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
            held = noise.Next();
        }
        if (filtered) {
            if (i % kFilterUpdateSamples == 0) {
                const double cutoff = Lerp(layer.filter.cutoff, layer.filter.cutoffEnd, x,
                                           SoundRecipe::Sweep::EXPONENTIAL);
                filter.Set(layer.filter.type, cutoff, layer.filter.resonance, sampleRate);
            }
            value = filter.Process(value);
        }
        // The envelope runs straight between block ends, except across a block where it turns
        // a corner (the peak, the sustain, the release), which gets its exact level per sample.
        const size_t intoBlock = i % kFilterUpdateSamples;
        if (intoBlock == 0) {
            const double blockEnd = std::min((i + kFilterUpdateSamples) / sampleRate,
                                             static_cast<double>(layer.duration));
            const SoundRecipe::Envelope& e = layer.envelope;
            const double corners[] = {e.attack, e.attack + e.decay, layer.duration - e.release};
            exactEnvelope = std::any_of(std::begin(corners), std::end(corners),
                                        [&](double c) { return c > t && c < blockEnd; });
            envelopeFrom = EnvelopeAt(layer.envelope, t, layer.duration);
            envelopeStep = (EnvelopeAt(layer.envelope, blockEnd, layer.duration) - envelopeFrom) /
                           kFilterUpdateSamples;
        }
        const double envelope = exactEnvelope
                                    ? EnvelopeAt(layer.envelope, t, layer.duration)
                                    : envelopeFrom + envelopeStep * static_cast<double>(intoBlock);
        const double edge = std::min({1.0, t / fade, (layer.duration - t) / fade});
        mix[first + i] += value * layer.volume * edge * envelope;
    }
}

}  // namespace

size_t SoundSynthesizer::SampleCount(const SoundRecipe& recipe) {
    return static_cast<size_t>(std::llround(recipe.Length() * recipe.sampleRate));
}

std::vector<int16_t> SoundSynthesizer::Render(const SoundRecipe& recipe) {
    const double sampleRate = recipe.sampleRate;
    std::vector<double> mix(SampleCount(recipe), 0.0);
    Noise noise(recipe.seed);
    for (const SoundRecipe::Layer& layer : recipe.layers) {
        for (int r = 0; r < layer.repeatCount; ++r) {
            const double start = layer.start + r * layer.repeatInterval;
            AddLayer(layer, static_cast<size_t>(std::llround(start * sampleRate)), sampleRate,
                     noise, mix);
        }
    }
    double peak = 0.0;
    for (double& sample : mix) {
        sample *= recipe.gain;
        peak = std::max(peak, std::fabs(sample));
    }
    const double scale = peak > 1.0 ? 1.0 / peak : 1.0;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    }
    return samples;
}
