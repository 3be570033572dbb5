/*
 * Makes a clip's samples on demand and resolves sound names found in data. The calls that hand out
 * or prepare samples hold the mutex while Render runs the recipe or copies the kept floats. Floats
 * stay with the clip, while 16-bit samples are moved out to the caller.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Assets.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)),
      sampleCount_(samples.size()),
      samples_(std::move(samples)),
      floatsReady_(true),
      made_(true) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, Synthesizer synth)
    : name_(std::move(name)), sampleCount_(sampleCount), synth_(std::move(synth)) {}

AudioClip::Pcm16 AudioClip::RenderPcm16() const {
    return floatsReady_ ? ToPcm16(samples_) : ToPcm16(Render());
}

std::vector<float> AudioClip::Render() const {
    if (floatsReady_) return samples_;
    std::vector<float> out = synth_ ? synth_() : std::vector<float>();
    out.resize(sampleCount_, 0.0f);
    made_ = true;
    return out;
}

const std::vector<float>& AudioClip::Samples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!floatsReady_) {
        samples_ = Render();
        floatsReady_ = true;
    }
    return samples_;
}

void AudioClip::MakePcm16() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // After a take, a late call from a helper thread would fill a buffer the clip has already
    // given up, so it ends here.
    if (pcm16Ready_ || pcm16Taken_) return;
    pcm16_ = RenderPcm16();
    pcm16Ready_ = true;
}

AudioClip::Pcm16 AudioClip::TakePcm16() const {
    std::lock_guard<std::mutex> lock(mutex_);
    pcm16Taken_ = true;
    if (pcm16Ready_) {
        pcm16Ready_ = false;
        return std::move(pcm16_);
    }
    return RenderPcm16();
}

bool AudioClip::IsSynthesized() const {
    return made_;
}

AudioClip::Pcm16 AudioClip::ToPcm16(const std::vector<float>& samples) {
    Pcm16 out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

AudioClipRef FieldCodec<AudioClipRef>::Parse(const Json& v, const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected the name of a sound");
    AudioClipRef ref = AudioClipRef::Named(v.get<std::string>());
    if (ref.name.empty()) return ref;
    const SoundLibrary* sounds = ctx.assets ? ctx.assets->Library<SoundLibrary>() : nullptr;
    if (sounds) ref.clip = sounds->Find(ref.name);
    // The deferred check holds its own copy of the name and only reports a missing sound. The
    // ref's clip stays null until AudioSource::Resolve fills it on first use.
    if (!ref.clip) {
        std::string name = ref.name;
        ctx.Later([name](const LoadContext& c) {
            const SoundLibrary* lib = c.assets ? c.assets->Library<SoundLibrary>() : nullptr;
            if (!lib || !lib->Has(name)) c.Fail(name, "no sound by that name");
        });
    }
    return ref;
}

}  // namespace engine
