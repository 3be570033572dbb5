/*
 * Checks a sound recipe's JSON and builds the Recipe from it, top down. ParseRecipe reads the
 * sound-wide values first, since the length and tempo decide what layers may leave out, then hands
 * each top layer to ParseLayer with a Scope. ParseLayer settles the layer's kind, reads what the
 * kinds share, then its own keys, calling itself for groups and instruments with a changed copy of
 * the Scope. The LoadContext grows alongside, so a fault is reported at its full key path. The
 * first fault ends the parse, so no half-checked recipe is returned.
 */
#include "engine/audio/RecipeParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/FieldCodec.h"
#include "engine/audio/NoteNames.h"
#include "engine/audio/RecipeValues.h"

namespace engine::synth {
namespace {

// What the layers around a layer give it: a note's pitch and length, the beat length.
struct Scope {
    // True inside an instrument, where the note gives the pitch: a tone may then leave out freq,
    // and ratio and root are allowed.
    bool hasFreq = false;
    // True once the recipe has a length, an enclosing group has a duration, or a note plays the
    // layer; a tone may then leave out its own duration.
    bool hasDuration = false;
    // Copied on into groups inside the instrument, so a notes layer is refused there however deep
    // it sits.
    bool inInstrument = false;
    // Groups and instruments both add one, so together they count towards MAX_DEPTH.
    int depth = 0;
    // Beats a minute, so at 60 a beat lasts one second. A notes layer may use its own tempo
    // without changing this one.
    float tempo = 60;
    std::string relative;  // key path below the recipe name; seeds the layer's noise
};

// Mixes in one byte at a time, with unsigned arithmetic that wraps at 64 bits. The cast keeps
// bytes above 127 from being sign-extended. Layer ids and default recipe seeds come from here, so
// a change to either constant changes them all.
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Keys that any kind of layer may have. ParseLayer appends the one list below that fits the kind,
// and CheckKeys refuses the rest, so a new layer key must be added here or there before it can be
// used.
const std::vector<std::string_view> COMMON_KEYS = {"start",  "gain",    "duration", "envelope",
                                                   "filter", "filters", "tremolo",  "effects",
                                                   "repeat", "seed"};
const std::vector<std::string_view> TONE_KEYS = {"wave",   "duty",  "freq",   "ratio",
                                                 "detune", "sweep", "vibrato"};
const std::vector<std::string_view> GROUP_KEYS = {"layers"};
const std::vector<std::string_view> NOTES_KEYS = {"notes", "melody", "instrument",
                                                  "tempo", "gate",   "transpose"};
const std::vector<std::string_view> CLIP_KEYS = {"sound", "pitch", "root"};

Layer ParseLayer(const Json& v, const LoadContext& ctx, const Scope& scope);

// Takes two forms. The list must give all four values and leaves the curve as Envelope sets it;
// the object may leave out any key, so {} is an envelope with a 3 ms attack, no decay, full
// sustain and a 10 ms release.
Envelope ParseEnvelope(const Json& v, const LoadContext& ctx) {
    Envelope e;
    e.present = true;
    if (v.is_array()) {
        // The size is checked before the four elements are read by index.
        if (v.size() != 4) ctx.Fail(v, "expected [attack, decay, sustain, release]");
        e.attack = Seconds(v[0], At(ctx, 0), 0, 60);
        e.decay = Seconds(v[1], At(ctx, 1), 0, 60);
        e.sustain = Number(v[2], At(ctx, 2), 0, 1);
        e.release = Seconds(v[3], At(ctx, 3), 0, 60);
        return e;
    }
    ExpectObject(v, ctx, "expected {attack, decay, sustain, release} or a list of the four");
    CheckKeys(v, ctx, {"attack", "decay", "sustain", "release", "curve"});
    e.attack = SecondsKey(v, "attack", ctx, 0.003f, 0, 60);
    e.decay = SecondsKey(v, "decay", ctx, 0, 0, 60);
    e.sustain = NumberKey(v, "sustain", ctx, 1, 0, 1);
    e.release = SecondsKey(v, "release", ctx, 0.01f, 0, 60);
    e.curve = CurveKey(v, ctx, Curve::Linear);
    return e;
}

// The caller sets the default and greatest depth, because the unit differs: vibrato passes 0.2 and
// 24 semitones, tremolo 0.5 and 1 with no unit. The rate has no default and must be given.
Lfo ParseLfo(const Json& v, const LoadContext& ctx, float defaultDepth, float maxDepth,
             const char* depthUnit) {
    ExpectObject(v, ctx, "expected {rate, depth, wave}");
    CheckKeys(v, ctx, {"rate", "depth", "wave"});
    Lfo l;
    l.rate = NeedKey(v, "rate", ctx, [&](const Json& x, const LoadContext& c) {
        return Number(x, c, 0.01f, 100, "Hz");
    });
    l.depth = NumberKey(v, "depth", ctx, defaultDepth, 0, maxDepth, depthUnit);
    static const std::vector<std::string_view> WAVES = {"sine", "square", "triangle", "saw",
                                                        "random"};
    // The position in WAVES is cast straight to LfoWave, so the list and the enum must keep the
    // same order. Without a "wave" key the index is 0, a sine.
    l.wave = static_cast<LfoWave>(ChoiceKey(v, "wave", ctx, WAVES, 0));
    return l;
}

// Shared by layer filters and filter effects. The caller must already have checked the keys and
// passed one of the four names in TYPES; any other name would give index 4, past the last of them.
Filter ParseFilterBody(const Json& v, const LoadContext& ctx, std::string_view type) {
    Filter f;
    static const std::vector<std::string_view> TYPES = {"lowpass", "highpass", "bandpass", "notch"};
    f.type = static_cast<FilterType>(std::find(TYPES.begin(), TYPES.end(), type) - TYPES.begin());
    f.cutoff = NeedKey(v, "cutoff", ctx, Frequency);
    // Without "to" or "time" the fields keep what Filter starts with, so a later stage can tell a
    // fixed cutoff from a moving one only by those values.
    if (v.contains("to")) f.to = Frequency(v["to"], Child(ctx, "to"));
    f.curve = CurveKey(v, ctx, Curve::Exponential);
    if (v.contains("time")) f.time = Seconds(v["time"], Child(ctx, "time"), 0.001f, 120);
    if (v.contains("poles")) {
        LoadContext pc = Child(ctx, "poles");
        const Json& p = v["poles"];
        // The integer test comes first, so get<int> is not tried on a string or object. A value
        // written as 2.0 is a floating-point number in JSON terms and is refused.
        if (!p.is_number_integer() || (p.get<int>() != 1 && p.get<int>() != 2))
            pc.Fail(p, "expected 1 (one-pole) or 2 (biquad)");
        f.poles = p.get<int>();
    }
    if (f.poles == 1 && (f.type == FilterType::BandPass || f.type == FilterType::Notch))
        Child(ctx, "poles").Fail(v["poles"], "a one-pole filter is lowpass or highpass only");
    if (v.contains("q")) {
        // The poles are read before q because whether q is allowed depends on them.
        if (f.poles == 1) Child(ctx, "q").Fail(v["q"], "q needs a two-pole filter");
        f.q = Number(v["q"], Child(ctx, "q"), 0.1f, 30);
    }
    return f;
}

// The type is settled before the body is read, since ParseFilterBody takes it as a name known to
// be good.
Filter ParseFilter(const Json& v, const LoadContext& ctx) {
    ExpectObject(v, ctx, "expected {type, cutoff, ...}");
    CheckKeys(v, ctx, {"type", "cutoff", "to", "curve", "time", "q", "poles"});
    static const std::vector<std::string_view> TYPES = {"lowpass", "highpass", "bandpass", "notch"};
    if (!v.contains("type")) Missing(ctx, "type", "a filter needs a type: " + Join(TYPES));
    std::size_t t = Choice(v["type"], Child(ctx, "type"), TYPES);
    return ParseFilterBody(v, ctx, TYPES[t]);
}

// The type is found first because each effect allows different keys: "drive" is fine for distort
// but an unknown key for echo.
Effect ParseEffect(const Json& v, const LoadContext& ctx) {
    ExpectObject(v, ctx, "expected an effect {type, ...}");
    static const std::vector<std::string_view> TYPES = {
        "echo", "reverb", "distort", "crush", "ring", "lowpass", "highpass", "bandpass", "notch"};
    if (!v.contains("type")) Missing(ctx, "type", "an effect needs a type: " + Join(TYPES));
    std::size_t t = Choice(v["type"], Child(ctx, "type"), TYPES);
    Effect e;
    // The cases are positions in TYPES, so a name added or moved there shifts them. Positions 0 to
    // 4 have a case each; 5 to 8 are the filter names and fall to the default, so "bandpass"
    // arrives as 7 and is passed on by name.
    switch (t) {
        case 0:
            e.type = EffectType::Echo;
            CheckKeys(v, ctx, {"type", "delay", "feedback", "mix"});
            e.delay = SecondsKey(v, "delay", ctx, 0.25f, 0.001f, 5);
            // The limit stays under 1, as a feedback loop with a gain of 1 would not die away.
            e.feedback = NumberKey(v, "feedback", ctx, 0.4f, 0, 0.95f);
            e.mix = NumberKey(v, "mix", ctx, 0.5f, 0, 1);
            break;
        case 1:
            e.type = EffectType::Reverb;
            CheckKeys(v, ctx, {"type", "time", "damp", "mix"});
            e.time = SecondsKey(v, "time", ctx, 1.5f, 0.05f, 20);
            e.damp = NumberKey(v, "damp", ctx, 0.4f, 0, 1);
            e.mix = NumberKey(v, "mix", ctx, 0.3f, 0, 1);
            break;
        case 2:
            e.type = EffectType::Distort;
            CheckKeys(v, ctx, {"type", "drive"});
            e.drive = NumberKey(v, "drive", ctx, 4, 1, 100);
            break;
        case 3: {
            e.type = EffectType::Crush;
            CheckKeys(v, ctx, {"type", "bits", "rate"});
            e.bits = static_cast<int>(IntegerKey(v, "bits", ctx, 8, 1, 16));
            e.rate = NumberKey(v, "rate", ctx, 11025, 100, AudioClip::SAMPLE_RATE, "Hz");
            break;
        }
        case 4:
            e.type = EffectType::Ring;
            CheckKeys(v, ctx, {"type", "freq", "mix"});
            // Ring has no default frequency, so leaving it out is an error, unlike the other
            // effects' settings above.
            e.freq = NeedKey(v, "freq", ctx, Frequency);
            e.mix = NumberKey(v, "mix", ctx, 1, 0, 1);
            break;
        default:
            e.type = EffectType::Filter;
            CheckKeys(v, ctx, {"type", "cutoff", "to", "curve", "time", "q", "poles"});
            e.filter = ParseFilterBody(v, ctx, TYPES[t]);
            break;
    }
    return e;
}

// Keeps the effects in their written order. An empty list is accepted and gives no effects.
std::vector<Effect> ParseEffects(const Json& v, const LoadContext& ctx) {
    std::vector<Effect> out;
    ExpectList(v, ctx, MAX_LIST);
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(ParseEffect(v[i], At(ctx, i)));
    return out;
}

Repeat ParseRepeat(const Json& v, const LoadContext& ctx) {
    ExpectObject(v, ctx, "expected {count, every, decay, jitter, vary}");
    CheckKeys(v, ctx, {"count", "every", "decay", "jitter", "vary"});
    Repeat r;
    r.count = static_cast<int>(IntegerKey(v, "count", ctx, 1, 1, MAX_REPEATS));
    // One play has no gap to measure, so "every" is demanded only from a count of 2 up.
    if (r.count > 1 && !v.contains("every"))
        Missing(ctx, "every", "repeats need the seconds between them");
    // The default of 0 lies below the 0.001 minimum on purpose of the check: SecondsKey tests only
    // a written value, so a single play gets 0 while a written 0 is refused.
    r.every = SecondsKey(v, "every", ctx, 0, 0.001f, 60);
    r.decay = NumberKey(v, "decay", ctx, 1, 0, 2);
    r.jitter = SecondsKey(v, "jitter", ctx, 0, 0, 1);
    r.vary = NumberKey(v, "vary", ctx, 0, 0, 1);
    return r;
}

// A pitch as written in notes: a note name, Hz, a chord "C4+E4+G4" or a list of those.
std::vector<float> ParsePitches(const Json& v, const LoadContext& ctx) {
    std::vector<float> out;
    auto one = [&](const Json& p, const LoadContext& c) {
        if (p.is_string()) {
            std::string s = p.get<std::string>();
            std::size_t from = 0;
            // A "+" at the end leaves from equal to the size, so the loop runs once more with an
            // empty part, which is no note name and fails. An empty string fails the same way.
            // "C4+E4" gives "C4" with from moving to 3, then "E4", where the missing "+" ends the
            // loop.
            while (from <= s.size()) {
                std::size_t plus = s.find('+', from);
                std::string part = s.substr(from, plus == std::string::npos ? plus : plus - from);
                auto f = NoteFrequency(part);
                if (!f) c.Fail(p, "\"" + part + "\" is not a note name (like A4, C#3 or Bb2)");
                out.push_back(*f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        } else {
            // Anything but a string goes to Frequency, which takes numbers from 1 to 20000 and
            // refuses other JSON types.
            out.push_back(Frequency(p, c));
        }
    };
    if (v.is_array()) {
        if (v.empty()) ctx.Fail(v, "expected at least one pitch");
        for (std::size_t i = 0; i < v.size(); ++i) one(v[i], At(ctx, i));
    } else {
        one(v, ctx);
    }
    // Counted after lists and "+" chords are flattened, so ["C4+E4", 392] is three notes against
    // the limit, not two.
    if (out.size() > MAX_CHORD)
        ctx.Fail(v, "a chord may hold at most " + std::to_string(MAX_CHORD) + " notes");
    return out;
}

// Beats become seconds here through beat, the seconds in one beat: at 120 beats a minute beat is
// 0.5, so a note at 3 starts at 1.5 s. Each note has its own start, so notes may overlap or be out
// of order, and they stay in the order written.
std::vector<Note> ParseNoteList(const Json& v, const LoadContext& ctx, float beat) {
    ExpectList(v, ctx, MAX_NOTES);
    std::vector<Note> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& n = v[i];
        LoadContext c = At(ctx, i);
        Note note;
        if (n.is_array()) {
            if (n.size() < 3 || n.size() > 4)
                c.Fail(n, "expected [pitch, at, length] or [pitch, at, length, velocity]");
            note.freqs = ParsePitches(n[0], At(c, 0));
            note.at = Number(n[1], At(c, 1), 0, 10000, "beats") * beat;
            note.len = Number(n[2], At(c, 2), 0.001f, 10000, "beats") * beat;
            // The three-item form leaves the velocity as Note sets it.
            if (n.size() == 4) note.velocity = Number(n[3], At(c, 3), 0, 1);
        } else {
            ExpectObject(n, c, "expected [pitch, at, length] or {note, at, len, vel}");
            CheckKeys(n, c, {"note", "at", "len", "vel"});
            if (!n.contains("note")) Missing(c, "note", "a note needs a pitch");
            note.freqs = ParsePitches(n["note"], Child(c, "note"));
            note.at = NumberKey(n, "at", c, 0, 0, 10000, "beats") * beat;
            // The length has no default, while "at" falls back to 0 and "vel" to 1.
            note.len = NeedKey(n, "len", c,
                               [](const Json& x, const LoadContext& xc) {
                                   return Number(x, xc, 0.001f, 10000, "beats");
                               }) *
                       beat;
            note.velocity = NumberKey(n, "vel", c, 1, 0, 1);
        }
        out.push_back(std::move(note));
    }
    return out;
}

// "A3:1 C4:0.5*0.7 r:0.5 A3+C4+E4:2 |": notes one after another; a length in beats carries on
// to the following notes until changed; "*v" is a velocity; "r" or "_" rests; "|" is ignored.
std::vector<Note> ParseMelody(const Json& v, const LoadContext& ctx, float beat) {
    if (!v.is_string()) ctx.Fail(v, "expected a melody string like \"A3:1 C4:0.5 r E4\"");
    std::string s = v.get<std::string>();
    std::vector<Note> out;
    // Both are in beats and live across the loop: at is where the next token starts, len is the
    // length carried on. The velocity is set back to 1 for each token instead.
    float at = 0, len = 1;
    std::size_t pos = 0, index = 0;
    while (pos < s.size()) {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
        if (pos >= s.size()) break;
        std::size_t end = pos;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
        std::string token = s.substr(pos, end - pos);
        pos = end;
        // Counts from 1 for the error messages, and bars count too.
        ++index;
        if (token == "|") continue;
        auto fail = [&](const std::string& why) {
            ctx.Fail(v, "note " + std::to_string(index) + " \"" + token + "\": " + why);
        };
        float vel = 1;
        std::string pitch = token;
        // The velocity is cut off before the length, so it must come last. "C4:0.5*0.7" gives 0.7
        // and leaves "C4:0.5", which then gives 0.5 and "C4". In "C4*0.7:0.5" the text after the
        // star is "0.7:0.5", which is no number, so it fails.
        if (auto star = pitch.find('*'); star != std::string::npos) {
            auto value = ParseFloat(pitch.substr(star + 1));
            if (!value || *value < 0 || *value > 1) fail("the velocity after * must be 0 to 1");
            vel = *value;
            pitch = pitch.substr(0, star);
        }
        // This runs before the test for a rest, so "r:0.5" also sets the length for the notes
        // after it.
        if (auto colon = pitch.find(':'); colon != std::string::npos) {
            auto value = ParseFloat(pitch.substr(colon + 1));
            if (!value || *value <= 0 || *value > 10000) fail("the length after : is in beats");
            len = *value;
            pitch = pitch.substr(0, colon);
        }
        if (pitch != "r" && pitch != "_") {
            Note note;
            std::size_t from = 0;
            while (true) {
                std::size_t plus = pitch.find('+', from);
                std::string part =
                    pitch.substr(from, plus == std::string::npos ? plus : plus - from);
                std::optional<float> f = NoteFrequency(part);
                if (!f) {
                    // Names are tried first, then plain hertz: "440" starts with no note letter,
                    // so it is read as a number. An empty part, as in "C4+", is neither and fails.
                    auto hz = ParseFloat(part);
                    if (hz && *hz >= 1 && *hz <= 20000) f = *hz;
                }
                if (!f) fail("\"" + part + "\" is not a note name (like A4, C#3 or Bb2) nor Hz");
                note.freqs.push_back(*f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            // All notes of the chord share the start, length and velocity of their token.
            if (note.freqs.size() > MAX_CHORD) fail("too many notes in one chord");
            note.at = at * beat;
            note.len = len * beat;
            note.velocity = vel;
            out.push_back(std::move(note));
            if (out.size() > MAX_NOTES) fail("a melody may hold at most 4096 notes");
        }
        // Outside the test above, so rests move time on too. "A3:1 C4:0.5 r E4" starts its notes
        // at beats 0, 1 and 2: the rest takes the carried half beat from 1.5 to 2.
        at += len;
    }
    // Reached with nothing but rests and bars, or with an empty string.
    if (out.empty()) ctx.Fail(v, "a melody needs at least one note");
    return out;
}

// Reads the keys that only a wave layer has. Which of them are required depends on the Scope: at
// the top level an oscillator must name its pitch, while inside an instrument the note supplies
// it.
void ParseTone(Layer& l, const Json& v, const LoadContext& ctx, const Scope& scope) {
    static const std::vector<std::string_view> WAVES = {"sine",  "square", "saw",   "triangle",
                                                        "white", "pink",   "brown", "noise"};
    std::size_t w = Choice(v["wave"], Child(ctx, "wave"), WAVES);
    // Position 7, "noise", is a second name for white. The other seven are cast directly, so their
    // order must match the Wave enum.
    l.wave = w == 7 ? Wave::White : static_cast<Wave>(w);
    if (IsNoise(l.wave)) {
        for (const char* k : {"duty", "freq", "ratio", "detune", "sweep", "vibrato"})
            if (v.contains(k)) Child(ctx, k).Fail(v[k], "noise has no pitch");
    } else {
        if (v.contains("duty") && l.wave != Wave::Square)
            Child(ctx, "duty").Fail(v["duty"], "duty is for square waves only");
        l.duty = NumberKey(v, "duty", ctx, 0.5f, 0.01f, 0.99f);
        if (v.contains("freq") && v.contains("ratio"))
            Child(ctx, "ratio").Fail(v["ratio"], "give freq or ratio, not both");
        if (v.contains("freq")) l.freq = Frequency(v["freq"], Child(ctx, "freq"));
        // A ratio needs a note's pitch to work from, so it is refused where no note plays the
        // layer.
        if (v.contains("ratio") && !scope.hasFreq)
            Child(ctx, "ratio").Fail(v["ratio"], "ratio is for layers inside an instrument");
        l.ratio = NumberKey(v, "ratio", ctx, 1, 0.01f, 64);
        if (!l.freq && !scope.hasFreq)
            Missing(ctx, "freq", "an oscillator needs freq: Hz, or a note name like \"A3\"");
        l.detune = NumberKey(v, "detune", ctx, 0, -1200, 1200, "cents");
        if (v.contains("sweep")) {
            const Json& s = v["sweep"];
            LoadContext sc = Child(ctx, "sweep");
            ExpectObject(s, sc, "expected {to, curve, time} or {by, curve, time}");
            CheckKeys(s, sc, {"to", "by", "curve", "time"});
            // Equal answers mean both keys or neither, and either case is refused. Past this point
            // exactly one of them is set.
            if (s.contains("to") == s.contains("by"))
                sc.Fail(s, "a sweep needs \"to\" (Hz or a note) or \"by\" (semitones), not both");
            Sweep sw;
            if (s.contains("to")) sw.toHz = Frequency(s["to"], Child(sc, "to"));
            // Stays 0 when the sweep is given as "to", so toHz being set is what tells the two
            // forms apart.
            sw.bySemitones = NumberKey(s, "by", sc, 0, -96, 96, "semitones");
            sw.curve = CurveKey(s, sc, Curve::Exponential);
            if (s.contains("time")) sw.time = Seconds(s["time"], Child(sc, "time"), 0.001f, 120);
            l.sweep = sw;
        }
        if (v.contains("vibrato"))
            l.vibrato = ParseLfo(v["vibrato"], Child(ctx, "vibrato"), 0.2f, 24, "semitones");
    }
    // Placed after the branch so that noise is held to it as well as oscillators.
    if (!v.contains("duration") && !scope.hasDuration)
        Missing(ctx, "duration",
                "a tone needs a duration in seconds (unless it plays notes or the sound has a "
                "length)");
}

Layer ParseLayer(const Json& v, const LoadContext& ctx, const Scope& scope) {
    ExpectObject(v, ctx, "expected a layer {wave | layers | notes | melody | sound, ...}");
    // Tested before any key is read, so deep nesting stops here instead of recursing further. The
    // top layers have depth 0.
    if (scope.depth > MAX_DEPTH)
        ctx.Fail(v, "layers nest more than " + std::to_string(MAX_DEPTH) + " deep");
    Layer l;
    l.key = ctx.key;
    // The path leaves out the recipe name, so the id follows the layer's place: moving it from
    // layers[0] to layers[1] gives it another id, unless a seed replaces it below.
    l.id = Fnv1a(scope.relative);
    // Each true adds one. Notes and melody together count as one, so a layer with both gets past
    // here and meets the clearer message in the Notes case.
    int kinds = v.contains("wave") + v.contains("layers") +
                (v.contains("notes") || v.contains("melody")) + v.contains("sound");
    if (kinds != 1)
        ctx.Fail(v, "a layer needs exactly one of wave, layers, notes (or melody) and sound");
    std::vector<std::string_view> allowed = COMMON_KEYS;
    // A wave layer changes neither this nor l.kind, so it relies on Layer starting out as Tone.
    const std::vector<std::string_view>* own = &TONE_KEYS;
    if (v.contains("layers")) {
        l.kind = Layer::Kind::Group;
        own = &GROUP_KEYS;
    } else if (v.contains("notes") || v.contains("melody")) {
        l.kind = Layer::Kind::Notes;
        own = &NOTES_KEYS;
    } else if (v.contains("sound")) {
        l.kind = Layer::Kind::Clip;
        own = &CLIP_KEYS;
    }
    allowed.insert(allowed.end(), own->begin(), own->end());
    CheckKeys(v, ctx, allowed);

    // Two layers given one seed draw the same noise and wobble: two formants of one voice.
    if (v.contains("seed"))
        l.id = static_cast<std::uint64_t>(IntegerKey(v, "seed", ctx, 0, 0, 4294967295ll)) ^
               0x5eedc0deull;
    // From here the keys shared by all kinds are read, before the switch, because a group's
    // duration must be known when its inner layers are parsed.
    l.start = SecondsKey(v, "start", ctx, 0, 0, MAX_CLIP_SECONDS);
    l.gain = NumberKey(v, "gain", ctx, 1, 0, 16);
    if (v.contains("duration"))
        l.duration = Seconds(v["duration"], Child(ctx, "duration"), 0.001f, MAX_CLIP_SECONDS);
    if (v.contains("envelope")) l.envelope = ParseEnvelope(v["envelope"], Child(ctx, "envelope"));
    if (v.contains("filter") && v.contains("filters"))
        Child(ctx, "filters").Fail(v["filters"], "give filter or filters, not both");
    if (v.contains("filter")) l.filters.push_back(ParseFilter(v["filter"], Child(ctx, "filter")));
    if (v.contains("filters")) {
        LoadContext fc = Child(ctx, "filters");
        ExpectList(v["filters"], fc, MAX_LIST);
        for (std::size_t i = 0; i < v["filters"].size(); ++i)
            l.filters.push_back(ParseFilter(v["filters"][i], At(fc, i)));
    }
    if (v.contains("tremolo"))
        l.tremolo = ParseLfo(v["tremolo"], Child(ctx, "tremolo"), 0.5f, 1, "");
    if (v.contains("effects")) l.effects = ParseEffects(v["effects"], Child(ctx, "effects"));
    if (v.contains("repeat")) l.repeat = ParseRepeat(v["repeat"], Child(ctx, "repeat"));

    switch (l.kind) {
        case Layer::Kind::Tone:
            ParseTone(l, v, ctx, scope);
            break;
        case Layer::Kind::Group: {
            LoadContext lc = Child(ctx, "layers");
            ExpectList(v["layers"], lc, MAX_LIST);
            if (v["layers"].empty()) lc.Fail(v["layers"], "expected at least one layer");
            // A copy, so what is set for these inner layers does not reach the group's siblings.
            Scope inner = scope;
            inner.depth = scope.depth + 1;
            // A group with a duration of 2 lets its tones leave out theirs, even in a recipe with
            // no length.
            inner.hasDuration = scope.hasDuration || l.duration.has_value();
            for (std::size_t i = 0; i < v["layers"].size(); ++i) {
                // Builds paths such as "layers[1].layers[0]", which give inner layers ids of their
                // own.
                inner.relative = scope.relative + ".layers[" + std::to_string(i) + "]";
                l.layers.push_back(ParseLayer(v["layers"][i], At(lc, i), inner));
            }
            break;
        }
        case Layer::Kind::Notes: {
            if (scope.inInstrument) ctx.Fail(v, "an instrument cannot play notes of its own");
            if (v.contains("notes") && v.contains("melody"))
                Child(ctx, "melody").Fail(v["melody"], "give notes or melody, not both");
            // The recipe's tempo is only the default here; a tempo of 120 makes beat 0.5 s.
            float tempo = NumberKey(v, "tempo", ctx, scope.tempo, 10, 600, "beats a minute");
            float beat = 60.0f / tempo;
            l.gate = NumberKey(v, "gate", ctx, 1, 0.01f, 4);
            float transpose = NumberKey(v, "transpose", ctx, 0, -48, 48, "semitones");
            l.notes = v.contains("notes") ? ParseNoteList(v["notes"], Child(ctx, "notes"), beat)
                                          : ParseMelody(v["melody"], Child(ctx, "melody"), beat);
            // Twelve semitones double the frequency: 12 gives a shift of 2, -12 gives 0.5.
            float shift = std::pow(2.0f, transpose / 12.0f);
            // Transposing can leave the range Frequency accepts, so the result is held to it: C9,
            // about 8372 Hz, raised by 48 semitones would be near 134000 Hz and becomes 20000.
            for (auto& n : l.notes)
                for (auto& f : n.freqs) f = std::clamp(f * shift, 1.0f, 20000.0f);
            if (!v.contains("instrument"))
                Missing(ctx, "instrument",
                        "notes need an instrument: a layer such as "
                        "{\"wave\": \"triangle\", \"envelope\": [...]}");
            Scope inner = scope;
            inner.depth = scope.depth + 1;
            // Each note brings a pitch and a length, so layers inside may leave out freq and
            // duration, but may not play notes themselves.
            inner.hasFreq = inner.hasDuration = inner.inInstrument = true;
            inner.relative = scope.relative + ".instrument";
            // Held by shared pointer, so copies of this layer share the one parsed instrument.
            l.instrument = std::make_shared<Layer>(
                ParseLayer(v["instrument"], Child(ctx, "instrument"), inner));
            break;
        }
        case Layer::Kind::Clip: {
            const Json& s = v["sound"];
            // The type is tested before the text is read. Only the name is kept, so a name that
            // matches no sound passes here.
            if (!s.is_string() || s.get<std::string>().empty())
                Child(ctx, "sound").Fail(s, "expected the name of another sound");
            l.sound = s.get<std::string>();
            l.pitch = NumberKey(v, "pitch", ctx, 1, 0.05f, 8);
            if (v.contains("root")) {
                if (!scope.hasFreq)
                    Child(ctx, "root").Fail(v["root"], "root is for sounds inside an instrument");
                l.root = Frequency(v["root"], Child(ctx, "root"));
            }
            break;
        }
    }
    return l;
}

}  // namespace

Recipe ParseRecipe(const std::string& name, const Json& body, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    // Paths start from the recipe name, to which Child and At add their steps.
    ctx.key = name;
    ExpectObject(body, ctx, "expected a sound recipe {layers: [...], ...}");
    CheckKeys(body, ctx,
              {"layers", "length", "tempo", "seed", "peak", "normalize", "fadeIn", "fadeOut",
               "loopCrossfade", "effects"});
    Recipe r;
    r.name = name;
    r.file = file;
    if (body.contains("length"))
        r.length = Seconds(body["length"], Child(ctx, "length"), 0.001f, MAX_CLIP_SECONDS);
    // Without a seed the low 32 bits of the name's hash are used, so the same name gives the same
    // seed on each load and renaming the sound changes it.
    r.seed = body.contains("seed")
                 ? static_cast<std::uint32_t>(IntegerKey(body, "seed", ctx, 0, 0, 4294967295ll))
                 : static_cast<std::uint32_t>(Fnv1a(name));
    // A recipe may lower the peak but not raise it above PEAK_CEILING, which is also the default.
    r.peak = NumberKey(body, "peak", ctx, PEAK_CEILING, 0.001f, PEAK_CEILING);
    if (body.contains("normalize")) {
        const Json& n = body["normalize"];
        if (!n.is_boolean()) Child(ctx, "normalize").Fail(n, "expected true or false");
        r.normalize = n.get<bool>();
    }
    r.fadeIn = SecondsKey(body, "fadeIn", ctx, 0, 0, MAX_CLIP_SECONDS);
    r.fadeOut = SecondsKey(body, "fadeOut", ctx, 0, 0, MAX_CLIP_SECONDS);
    if (body.contains("loopCrossfade")) {
        LoadContext lc = Child(ctx, "loopCrossfade");
        if (!r.length) lc.Fail(body["loopCrossfade"], "a looping sound needs a length");
        // At most half the length, so a 4 second loop may crossfade for up to 2 seconds. The
        // length must have been read by now.
        r.loopCrossfade = Seconds(body["loopCrossfade"], lc, 0.001f, *r.length / 2);
    }
    if (r.length && r.fadeIn + r.fadeOut > *r.length)
        Child(ctx, "fadeOut").Fail(body["fadeOut"], "fadeIn and fadeOut are longer than length");
    Scope scope;
    scope.hasDuration = r.length.has_value();
    scope.tempo = NumberKey(body, "tempo", ctx, 60, 10, 600, "beats a minute");
    if (!body.contains("layers")) Missing(ctx, "layers", "a sound needs at least one layer");
    LoadContext lc = Child(ctx, "layers");
    ExpectList(body["layers"], lc, MAX_LIST);
    if (body["layers"].empty()) lc.Fail(body["layers"], "expected at least one layer");
    // One Scope serves all top layers, with only the path changed between them, as ParseLayer
    // works on copies when it goes deeper.
    for (std::size_t i = 0; i < body["layers"].size(); ++i) {
        scope.relative = "layers[" + std::to_string(i) + "]";
        r.layers.push_back(ParseLayer(body["layers"][i], At(lc, i), scope));
    }
    if (body.contains("effects")) r.effects = ParseEffects(body["effects"], Child(ctx, "effects"));
    return r;
}

}  // namespace engine::synth
