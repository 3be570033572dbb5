// The heartbeat: a double pulse of a sprite's alpha, then a pause. The stalker's early warning
// and the bedroom ghost drive it on Mark's child "Throb"; nothing else does.
//
// The pulse moves only the alpha of the SpriteRenderer on the same object, or, with none, of its
// UI graphic (an Image over the screen is never darkened with the house); red, green and blue
// stay as drawn. An AudioSource on the same object with a clip plays that clip once as each
// heartbeat's first pulse peaks, so the thump lands with the glow whatever the pause.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
class Graphic;
class AudioSource;
}  // namespace engine

namespace game {

class Throb : public engine::Component {
public:
    float throbSpeed = 1.0f;  // alpha per second
    float maxAlpha = 0.125f;
    float minAlpha = 0.025f;
    float maxSecondsBetweenThrobs = 2.0f;
    float minSecondsBetweenThrobs = 0.25f;
    // Beat continuously; cleared, the running heartbeat finishes and no new one starts.
    bool isGoing = false;
    bool isThrobing = false;
    bool isFadingIn = false;
    bool isFadingOut = false;

    // The pause after each heartbeat; a write is clamped to [min, max]SecondsBetweenThrobs.
    float SecondsBetweenThrobs() const { return secondsBetweenThrobs; }
    void SetSecondsBetweenThrobs(float seconds);

    // Starts one heartbeat unless one is running.
    void BeatOnce();

    float secondsBetweenThrobs = 1.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Heartbeat();
    // One rise above maxAlpha and fall below minAlpha.
    engine::Routine Pulse(bool soundAtPeak);
    bool FindTint();
    float Alpha() const;
    void SetAlpha(float alpha);

    engine::Ref<engine::SpriteRenderer> sprite_;
    engine::Ref<engine::Graphic> graphic_;
    engine::Ref<engine::AudioSource> sound_;
    float restAlpha_ = 0;  // the alpha it was made with, put back when hidden mid-beat
};

}  // namespace game
