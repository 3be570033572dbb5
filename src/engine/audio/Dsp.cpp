/*
 * Turns seeds, times and sample buffers into the parts of a synthesised sound. Noise, LFO, sweep
 * and envelope functions yield single values; filters and effects rewrite a whole buffer in place,
 * starting from fresh state on each call. ApplyEffect picks the effect by type, and ApplyFilter
 * uses SweepValue to move its cutoff. Buffers never grow here, so the caller needs EffectsTail to
 * size one before running the effects.
 */
#include "engine/audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double TAU = 2 * std::numbers::pi;
// Coefficients of a swept filter are refreshed this often (samples): smooth, and cheap.
constexpr std::size_t SWEEP_STEP = 32;

// Rounds down rather than toward zero, so negative input also lands in 0..1: -0.25 gives 0.75.
double Frac(double x) {
    return x - std::floor(x);
}

// Biquad in transposed direct form II, coefficients after the well-known audio EQ cookbook.
class Biquad {
public:
    // The clamp keeps the cutoff below half the sample rate, where the formulas hold. Only
    // coefficients change; z1_ and z2_ survive, so a sweep can call this mid-buffer without
    // restarting the filter. q must not be zero.
    void Set(FilterType type, double cutoff, double q) {
        double w0 = TAU * std::clamp(cutoff, 10.0, SR * 0.45) / SR;
        double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case FilterType::LowPass:
                b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
                break;
            case FilterType::BandPass:
                b0_ = alpha, b1_ = 0, b2_ = -alpha;
                break;
            case FilterType::Notch:
                b0_ = 1, b1_ = -2 * c, b2_ = 1;
                break;
        }
        // Everything is divided by a0 here so that Process can leave it out.
        a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
    }
    float Process(float x) {
        double y = b0_ * x + z1_;
        // z1_ needs the previous z2_, so it must be updated first.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

void Echo(const Effect& e, float* d, std::size_t n) {
    // At least one sample of delay, since wet[i] must read an entry that is already finished.
    std::size_t delay = std::max<std::size_t>(1, ToSamples(e.delay));
    std::vector<float> wet(n, 0.0f);
    // Feeding wet back into itself makes the repeats: with feedback 0.5 a single click returns at
    // 1, 0.5, then 0.25, one delay apart.
    for (std::size_t i = delay; i < n; ++i) wet[i] = d[i - delay] + e.feedback * wet[i - delay];
    for (std::size_t i = 0; i < n; ++i) d[i] += e.mix * wet[i];
}

// A mono reverb in the manner of Freeverb: eight damped combs in parallel, four allpasses after.
void Reverb(const Effect& e, float* d, std::size_t n) {
    static constexpr int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int ALLPASSES[] = {556, 441, 341, 225};
    std::vector<float> wet(n, 0.0f);
    float damp = e.damp * 0.4f;
    for (int len : COMBS) {
        std::vector<float> line(static_cast<std::size_t>(len), 0.0f);
        // The feedback that makes this comb fall by 60 dB in the reverb time.
        float fb = static_cast<float>(std::pow(10.0, -3.0 * len / (e.time * SR)));
        float store = 0;
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            float out = line[k];
            // A one-pole low-pass inside the loop, so high frequencies lose more on each pass and
            // die away sooner. With damp 0 the output recirculates unchanged.
            store = out * (1 - damp) + store * damp;
            line[k] = d[i] * 0.015f + store * fb;
            wet[i] += out;
            if (++k == line.size()) k = 0;
        }
    }
    // The combs each read the dry input and add up; these run in series, each rewriting wet for
    // the next, which smears the echoes together.
    for (int len : ALLPASSES) {
        std::vector<float> line(static_cast<std::size_t>(len), 0.0f);
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            float buffered = line[k];
            float in = wet[i];
            wet[i] = buffered - in;
            line[k] = in + buffered * 0.5f;
            if (++k == line.size()) k = 0;
        }
    }
    for (std::size_t i = 0; i < n; ++i) d[i] = d[i] * (1 - e.mix) + wet[i] * 3.0f * e.mix;
}

