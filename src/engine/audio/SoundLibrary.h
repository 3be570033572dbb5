// The game's sounds, synthesised from recipes in <assets>/sounds/*.json (read in sorted order;
// a name defined twice is an error). Each file maps sound names to recipes. The same recipe
// always gives the same samples: noise comes from the recipe's own seed, never from the game's
// generator. src/engine/audio/README.md has worked examples; in short:
//
//   "heartbeat": {                        // a sound; every key but "layers" may be left out
//     "length": 2,                        // seconds (at most 120); default: until the last
//                                         //   layer, echo or reverb tail has died away
//     "tempo": 60,                        // beats a minute for notes (default 60: beat = second)
//     "seed": 7,                          // noise seed; default: made from the sound's name
//     "peak": 0.89,                       // the loudest sample; at most 0.89, so nothing clips
//     "normalize": true,                  // scale to exactly peak (false: only turn down)
//     "fadeIn": 0, "fadeOut": 0.1,        // seconds, at the start and end of the whole sound
//     "loopCrossfade": 0.2,               // for loops (needs length): fades the end into the
//                                         //   start so the seam is seamless
//     "effects": [ ...effects... ],       // run over the whole mix
//     "layers": [ ...layers... ]
//   }
//
// A layer is one of four kinds, told apart by its key: "wave" (a tone or noise), "layers" (a
// group), "notes" or "melody" (an instrument playing notes), "sound" (another sound, resampled).
// Every layer may have:
//   "start": 0.1 (s), "gain": 0.8, "duration": 0.3 (s; a tone holds this long, then releases;
//   a group, notes or sound is cut or padded to it),
//   "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.2, "curve": "exp"}
//     or [attack, decay, sustain, release]; tones always have one (default a 3 ms attack and
//     10 ms release, so they never click); on other layers it shapes the whole layer,
//   "filter": {...} or "filters": [{...}], each {"type": "lowpass" | "highpass" | "bandpass" |
//     "notch", "cutoff": Hz, "q": 0.707, "poles": 2 (1: a gentle one-pole, low/highpass only),
//     "to": Hz (sweep the cutoff), "time": s (default the layer's length), "curve": "exp"},
//   "tremolo": {"rate": Hz, "depth": 0..1, "wave": "sine" | "square" | "triangle" | "saw" |
//     "random"},
//   "effects": [{"type": "echo", "delay": s, "feedback": 0..0.95, "mix": 0..1},
//     {"type": "reverb", "time": s to fall 60 dB, "damp": 0..1, "mix": 0..1},
//     {"type": "distort", "drive": 1..100}, {"type": "crush", "bits": 1..16, "rate": Hz},
//     {"type": "ring", "freq": Hz, "mix": 0..1}, or a filter as above with its "type"],
//   "repeat": {"count": 4, "every": 0.5 (s), "decay": 0.8 (gain per repeat), "jitter": s
//     (each repeat up to this late), "vary": 0..1 (each repeat's gain varies by this share)},
//   "seed": 3 (layers with one seed draw the same noise and wobble: formants of one voice).
// Tone: "wave": "sine" | "square" | "saw" | "triangle" | "white" | "pink" | "brown" ("noise" is
//   white), "freq": Hz or a note name ("A4" = 440, "C#3", "Bb2"), "duty": 0.5 (square),
//   "detune": cents, "sweep": {"to": Hz or note | "by": semitones, "time": s, "curve": "exp" |
//   "linear"}, "vibrato": {"rate": Hz, "depth": semitones, "wave": ... as tremolo}. Inside an
//   instrument a tone takes the note's pitch ("ratio": 2 plays an octave up) and length.
// Group: "layers": [...], mixed; children start at the group's start.
// Notes: "instrument": a layer (tone, group or sound) that plays each note, and either
//   "notes": [["A3", 0, 1], ["C4+E4", 1, 0.5, 0.7], {"note": "G4", "at": 2, "len": 1, "vel": 1}]
//   (pitch, start beat, beats held, velocity) or "melody": "A3:1 C4:0.5*0.7 r E4 A3+C4+E4:2"
//   (one after another; ":beats" carries on until changed; "*v" velocity; "r" rests; "|" is
//   ignored). Also "tempo" (overrides the sound's), "transpose": semitones, "gate": 0.9 (share
//   of each note held before its release).
// Sound: "sound": "other_name", "pitch": 1.5 (faster and higher); inside an instrument, "root":
//   the note the sound is at, so notes play it at their pitch.
// A "comment" key is allowed anywhere. Unknown keys, values out of range, a layer lasting more
// than 120 s and more than 1800 s of synthesis in one sound are DataErrors naming the file, the
// key path (door_open.layers[1].filter.cutoff) and the value.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class SoundLibrary : public AssetLibrary {
public:
    // Reads <assets>/sounds (no folder means no sounds).
    void Load(const Assets& assets, LoadContext& ctx) override;
    // Replaces the library with the recipes of every *.json under `dir`, recursively.
    void LoadDirectory(const std::string& dir);
    // Replaces the library with the recipes of one file's contents (tests and tools).
    void LoadJson(const Json& body, const std::string& file);

    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    std::size_t Size() const { return clips_.size(); }

    // Makes every clip's float samples now, on a few threads, and keeps them (tests, tools).
    void SynthesizeAll() const;
    // Makes every clip's 16-bit samples now, on a few threads, for a sound device to take, so
    // no first play waits for them: what a device backend runs at start-up (headless runs never
    // need samples). Only the 16-bit form is kept, until the device takes it.
    void MakeAllPcm16() const;
    static constexpr unsigned MAX_SYNTH_THREADS = 3;

private:
    void Build(const std::vector<std::pair<std::string, Json>>& files);
    void ForEachClipOnThreads(void (*make)(const AudioClip&)) const;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
