#include "engine/ui/Graphic.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Frame times add up to a duration with float rounding; without slack a 1 s fade at 60 frames a
// second could need a 61st frame to arrive.
constexpr double ARRIVAL_SLACK = 1e-5;
}  // namespace

void Graphic::SetDisplayAlpha(float alpha) {
    displayAlpha_ = Clamp01(alpha);
    fading_ = false;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    const float target = Clamp01(alpha);
    if (!(duration > 0)) {
        SetDisplayAlpha(target);
        return;
    }
    UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    if (!ui) {
        Log("CrossFadeAlpha: this world has no UI system; the alpha was set at once");
        SetDisplayAlpha(target);
        return;
    }
    fading_ = true;
    fadeIgnoresTimeScale_ = ignoreTimeScale;
    fadeFrom_ = displayAlpha_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    ui->TrackFade(this);
}

bool Graphic::StepFade(float scaledDt, float unscaledDt) {
    if (!fading_) return false;
    fadeElapsed_ += fadeIgnoresTimeScale_ ? unscaledDt : scaledDt;
    if (fadeElapsed_ + ARRIVAL_SLACK >= fadeDuration_) {
        displayAlpha_ = fadeTo_;
        fading_ = false;
        return false;
    }
    displayAlpha_ = Lerp(fadeFrom_, fadeTo_, static_cast<float>(fadeElapsed_ / fadeDuration_));
    return true;
}

}  // namespace engine
