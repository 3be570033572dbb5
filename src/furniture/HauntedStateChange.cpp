/*
 * Waits a random time after Start, then plays a sound and fires the animator's trigger, once; in a
 * free game the wait is not begun.
 */
#include "furniture/HauntedStateChange.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "flow/GameManager.h"
#include "furniture/FurnitureSound.h"

namespace game {

void HauntedStateChange::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
}

void HauntedStateChange::Start() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->isFreeGame) return;
    StartCoroutine(HauntAfterWait());
}

engine::Routine HauntedStateChange::HauntAfterWait() {
    co_await engine::WaitForSeconds(engine::Random::Range(minWaitTime, maxWaitTime));
    // Read after the wait, not before it; without an animator the sound is skipped too.
    engine::Animator* anim = animator_.Get();
    if (!anim) co_return;
    RandomizeSfxFrom(hauntSound);
    anim->SetTrigger("Haunt");
}

}  // namespace game