void Crush(const Effect& e, float* d, std::size_t n) {
    // One bit goes to the sign: 8 bits give 128 steps between 0 and 1.
    float levels = std::pow(2.0f, static_cast<float>(e.bits - 1));
    // Starting phase at 1 makes the first sample be captured at once; otherwise the output would
    // open with the zero in held.
    double step = e.rate / SR, phase = 1;
    float held = 0;
    for (std::size_t i = 0; i < n; ++i) {
        phase += step;
        if (phase >= 1) {
            phase -= std::floor(phase);
            held = std::round(d[i] * levels) / levels;
        }
        d[i] = held;
    }
}

}  // namespace

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    // Using b + 1 makes b = 0 still shift the seed; without it, a = 0 and b = 0 would come out as
    // 0. Unsigned overflow is part of the mixing.
    std::uint64_t z = a + 0x9e3779b97f4a7c15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The increment is forced odd, which the generator needs for its full period. It must be set
// before the body runs, because Next reads it.
NoiseSource::NoiseSource(std::uint64_t seed) : state_(0), inc_((MixSeed(seed, 7) << 1) | 1) {
    Next();
    state_ += MixSeed(seed, 3);
    Next();
}

std::uint32_t NoiseSource::Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    auto rot = static_cast<std::uint32_t>(old >> 59);
    // The top five bits of the old state choose the rotation. The mask turns a shift by 32,
    // undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

// Each value depends only on the seed and its index, so times can be asked for in any order and
// neighbouring segments meet. At rate 4, t = 0.375 gives x = 1.5, halfway between values 1 and 2.
// t must not be negative, as k is unsigned.
float LfoSignal::Smooth(double t) const {
    double x = t * lfo_.rate;
    auto k = static_cast<std::uint64_t>(x);
    auto value = [&](std::uint64_t i) {
        return static_cast<float>(MixSeed(seed_, i) >> 40) * (1.0f / 16777216.0f);
    };
    double u = 0.5 - 0.5 * std::cos(std::numbers::pi * (x - static_cast<double>(k)));
    return static_cast<float>(value(k) + (value(k + 1) - value(k)) * u);
}

float LfoSignal::Bipolar(double t) const {
    double p = Frac(t * lfo_.rate);
    switch (lfo_.wave) {
        case LfoWave::Sine:
            return static_cast<float>(std::sin(TAU * p));
        case LfoWave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case LfoWave::Triangle:
            // Rises to 1 at a quarter, crosses 0 at half, reaches -1 at three quarters and returns
            // to 0.
            return static_cast<float>(p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4);
        case LfoWave::Saw:
            return static_cast<float>(2 * p - 1);
        case LfoWave::Random:
            return Smooth(t) * 2 - 1;
    }
    return 0;
}

float LfoSignal::Unipolar(double t) const {
    double p = Frac(t * lfo_.rate);
    switch (lfo_.wave) {
        case LfoWave::Sine:
            // Cosine rather than sine, so the gain starts at its full 1. Only the random wave
            // starts wherever its seed puts it.
            return static_cast<float>(0.5 + 0.5 * std::cos(TAU * p));
        case LfoWave::Square:
            return p < 0.5 ? 1.0f : 0.0f;
        case LfoWave::Triangle:
            return static_cast<float>(std::abs(1 - 2 * p));
        case LfoWave::Saw:
            return static_cast<float>(1 - p);
        case LfoWave::Random:
            return Smooth(t);
    }
    return 1;
}

