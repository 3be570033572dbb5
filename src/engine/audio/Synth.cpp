/*
 * Works out how long a recipe lasts and renders it into one buffer of float samples. Body and Span
 * walk the layer tree for lengths, and Renderer walks the same tree for sound, sizing its buffers
 * with Body so that both agree. A Ctx carries pitch and length down the tree, and seeds are mixed
 * on the way down so that the same recipe gives the same noise. MeasureRecipe enforces the limits
 * and Synthesize does not repeat them, so a recipe is measured first, with its clip pointers
 * already set for both.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/DataError.h"
#include "engine/audio/Dsp.h"

namespace engine::synth {
namespace {

constexpr double TAU = 2 * std::numbers::pi;

// What the layers around a layer give it: the pitch and length of the note being played, or
// the sound's own length for layers at the top.
struct Ctx {
    // Empty outside an instrument; a tone without its own frequency then falls back to 440 Hz.
    std::optional<double> freq;
    // Empty at the top when the recipe has no length; a tone without a duration then holds for 0 s
    // and has just its release.
    std::optional<double> duration;
};

std::string Show(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", x);
    return buf;
}

// Adds up the work of a recipe while its length is measured, and stops it when it is too much.
struct Meter {
    const Recipe& recipe;
    double work = 0;
};

// A clip with root 220 played by a 440 Hz note gets twice its pitch, so 1 s of it lasts 0.5 s. The
// clamp also keeps the division by this value in Body away from zero.
double ClipPitch(const Layer& l, const Ctx& c) {
    double p = l.pitch;
    if (l.root && c.freq) p *= *c.freq / *l.root;
    return std::clamp(p, 0.01, 64.0);
}

// A layer's own duration replaces the inherited one for its children, while the note's pitch
// passes through unchanged.
Ctx ChildCtx(const Layer& l, const Ctx& c) {
    Ctx cc = c;
    if (l.duration) cc.duration = *l.duration;
    return cc;
}

// A note of 1 s with gate 0.9 is held for 0.9 s; the instrument's release then follows.
Ctx NoteCtx(const Layer& l, const Note& n, double freq) {
    return Ctx{freq, static_cast<double>(n.len) * l.gate};
}

// Declared early because Body and Span call each other. A null meter measures without counting or
// checking, as rendering does; `times` is how often the repeats of the enclosing layers play this
// one.
double Span(const Layer& l, const Ctx& c, Meter* m, double times);

// Seconds of the layer's own sound, before effects and repeats.
double Body(const Layer& l, const Ctx& c, Meter* m, double times) {
    switch (l.kind) {
        case Layer::Kind::Tone:
            return (l.duration ? *l.duration : c.duration.value_or(0)) + l.envelope.release;
        case Layer::Kind::Group: {
            // The children are measured even when a fixed duration decides the result, because
            // Span also adds their work to the meter. The notes case does the same.
            double body = 0;
            Ctx cc = ChildCtx(l, c);
            for (const auto& child : l.layers) body = std::max(body, Span(child, cc, m, times));
            return l.duration ? *l.duration : body;
        }
        case Layer::Kind::Notes: {
            double body = 0;
            for (const auto& n : l.notes)
                for (float f : n.freqs)
                    body = std::max(body, n.at + Span(*l.instrument, NoteCtx(l, n, f), m, times));
            return l.duration ? *l.duration : body;
        }
        case Layer::Kind::Clip: {
            double body = l.clip ? l.clip->Length() / ClipPitch(l, c) : 0;
            return l.duration ? *l.duration : body;
        }
    }
    return 0;
}

double Local(const Layer& l, const Ctx& c, Meter* m, double times) {
    return Body(l, c, m, times) + EffectsTail(l.effects);
}

// Seconds from the start of the layer's parent to the end of its last repeat.
double Span(const Layer& l, const Ctx& c, Meter* m, double times) {
    const Repeat& r = l.repeat;
    // The layer's own repeats multiply the count passed down. Children are measured before the
    // checks below, so an error names the innermost layer that breaks a limit.
    double local = Local(l, c, m, times * r.count);
    if (m) {
        if (local > MAX_CLIP_SECONDS)
            throw DataError(m->recipe.file, l.key, Show(local) + " s",
                            "lasts too long; a layer may last at most " + Show(MAX_CLIP_SECONDS) +
                                " s with its effects");
        // A layer of 2 s that repeats 3 times inside a group repeated 4 times adds 2 * 4 * 3 = 24
        // s. The group adds its own buffers on top.
        m->work += local * times * r.count;
        if (m->work > MAX_WORK_SECONDS)
            throw DataError(m->recipe.file, l.key, Show(m->work) + " s of synthesis",
                            "too much work for one sound (at most " + Show(MAX_WORK_SECONDS) +
                                " s); use fewer or shorter repeats, notes or layers");
    }
    // Assumes the last repeat is as late as jitter allows: start 0.1, 4 repeats every 0.5, jitter
    // 0.05 and 0.3 s of sound give 0.1 + 1.5 + 0.05 + 0.3 = 1.95 s.
    return l.start + (r.count - 1) * static_cast<double>(r.every) + r.jitter + local;
}

// Layers at the top that take the sound's length sound on through a loop's crossfade, which
// is folded back into the start.
Ctx TopCtx(const Recipe& r) {
    Ctx top;
    // A length of 2 s with a crossfade of 0.2 s gives 2.2 s, the size of the buffer Synthesize
    // fills before folding.
    if (r.length) top.duration = *r.length + r.loopCrossfade;
    return top;
}

double NaturalLength(const Recipe& r, Meter* m) {
    double len = 0;
    Ctx top = TopCtx(r);
    for (const auto& l : r.layers) len = std::max(len, Span(l, top, m, 1));
    return len + EffectsTail(r.effects);
}

class Renderer {
public:
    // Adds the layer, every repeat of it, into `out` from `at` seconds on.
    void Mix(const Layer& l, const Ctx& c, std::uint64_t parentSeed, float gain,
             std::vector<float>& out, double at) {
        std::uint64_t seed = MixSeed(parentSeed, l.id);
        // Jitter and gain draws have a stream of their own, apart from the seeds given to the
        // repeats below.
        NoiseSource draws(MixSeed(seed, 0x5eed));
        const Repeat& r = l.repeat;
        for (int i = 0; i < r.count; ++i) {
            // Both values are drawn for every repeat, even when jitter or vary is 0 or the repeat
            // is skipped below, so changing one setting does not shift the random values of the
            // others.
            double late = r.jitter * draws.Uniform();
            float g =
                gain * std::pow(r.decay, static_cast<float>(i)) * (1 + r.vary * draws.Bipolar());
            std::size_t offset = ToSamples(at + l.start + i * static_cast<double>(r.every) + late);
            if (offset >= out.size()) continue;  // past a length that cuts the sound
            std::vector<float> buf =
                RenderLocal(l, c, MixSeed(seed, static_cast<std::uint64_t>(i)));
            // `out` keeps its size; whatever reaches past its end is dropped.
            std::size_t n = std::min(buf.size(), out.size() - offset);
            for (std::size_t k = 0; k < n; ++k) out[offset + k] += g * buf[k];
        }
    }

private:
    std::vector<float> RenderLocal(const Layer& l, const Ctx& c, std::uint64_t seed) {
        double body = Body(l, c, nullptr, 1);
        std::size_t n = ToSamples(body + EffectsTail(l.effects));
        std::size_t nb = std::min(ToSamples(body), n);
        std::vector<float> buf(n, 0.0f);
        // For layers other than tones the release ends with the body: a body of 2 s with a release
        // of 0.2 s starts fading at 1.8 s. A tone replaces this with its held length, as its body
        // already has the release added.
        double gate = std::max(0.0, body - l.envelope.release);
        switch (l.kind) {
            case Layer::Kind::Tone:
                gate = l.duration ? *l.duration : c.duration.value_or(0);
                Tone(l, c, seed, buf.data(), nb, gate);
                break;
            case Layer::Kind::Group: {
                Ctx cc = ChildCtx(l, c);
                // The gain passed is 1 because this layer's own gain is applied to the finished
                // mix further down.
                for (const auto& child : l.layers) Mix(child, cc, seed, 1, buf, 0);
                break;
            }
            case Layer::Kind::Notes:
                for (std::size_t j = 0; j < l.notes.size(); ++j) {
                    const Note& note = l.notes[j];
                    // Gives each pitch of each note its own seed as long as a chord has at most
                    // MAX_CHORD pitches: the second pitch of the third note gets 2 * 8 + 1 = 17.
                    for (std::size_t k = 0; k < note.freqs.size(); ++k)
                        Mix(*l.instrument, NoteCtx(l, note, note.freqs[k]),
                            MixSeed(seed, j * MAX_CHORD + k), note.velocity, buf, note.at);
                }
                break;
            case Layer::Kind::Clip:
                Resample(*l.clip, ClipPitch(l, c), buf.data(), nb);
                break;
        }
        // A fixed duration cuts what the layer holds; effects still ring on after it.
        std::fill(buf.begin() + static_cast<std::ptrdiff_t>(nb), buf.end(), 0.0f);
        for (const auto& f : l.filters) ApplyFilter(f, buf.data(), n, body);
        if (l.kind == Layer::Kind::Tone || l.envelope.present)
            for (std::size_t i = 0; i < nb; ++i)
                buf[i] *= EnvelopeAt(l.envelope, static_cast<double>(i) / SR, gate);
        // Tremolo only turns the sound down: with depth 0.5 the factor runs from 0.5 at the bottom
        // of the wave to 1 at its top.
        if (l.tremolo) {
            LfoSignal lfo(*l.tremolo, MixSeed(seed, 0x7e));
            for (std::size_t i = 0; i < n; ++i)
                buf[i] *= 1 - l.tremolo->depth * (1 - lfo.Unipolar(static_cast<double>(i) / SR));
        }
        if (l.gain != 1)
            for (auto& s : buf) s *= l.gain;
        // Effects come last, so an echo or reverb takes in the shaped sound and can ring on into
        // the tail left free after the body.
        for (const auto& e : l.effects) ApplyEffect(e, buf.data(), n, body);
        return buf;
    }

    // Smooths a jump at the phase wrap over one sample on either side, which reduces aliasing. It
    // runs from 0 up to 1 just before the wrap and from -1 back to 0 after it; a saw at phase 0
    // thus becomes -1 + 1 = 0, the middle of its jump.
    static double PolyBlep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }

    void Tone(const Layer& l, const Ctx& c, std::uint64_t seed, float* out, std::size_t n,
              double gate) {
        NoiseSource noise(seed);
        // Noise returns before any pitch is worked out, so frequency, detune, sweep and vibrato do
        // not affect it.
        if (IsNoise(l.wave)) {
            double b0 = 0, b1 = 0, b2 = 0, brown = 0;
            for (std::size_t i = 0; i < n; ++i) {
                double w = noise.Bipolar();
                if (l.wave == Wave::White) {
                    out[i] = static_cast<float>(w);
                } else if (l.wave == Wave::Pink) {
                    // Paul Kellet's economy filter: -3 dB an octave, within a dB or so.
                    b0 = 0.99765 * b0 + w * 0.0990460;
                    b1 = 0.96300 * b1 + w * 0.2965164;
                    b2 = 0.57000 * b2 + w * 1.0526913;
                    out[i] = static_cast<float>((b0 + b1 + b2 + w * 0.1848) * 0.25);
                } else {
                    // Leaky integration: -6 dB an octave, without drifting away from zero.
                    brown = (brown + 0.02 * w) / 1.02;
                    out[i] = static_cast<float>(brown * 3.5);
                }
            }
            return;
        }
        // An absolute frequency ignores both the note and the ratio. Detune applies either way;
        // 1200 cents double the frequency.
        double base = l.freq ? *l.freq : c.freq.value_or(440) * l.ratio;
        base *= std::pow(2.0, l.detune / 1200.0);
        // Without a time of its own a sweep ends where the release begins. A target in Hz is taken
        // as it stands, while a change in semitones starts from the detuned base: +12 from 220 Hz
        // ends at 440.
        double sweepTo = base, sweepTime = gate;
        if (l.sweep) {
            sweepTo =
                l.sweep->toHz ? *l.sweep->toHz : base * std::pow(2.0, l.sweep->bySemitones / 12);
            if (l.sweep->time) sweepTime = *l.sweep->time;
        }
        std::optional<LfoSignal> vibrato;
        if (l.vibrato) vibrato.emplace(*l.vibrato, MixSeed(seed, 0x71b));
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / SR;
            double f = base;
            // A sweep time of 0 counts as finished from the first sample, which also avoids
            // dividing by zero.
            if (l.sweep)
                f = SweepValue(base, sweepTo, sweepTime > 0 ? t / sweepTime : 1, l.sweep->curve);
            // Multiplying by a power of two makes the swing equal in semitones both ways; a depth
            // of 1 goes up by a factor of about 1.059.
            if (vibrato) f *= std::exp2(l.vibrato->depth * vibrato->Bipolar(t) / 12.0);
            // The step is capped below half a cycle per sample, the highest pitch samples can
            // hold, and the two ranges in PolyBlep cannot overlap.
            double dt = std::min(f, SR * 0.45) / SR;
            double v = 0;
            switch (l.wave) {
                case Wave::Sine:
                    v = std::sin(TAU * phase);
                    break;
                case Wave::Square: {
                    v = phase < l.duty ? 1 : -1;
                    v += PolyBlep(phase, dt);
                    // Moves the falling edge to phase 0, where PolyBlep expects a jump: with duty
                    // 0.25, phase 0.25 becomes 1 and wraps to 0.
                    double shifted = phase + 1 - l.duty;
                    v -= PolyBlep(shifted - std::floor(shifted), dt);
                    break;
                }
                case Wave::Saw:
                    v = 2 * phase - 1 - PolyBlep(phase, dt);
                    break;
                case Wave::Triangle: {
                    // The offset makes the wave start at 0 and rise, like the sine: phases 0,
                    // 0.25, 0.5 and 0.75 give 0, 1, 0 and -1. It has corners but no jumps, so it
                    // goes without PolyBlep.
                    double p = phase + 0.75;
                    v = 4 * std::abs(p - std::floor(p) - 0.5) - 1;
                    break;
                }
                default:
                    break;
            }
            out[i] = static_cast<float>(v);
            // Adding up steps, instead of multiplying frequency by time, keeps the wave continuous
            // while sweep or vibrato changes the pitch.
            phase += dt;
            if (phase >= 1) phase -= std::floor(phase);
        }
    }

    static void Resample(const AudioClip& clip, double pitch, float* out, std::size_t n) {
        const std::vector<float>& src = clip.Samples();
        for (std::size_t i = 0; i < n; ++i) {
            double pos = static_cast<double>(i) * pitch;
            auto k = static_cast<std::size_t>(pos);
            // The last source sample has no neighbour to blend with and is copied as it is. After
            // it the output keeps the zeros it was created with, and an empty source writes
            // nothing.
            if (k + 1 >= src.size()) {
                if (k < src.size()) out[i] = src[k];
                break;
            }
            // Blends linearly between neighbours: at pitch 1.5, output sample 3 reads position
            // 4.5, halfway between samples 4 and 5.
            double u = pos - static_cast<double>(k);
            out[i] = static_cast<float>(src[k] + (src[k + 1] - src[k]) * u);
        }
    }
};

}  // namespace

std::size_t MeasureRecipe(const Recipe& recipe) {
    Meter meter{recipe};
    // Measured even when the recipe sets a length, because this walk is what applies the limits
    // per layer and on total work.
    double natural = NaturalLength(recipe, &meter);
    double length = recipe.length ? *recipe.length : natural;
    if (length > MAX_CLIP_SECONDS)
        throw DataError(
            recipe.file, recipe.name, Show(length) + " s",
            "a sound may last at most " + Show(MAX_CLIP_SECONDS) + " s; set a length to cut it");
    // The small allowance lets fades that exactly fill the sound pass despite float rounding.
    if (recipe.fadeIn + recipe.fadeOut > length + 1e-6)
        throw DataError(recipe.file, recipe.name + ".fadeOut", Show(recipe.fadeOut),
                        "fadeIn and fadeOut are longer than the sound (" + Show(length) + " s)");
    return ToSamples(length);
}

std::vector<float> Synthesize(const Recipe& recipe) {
    std::size_t final =
        recipe.length ? ToSamples(*recipe.length) : ToSamples(NaturalLength(recipe, nullptr));
    std::size_t fold = ToSamples(recipe.loopCrossfade);
    std::vector<float> buf(final + fold, 0.0f);
    Ctx top = TopCtx(recipe);
    Renderer renderer;
    for (const auto& l : recipe.layers) renderer.Mix(l, top, recipe.seed, 1, buf, 0);
    double seconds = static_cast<double>(buf.size()) / SR;
    for (const auto& e : recipe.effects) ApplyEffect(e, buf.data(), buf.size(), seconds);
    // A loop's end is faded into its start (equal power, as its halves do not match), so the
    // seam has neither a click nor a dip.
    for (std::size_t i = 0; i < fold && i < final; ++i) {
        double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fold);
        buf[i] = static_cast<float>(buf[i] * std::sin(u * std::numbers::pi / 2) +
                                    buf[final + i] * std::cos(u * std::numbers::pi / 2));
    }
    buf.resize(final);
    // The first sample of a fade-in and the last of a fade-out are exactly 0. A fade of no samples
    // skips its loop, and with it the division by zero.
    std::size_t in = std::min(ToSamples(recipe.fadeIn), final);
    for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    std::size_t out = std::min(ToSamples(recipe.fadeOut), final);
    for (std::size_t i = 0; i < out; ++i)
        buf[final - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    float peak = 0;
    for (auto& s : buf) {
        // Cleared before the peak is taken, as one infinite sample would bring the scale down to
        // zero.
        if (!std::isfinite(s)) s = 0;
        peak = std::max(peak, std::abs(s));
    }
    // Silence is left alone, since its peak of 0 cannot be divided by. With a limit of 0.89, a
    // peak of 0.3 is raised when normalising and otherwise kept. The clamp catches rounding just
    // past the limit.
    if (peak > 0 && (recipe.normalize || peak > recipe.peak)) {
        float scale = recipe.peak / peak;
        for (auto& s : buf) s = std::clamp(s * scale, -recipe.peak, recipe.peak);
    }
    return buf;
}

}  // namespace engine::synth
