/*
 * Keeps the torch's on/off state and size in its animator and derives the visible light from them.
 * The public switching calls lead to SwitchOn and SwitchOff with their own sounds, and SyncLight
 * then carries the state over to the light child. Update repeats that each frame, which is how
 * size changes made by the Flicker coroutine and changes in the carrier's visibility reach the
 * light. While isFlickering is set, a switch-off is put off and a switch-on is repeated
 * afterwards. Awake has to find the animator first; without one the torch reads as off.
 */
#include "actors/Torch.h"

#include "actors/Player.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

namespace {
constexpr const char* TORCH_ON = "Torch On";
constexpr const char* TORCH_SIZE = "Torch Size";
// A flicker shows this many random sizes, each for a random 0.1 to 0.5 s.
constexpr int FLICKER_STEPS = 16;
}  // namespace

void Torch::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    light_ = gameObject().FindChild("Light");
    GameManager* gm = GameManager::instance;
    if (animator_) {
        // Starts at 2 and loses one size per dead ghost: with only the bathroom ghost dead it is 2
        // - 1 = 1, with both dead 0, which is still a visible size once lit.
        int alive = 2;
        if (gm && gm->isBathroomGhostDead) --alive;
        if (gm && gm->isBedroomGhostDead) --alive;
        animator_->SetInteger(TORCH_SIZE, alive);
        animator_->SetBool(TORCH_ON, false);
    }
    if (gm && gm->isDebugMode) hiddenForDebug_ = true;
    if (gm && gm->isFreeGame) CentrePosition();
    SyncLight();
}

void Torch::Update() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->isFreeGame && IsOn()) {
        // The else chain handles at most one milestone a frame, and each done flag makes its
        // milestone act once. One reached while the torch is off stays pending, because the outer
        // test needs IsOn().
        if (gm->isfreeAchivementTime2 && !hasDoneIsfreeAchivementTime2) {
            hasDoneIsfreeAchivementTime2 = true;
            ReduceSize();
        } else if (gm->isfreeAchivementTime3 && !hasDoneIsfreeAchivementTime3) {
            hasDoneIsfreeAchivementTime3 = true;
            ReduceSize();
        } else if (gm->isfreeAchivementTime4 && !hasDoneIsfreeAchivementTime4) {
            hasDoneIsfreeAchivementTime4 = true;
            ZapOff();
        }
    }
    SyncLight();
}

bool Torch::IsOn() const {
    return animator_ && animator_->GetBool(TORCH_ON);
}

int Torch::Size() const {
    return animator_ ? animator_->GetInteger(TORCH_SIZE) : 0;
}

void Torch::CentrePosition() {
    gameObject().SetLocalPosition({0, 0, 0});
}

engine::SpriteRenderer* Torch::LightRenderer() const {
    return light_ ? light_->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Torch::SyncLight() {
    if (!light_) return;
    const int size = Size();
    // While whoever carries it is unseen (between rooms, hiding), so is its light.
    const Player* carrier = gameObject().GetComponentInParent<Player>();
    const bool lit = IsOn() && size >= 0 && (!carrier || carrier->IsSpriteVisible());
    constexpr int LAST = static_cast<int>(std::size(LIGHT_SPRITES)) - 1;
    // Sizes outside the tables still get a valid index: -1 gives 0 and 5 gives 3. A negative size
    // is not shown in any case, since lit is false for it.
    const int index = std::clamp(size, 0, LAST);
    if (engine::SpriteRenderer* renderer = LightRenderer()) {
        // Debug mode hides the glow so the room can be seen; the light itself still shines.
        renderer->SetEnabled(lit && !hiddenForDebug_);
        if (renderer->sprite != LIGHT_SPRITES[index]) renderer->SetSprite(LIGHT_SPRITES[index]);
    }
    if (auto* glow = light_->GetComponent<engine::Light2D>()) {
        glow->SetEnabled(lit);
        glow->radius = LIGHT_RADII[index];
    }
}

void Torch::Play(const engine::AudioClipRef& sound) {
    if (SoundManager::instance && !sound.Empty()) SoundManager::instance->RandomizeSfx({sound});
}

void Torch::TurnOn() {
    SwitchOn(clickSoundOn);
}

void Torch::ZapOn() {
    SwitchOn(zapSoundOn);
}

void Torch::TurnOff() {
    SwitchOff(clickSoundOff);
}

void Torch::ZapOff() {
    SwitchOff(zapSoundOff);
}

void Torch::SwitchOn(const engine::AudioClipRef& sound) {
    CentrePosition();
    if (!animator_) return;
    // Switching on acts at once and again once a flicker is over, so the flicker cannot leave
    // the torch dark.
    if (isFlickering) StartCoroutine(TurnOnAfterFlicker());
    // The sound marks a real change only, so the repeat after a flicker is silent if the torch is
    // still on.
    if (!IsOn()) {
        animator_->SetBool(TORCH_ON, true);
        Play(sound);
    }
    SyncLight();
}

void Torch::SwitchOff(const engine::AudioClipRef& sound) {
    if (!animator_) return;
    if (isFlickering) {
        StartCoroutine(TurnOffAfterFlicker());
        return;
    }
    if (IsOn()) {
        animator_->SetBool(TORCH_ON, false);
        Play(sound);
    }
    SyncLight();
}

void Torch::ForceTurnOff() {
    // Written directly, because SwitchOff would wait for a running flicker to end.
    if (animator_) animator_->SetBool(TORCH_ON, false);
    SyncLight();
}

void Torch::ReduceSize() {
    if (!animator_) return;
    if (!IsOn()) ZapOn();
    StartCoroutine(Flicker());
}

engine::Routine Torch::Flicker() {
    if (auto* r = LightRenderer()) r->color = {1, 1, 1, 0.95f};
    isFlickering = true;
    // Read before the loop overwrites the size, as the result is counted from it: a torch of size
    // 2 flickers for 16 steps, 1.6 to 8 s in all, and settles at 1. From 0 it ends at -1, where
    // SyncLight shows no light although the torch is on.
    const int startingSize = Size();
    for (int count = 0; count < FLICKER_STEPS; ++count) {
        // A float draw cut to a whole number: 0 or 1, and 2 only when the draw is exactly 2.
        if (animator_)
            animator_->SetInteger(TORCH_SIZE, static_cast<int>(engine::Random::Range(0.0f, 2.0f)));
        co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 0.5f));
    }
    isFlickering = false;
    if (animator_) animator_->SetInteger(TORCH_SIZE, startingSize - 1);
    if (auto* r = LightRenderer()) r->color.a = 1;
}

engine::Routine Torch::TurnOnAfterFlicker() {
    while (isFlickering) co_await engine::WaitForSeconds(1);
    TurnOn();
}

engine::Routine Torch::TurnOffAfterFlicker() {
    while (isFlickering) co_await engine::WaitForSeconds(1);
    // isFlickering was false at the last look, so this call switches at once instead of queueing
    // another wait. The flag is polled once a second, so the torch can stay lit for about that
    // long after the flicker.
    TurnOff();
}

}  // namespace game
