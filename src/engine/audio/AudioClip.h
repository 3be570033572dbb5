// Sound data the game plays: mono float PCM at one sample rate, named so data can refer to it.
// Clips are made once when the assets load and shared by every source that plays them. A clip
// made from a recipe knows its length at once but makes its samples the first time they are
// asked for, so a headless run that never hears a sound never pays for synthesising it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/FieldCodec.h"

namespace engine {

class AudioClip {
public:
    // Every clip of the game is mono float PCM at this rate.
    static constexpr int SAMPLE_RATE = 44100;
    using Synthesizer = std::function<std::vector<float>()>;

    // A clip of ready samples (tests, or sound files the project makes itself).
    AudioClip(std::string name, std::vector<float> samples);
    // A clip of `sampleCount` samples that `synth` makes on first use. Whatever `synth` returns
    // is cut or padded to that count, so the length never changes after load.
    AudioClip(std::string name, std::size_t sampleCount, Synthesizer synth);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return SAMPLE_RATE; }
    std::size_t SampleCount() const { return sampleCount_; }
    // Seconds.
    double Length() const { return static_cast<double>(sampleCount_) / SAMPLE_RATE; }
    // The samples, made now if they have not been yet. Safe to call from several threads.
    const std::vector<float>& Samples() const;
    bool IsSynthesized() const;

private:
    std::string name_;
    std::size_t sampleCount_;
    mutable Synthesizer synth_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{false};
};

// A field naming a clip of the sound library. Parsing resolves it at once when the library is
// loaded (it loads before templates), so a playing source reaches its clip through a pointer.
// A ref made from code by name only resolves on first use. Empty means "no clip".
struct AudioClipRef {
    std::string name;
    std::shared_ptr<const AudioClip> clip;

    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<const AudioClip> c)  // NOLINT: a clip reads naturally as a ref
        : name(c ? c->Name() : std::string()), clip(std::move(c)) {}
    static AudioClipRef Named(std::string n) {
        AudioClipRef r;
        r.name = std::move(n);
        return r;
    }

    bool Empty() const { return name.empty() && !clip; }
    const AudioClip* Get() const { return clip.get(); }
    bool operator==(const AudioClipRef& o) const { return name == o.name && clip == o.clip; }
};

template <>
struct FieldCodec<AudioClipRef> {
    static const char* Name() { return "sound"; }
    static AudioClipRef Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const AudioClipRef& v) { return v.name; }
};

}  // namespace engine
