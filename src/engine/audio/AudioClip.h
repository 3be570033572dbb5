// Sound data the game plays: mono PCM at one sample rate, named so data can refer to it. Clips
// are made once when the assets load and shared by every source that plays them. A clip made
// from a recipe knows its length at once but makes its samples the first time they are asked
// for, so a headless run that never hears a sound never pays for synthesising it.
//
// Samples come in two forms. Float samples (Samples()) are kept once made, for what reads them
// again and again: a recipe layering another clip, tests and tools. A sound device takes 16-bit
// samples (TakePcm16()) and keeps its own copy, so the clip hands them over and keeps nothing:
// every sound of the game then sits in memory once, at two bytes a sample.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    using Pcm16 = std::vector<std::int16_t>;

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
    // The float samples, made now if they have not been yet, and kept. Safe to call from
    // several threads.
    const std::vector<float>& Samples() const;
    // Makes the 16-bit samples ahead of TakePcm16, so the first play does not wait for them
    // (a helper thread does this for every clip at start-up). Nothing once they are taken.
    void MakePcm16() const;
    // The 16-bit samples, for a device that keeps them itself: those MakePcm16 made, or made
    // now (again, if they were taken before). The clip keeps no 16-bit samples after.
    Pcm16 TakePcm16() const;
    // Whether any samples were made, in either form.
    bool IsSynthesized() const;

    // The one rounding from float samples to 16-bit ones, clamped to full scale.
    static Pcm16 ToPcm16(const std::vector<float>& samples);

private:
    // Float samples at the clip's length: the kept ones, or made for the caller alone.
    std::vector<float> Render() const;  // called with mutex_ held
    Pcm16 RenderPcm16() const;          // the same

    std::string name_;
    std::size_t sampleCount_;
    Synthesizer synth_;
    mutable std::mutex mutex_;
    mutable std::vector<float> samples_;
    mutable Pcm16 pcm16_;
    mutable bool floatsReady_ = false;
    mutable bool pcm16Ready_ = false;
    mutable bool pcm16Taken_ = false;
    mutable std::atomic<bool> made_{false};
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
