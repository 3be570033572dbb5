#include "story/Adam_Ending.h"

#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "story/EndingCalls.h"

namespace game {

void Adam_Ending::Awake() {
    Enemy::Awake();
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    StartCoroutine(WaitforJumpScare());
    StartCoroutine(MoveAdam());
}

void Adam_Ending::Update() {
    Enemy::Update();
    if (!DoJumpScare) return;
    DoJumpScare = false;
    JumpScare();
}

engine::Routine Adam_Ending::WaitforJumpScare() {
    co_await engine::WaitForSeconds(JUMP_SCARE_AFTER);
    DoJumpScare = true;
}

engine::Routine Adam_Ending::MoveAdam() {
    // Three steps are asked for; the jump scare at 3 s stops the mover, so only the first is
    // walked.
    for (int i = 0; i < 3; ++i) {
        co_await engine::WaitForSeconds(STEP_EVERY);
        AttemptMove(0, -1);
    }
}

void Adam_Ending::JumpScare() {
    if (animator) animator->SetTrigger("EnemyAttack");
    if (engine::SpriteRenderer* sprite = Sprite()) {
        sprite->sortingOrder = 0;
        sprite->sortingLayerName = "Jumpscare";
    }
    stopMoving = true;
    if (!JumpScareSound.empty()) {
        // A draw for the ear only: the game's own sequence is left where it was.
        const int pick = EffectRandom::Range(0, static_cast<int>(JumpScareSound.size()));
        PlayClip(JumpScareSound[static_cast<std::size_t>(pick)], false, 1.0f);
    }
    engine::trace::Emit("story", engine::Json{{"what", "ending_jump_scare"}});
    AskForJumpScare(gameObject());
}

}  // namespace game
