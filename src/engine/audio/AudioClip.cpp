#include "engine/audio/AudioClip.h"

#include "engine/Assets.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), sampleCount_(samples.size()), samples_(std::move(samples)) {
    std::call_once(once_, [this] { ready_ = true; });
}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, Synthesizer synth)
    : name_(std::move(name)), sampleCount_(sampleCount), synth_(std::move(synth)) {}

const std::vector<float>& AudioClip::Samples() const {
    std::call_once(once_, [this] {
        if (synth_) samples_ = synth_();
        samples_.resize(sampleCount_, 0.0f);
        synth_ = nullptr;  // the recipe is not needed again
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::IsSynthesized() const {
    return ready_;
}

AudioClipRef FieldCodec<AudioClipRef>::Parse(const Json& v, const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected the name of a sound");
    AudioClipRef ref = AudioClipRef::Named(v.get<std::string>());
    if (ref.name.empty()) return ref;
    const SoundLibrary* sounds = ctx.assets ? ctx.assets->Library<SoundLibrary>() : nullptr;
    if (sounds) ref.clip = sounds->Find(ref.name);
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
