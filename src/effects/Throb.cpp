#include "effects/Throb.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace game {

void Throb::SetSecondsBetweenThrobs(float seconds) {
    if (std::isnan(seconds)) return;  // keeps the last pause rather than waiting for ever
    // Ordered by hand so that bounds set the wrong way round still give a pause between them.
    const float lo = std::min(minSecondsBetweenThrobs, maxSecondsBetweenThrobs);
    const float hi = std::max(minSecondsBetweenThrobs, maxSecondsBetweenThrobs);
    secondsBetweenThrobs = std::clamp(seconds, lo, hi);
}

bool Throb::FindTint() {
    if (sprite_ || graphic_) return true;
    sprite_ = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite_) graphic_ = gameObject().GetComponent<engine::Graphic>();
    return sprite_ || graphic_;
}

void Throb::Awake() {
    if (FindTint()) restAlpha_ = Alpha();
    sound_ = gameObject().GetComponent<engine::AudioSource>();
    SetSecondsBetweenThrobs(secondsBetweenThrobs);  // a template's pause obeys the bounds too
}

void Throb::Update() {
    if (isGoing && !isThrobing) BeatOnce();
}

void Throb::BeatOnce() {
    if (isThrobing || !IsActiveAndEnabled()) return;
    if (!FindTint()) return;  // nothing to pulse
    isThrobing = true;
    StartCoroutine(Heartbeat());
}

void Throb::OnDisable() {
    // Hiding the object stops the heartbeat's routine; without this the flag would stay set
    // and the heart would never beat again once shown, nor would a glow caught at its height
    // ever fade.
    if (isThrobing) SetAlpha(restAlpha_);
    isThrobing = false;
    isFadingIn = false;
    isFadingOut = false;
}

float Throb::Alpha() const {
    if (sprite_) return sprite_->color.a;
    if (graphic_) return graphic_->color.a;
    return 0.0f;
}

void Throb::SetAlpha(float alpha) {
    if (sprite_) sprite_->color.a = alpha;
    if (graphic_) graphic_->color.a = alpha;
}

engine::Routine Throb::Pulse(bool soundAtPeak) {
    isFadingOut = false;
    isFadingIn = true;
    // A speed of 0 or less could never reach the bound; such a pulse ends at once. So does one
    // whose sprite has gone.
    while ((sprite_ || graphic_) && throbSpeed > 0 && Alpha() <= maxAlpha) {
        SetAlpha(Alpha() + throbSpeed * GetWorld().time.deltaTime);
        co_await engine::NextFrame();
    }
    if (soundAtPeak && sound_ && !sound_->clip.Empty()) sound_->PlayOneShot(sound_->clip);
    isFadingIn = false;
    isFadingOut = true;
    while ((sprite_ || graphic_) && throbSpeed > 0 && Alpha() >= minAlpha) {
        SetAlpha(Alpha() - throbSpeed * GetWorld().time.deltaTime);
        co_await engine::NextFrame();
    }
}

engine::Routine Throb::Heartbeat() {
    isThrobing = true;
    if (!sound_) sound_ = gameObject().GetComponent<engine::AudioSource>();
    if (engine::trace::Enabled())
        engine::trace::Emit("heartbeat", engine::Json{{"object", gameObject().name},
                                                      {"pause", secondsBetweenThrobs},
                                                      {"going", isGoing}});
    co_await Pulse(true);
    co_await Pulse(false);
    isFadingOut = false;
    co_await engine::WaitForSeconds(secondsBetweenThrobs);
    isThrobing = false;
}

}  // namespace game