double SweepValue(double from, double to, double u, Curve curve) {
    u = std::clamp(u, 0.0, 1.0);
    // A ratio needs both ends above zero; otherwise the sweep falls back to linear. Halfway from
    // 100 to 400 is 200 here but 250 on the linear path.
    if (curve == Curve::Exponential && from > 0 && to > 0) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

float EnvelopeAt(const Envelope& e, double t, double gate) {
    // What is left of a fall from 1 to 0 at share u of its time; the "exp" curve falls fast and
    // then slowly, as struck and plucked things do, and still lands exactly on zero.
    auto remaining = [&](double u) {
        u = std::clamp(u, 0.0, 1.0);
        if (e.curve == Curve::Linear) return 1 - u;
        static const double END = std::exp(-5.0);
        // A bare exponential would stop at END, so it is shifted and rescaled to run exactly from
        // 1 to 0.
        return (std::exp(-5 * u) - END) / (1 - END);
    };
    // Level while the gate is open. Zero attack or decay fails its comparison and is skipped, so
    // neither is divided by. With linear attack 0.1, decay 0.2 and sustain 0.5, time 0.2 is
    // halfway down the decay: 0.75.
    auto held = [&](double x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return e.sustain + (1 - e.sustain) * remaining(x / e.decay);
        return static_cast<double>(e.sustain);
    };
    if (t < 0) return 0;
    if (t < gate) return static_cast<float>(held(t));
    if (e.release <= 0) return 0;
    // Release falls from the level reached at the gate, so a note let go during its attack does
    // not jump to sustain first.
    return static_cast<float>(held(gate) * remaining((t - gate) / e.release));
}

void ApplyFilter(const Filter& f, float* d, std::size_t n, double sweepTime) {
    double time = f.time ? *f.time : sweepTime;
    auto cutoffAt = [&](std::size_t i) {
        // Without a target or a positive duration the cutoff stays at its start, which also avoids
        // dividing by zero below.
        if (!f.to || time <= 0) return static_cast<double>(f.cutoff);
        return SweepValue(f.cutoff, *f.to, static_cast<double>(i) / SR / time, f.curve);
    };
    if (f.poles == 1) {
        double y = 0, a = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // True at i = 0, so the coefficient is set before its first use.
            if (i % SWEEP_STEP == 0)
                a = 1 - std::exp(-TAU * std::clamp(cutoffAt(i), 1.0, SR * 0.45) / SR);
            y += a * (d[i] - y);
            // The high-pass is what is left of the input once the low-passed y is taken away.
            d[i] = f.type == FilterType::HighPass ? static_cast<float>(d[i] - y)
                                                  : static_cast<float>(y);
        }
        return;
    }
    Biquad b;
    // A fixed cutoff gets its coefficients only here, because the loop refreshes them just for
    // sweeps.
    b.Set(f.type, cutoffAt(0), f.q);
    for (std::size_t i = 0; i < n; ++i) {
        if (f.to && i % SWEEP_STEP == 0) b.Set(f.type, cutoffAt(i), f.q);
        d[i] = b.Process(d[i]);
    }
}

void ApplyEffect(const Effect& e, float* d, std::size_t n, double sweepTime) {
    switch (e.type) {
        case EffectType::Filter:
            ApplyFilter(e.filter, d, n, sweepTime);
            break;
        case EffectType::Echo:
            Echo(e, d, n);
            break;
        case EffectType::Reverb:
            Reverb(e, d, n);
            break;
        case EffectType::Distort: {
            // Dividing by this keeps an input of 1 at 1 whatever the drive, which must not be
            // zero.
            float norm = std::tanh(e.drive);
            for (std::size_t i = 0; i < n; ++i) d[i] = std::tanh(e.drive * d[i]) / norm;
            break;
        }
        case EffectType::Crush:
            Crush(e, d, n);
            break;
        case EffectType::Ring:
            for (std::size_t i = 0; i < n; ++i) {
                double m = std::sin(TAU * e.freq * static_cast<double>(i) / SR);
                d[i] = static_cast<float>(d[i] * ((1 - e.mix) + e.mix * m));
            }
            break;
    }
}

double EffectTail(const Effect& e) {
    switch (e.type) {
        case EffectType::Echo: {
            // With no feedback there is one repeat, and the logarithm below could not take zero.
            if (e.feedback <= 0 || e.mix <= 0) return e.delay;
            // Repeats until they have fallen below a thousandth (-60 dB).
            double repeats = std::ceil(std::log(0.001) / std::log(e.feedback)) + 1;
            // Feedback 0.5 takes 10 halvings to pass a thousandth, plus one: 11 repeats, or 2.75 s
            // at a 0.25 s delay. Feedback must stay below 1 for this to be finite and positive.
            return e.delay * repeats;
        }
        case EffectType::Reverb:
            return e.mix > 0 ? e.time : 0;
        default:
            return 0;
    }
}

double EffectsTail(const std::vector<Effect>& effects) {
    double tail = 0;
    // Summed rather than taking the longest, since an effect fed by another keeps getting input
    // until that one's tail ends.
    for (const auto& e : effects) tail += EffectTail(e);
    return tail;
}

}  // namespace engine::synth
