// The signal blocks sound recipes are built from: a seeded noise source, low-frequency shapes
// for vibrato and tremolo, envelopes, filters and effects. All of it is plain arithmetic on
// buffers at AudioClip::SAMPLE_RATE, deterministic for a given seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine::synth {

inline constexpr double SR = AudioClip::SAMPLE_RATE;

inline std::size_t ToSamples(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * SR + 0.5);
}

// Folds `b` into seed `a` (SplitMix64 finaliser), so every layer, repeat and note draws its own
// noise. The game's own generator is never touched: its draw order fixes floors.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

// PCG32: small, fast and good enough for audio noise.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed);
    std::uint32_t Next();
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0,1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                 // [-1,1)

private:
    std::uint64_t state_;
    std::uint64_t inc_;
};

// A vibrato or tremolo shape over time.
class LfoSignal {
public:
    LfoSignal(const Lfo& lfo, std::uint64_t seed) : lfo_(lfo), seed_(seed) {}
    // -1..1, starting at 0 (sine, triangle), 1 (square) or -1 (saw), for pitch wobble.
    float Bipolar(double t) const;
    // 0..1, starting at 1, for a gain that dips by `depth`.
    float Unipolar(double t) const;

private:
    float Smooth(
        double t) const;  // random: smooth steps between values drawn `rate` times a second
    Lfo lfo_;
    std::uint64_t seed_;
};

// Attack, decay to sustain, held until `gate` seconds, then released to silence.
float EnvelopeAt(const Envelope& e, double t, double gate);
// How far a sweep (pitch or cutoff) has gone from `from` to `to` at share `u` (0..1) of its time.
double SweepValue(double from, double to, double u, Curve curve);

// Runs a filter over `data`; a sweep without its own time lasts `sweepTime` seconds.
void ApplyFilter(const Filter& f, float* data, std::size_t n, double sweepTime);
// Runs an effect over the whole buffer (its tail was made room for already).
void ApplyEffect(const Effect& e, float* data, std::size_t n, double sweepTime);
// Seconds an effect rings on after its input stops.
double EffectTail(const Effect& e);
double EffectsTail(const std::vector<Effect>& effects);

}  // namespace engine::synth
