// The checked form of a sound recipe: what the parser makes of the JSON and the synthesiser
// plays. Times are seconds (beats are turned into seconds when the data is read), frequencies Hz.
// See SoundLibrary.h for the format as it is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

// Limits that keep a typo from eating memory or start-up time.
inline constexpr double MAX_CLIP_SECONDS = 120;
// Seconds of audio all the layers of one recipe may render, counting every repeat and note.
inline constexpr double MAX_WORK_SECONDS = 1800;
inline constexpr int MAX_DEPTH = 8;
inline constexpr std::size_t MAX_LIST = 64;  // layers, filters, effects per list
inline constexpr std::size_t MAX_NOTES = 4096;
inline constexpr std::size_t MAX_CHORD = 8;
inline constexpr int MAX_REPEATS = 512;
// No clip ever peaks above this, so nothing clips after mixing with the source volume.
inline constexpr float PEAK_CEILING = 0.89f;

enum class Wave { Sine, Square, Saw, Triangle, White, Pink, Brown };
enum class Curve { Linear, Exponential };
enum class LfoWave { Sine, Square, Triangle, Saw, Random };
enum class FilterType { LowPass, HighPass, BandPass, Notch };
enum class EffectType { Filter, Echo, Reverb, Distort, Crush, Ring };

inline bool IsNoise(Wave w) {
    return w == Wave::White || w == Wave::Pink || w == Wave::Brown;
}

struct Envelope {
    bool present = false;
    float attack = 0.003f;  // a few milliseconds in and out keep plain tones from clicking
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
    Curve curve = Curve::Linear;
};

struct Lfo {
    float rate = 5;  // Hz
    float depth = 0;
    LfoWave wave = LfoWave::Sine;
};

struct Sweep {
    std::optional<float> toHz;  // end frequency, or
    float bySemitones = 0;      // a change relative to the start
    Curve curve = Curve::Exponential;
    std::optional<float> time;  // default: the layer's duration
};

struct Filter {
    FilterType type = FilterType::LowPass;
    int poles = 2;  // 1: one-pole, gentle; 2: biquad with resonance q
    float cutoff = 1000;
    std::optional<float> to;  // sweep end cutoff
    Curve curve = Curve::Exponential;
    std::optional<float> time;
    float q = 0.7071f;
};

struct Effect {
    EffectType type = EffectType::Echo;
    Filter filter;        // filter
    float delay = 0.25f;  // echo, seconds
    float feedback = 0.4f;
    float mix = 0.5f;    // echo, reverb, ring: share of the processed sound
    float time = 1.5f;   // reverb: seconds to fall by 60 dB
    float damp = 0.4f;   // reverb: how fast highs die
    float drive = 4;     // distort
    int bits = 8;        // crush
    float rate = 11025;  // crush, Hz
    float freq = 30;     // ring, Hz
};

struct Repeat {
    int count = 1;
    float every = 0;   // seconds between starts
    float decay = 1;   // gain multiplier per repeat
    float jitter = 0;  // up to this many seconds late, drawn per repeat
    float vary = 0;    // gain varies by up to this share, drawn per repeat
};

struct Note {
    std::vector<float> freqs;  // one, or a chord
    float at = 0;              // seconds from the layer's start
    float len = 0;             // seconds held
    float velocity = 1;
};

struct Layer {
    enum class Kind { Tone, Group, Notes, Clip };
    Kind kind = Kind::Tone;
    std::string key;       // where it was written, for messages
    std::uint64_t id = 0;  // from the key: seeds its noise, so editing one layer leaves others
    float start = 0;
    float gain = 1;
    std::optional<float> duration;
    Envelope envelope;
    std::vector<Filter> filters;
    std::optional<Lfo> tremolo;
    std::vector<Effect> effects;
    Repeat repeat;

    // Tone: an oscillator or noise.
    Wave wave = Wave::Sine;
    float duty = 0.5f;
    std::optional<float> freq;  // absolute, or else
    float ratio = 1;            // times the note being played
    float detune = 0;           // cents
    std::optional<Sweep> sweep;
    std::optional<Lfo> vibrato;  // depth in semitones

    // Group.
    std::vector<Layer> layers;

    // Notes: each note plays the instrument at its pitch for its length.
    std::vector<Note> notes;
    std::shared_ptr<Layer> instrument;
    float gate = 1;  // share of each note's length held before the release

    // Clip: another sound of the library, resampled.
    std::string sound;
    float pitch = 1;
    std::optional<float> root;  // inside an instrument: the pitch the clip sounds at
    std::shared_ptr<const AudioClip> clip;
};

struct Recipe {
    std::string name;
    std::string file;
    std::optional<float> length;
    std::uint32_t seed = 0;
    float peak = PEAK_CEILING;
    bool normalize = true;
    float fadeIn = 0;
    float fadeOut = 0;
    float loopCrossfade = 0;
    std::vector<Layer> layers;
    std::vector<Effect> effects;
};

}  // namespace engine::synth
