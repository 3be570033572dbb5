// The player's torch, on his child "Torch". Its animator holds the state: the bool "Torch On"
// and the integer "Torch Size" (a larger value is a larger light). Hiding places switch it off
// and on, ghosts make it flicker, shrink or go out, and in the free game it weakens by itself at
// the run timer's milestones. The light is the child "Light": a soft glow whose picture, and the
// radius of its Light2D in the camera's darkness, follow the size; both show only while the
// torch is on.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Torch : public engine::Component {
public:
    // The light's picture for sizes 0, 1, 2 and 3 and up, each larger than the last; below 0
    // the light is gone.
    static constexpr const char* LIGHT_SPRITES[] = {"Torch0", "Torch1", "Torch2", "Torch3"};
    // How far the light cuts into the dark at each size, world units: the pictures' radii.
    static constexpr float LIGHT_RADII[] = {1.5f, 2.5f, 3.5f, 4.5f};

    engine::AudioClipRef clickSoundOn, clickSoundOff;
    engine::AudioClipRef zapSoundOn, zapSoundOff;
    bool isFlickering = false;
    bool hasDoneIsfreeAchivementTime2 = false;
    bool hasDoneIsfreeAchivementTime3 = false;
    bool hasDoneIsfreeAchivementTime4 = false;

    void TurnOn();
    // Deferred while flickering: it happens once the flicker is over.
    void TurnOff();
    void ZapOn();
    void ZapOff();
    // Off at once and silently, flicker or not.
    void ForceTurnOff();
    // Flickers for a while and ends one size smaller.
    void ReduceSize();
    bool IsOn() const;
    int Size() const;
    void CentrePosition();

    void Awake() override;
    void Update() override;

private:
    void SwitchOn(const engine::AudioClipRef& sound);
    void SwitchOff(const engine::AudioClipRef& sound);
    void Play(const engine::AudioClipRef& sound);
    void SyncLight();
    engine::SpriteRenderer* LightRenderer() const;
    engine::Routine Flicker();
    engine::Routine TurnOnAfterFlicker();
    engine::Routine TurnOffAfterFlicker();

    engine::Animator* animator_ = nullptr;
    engine::Ref<engine::GameObject> light_;
    bool hiddenForDebug_ = false;
};

}  // namespace game
