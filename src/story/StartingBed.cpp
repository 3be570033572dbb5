/*
 * Each frame until waking, Update pins the player one unit along x from the bed and polls
 * HasInput; the first input fires the animation, sets WokeUp and starts the count. WokeUp then
 * ends all of this, and LoadState sets it directly, so a restored bed neither holds the player nor
 * starts the count again.
 */
#include "story/StartingBed.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/GameManager.h"

namespace game {

engine::Animator* StartingBed::BedAnimator() const {
    return gameObject().GetComponent<engine::Animator>();
}

bool StartingBed::HasInput() const {
    GameManager* gm = GameManager::instance;
    // Without a GameManager no input counts, so the bed keeps holding him.
    if (!gm || !gm->GetIsReadyToPlay()) return false;
    const engine::Input& input = engine::Input::Of(GetWorld());
    for (const engine::Touch& t : input.Touches())
        if (t.phase == engine::TouchPhase::Ended) return true;
    const engine::RuntimePlatform p = GetWorld().app.platform;
    const bool phone =
        p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
    if (!phone && input.GetMouseButtonDown(0)) return true;
    // A pressed direction key reads as a whole step; a stick only part-way over does not.
    return std::trunc(input.GetAxisRaw("Horizontal")) != 0 ||
           std::trunc(input.GetAxisRaw("Vertical")) != 0;
}

void StartingBed::Update() {
    if (WokeUp) return;
    if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
        const engine::Vec3 bed = gameObject().Position();
        const engine::Vec2 beside{bed.x + 1, bed.y};
        // Keeps the player's own z, and the body is moved as well so that physics and the object
        // agree on where he is.
        player->SetPosition({beside.x, beside.y, player->Position().z});
        if (auto* body = player->GetComponent<engine::Rigidbody2D>()) body->SetPosition(beside);
    }
    if (!HasInput()) return;
    if (engine::Animator* anim = BedAnimator()) anim->SetTrigger("WakeUp");
    WokeUp = true;
    if (GameManager* gm = GameManager::instance) gm->StartCounting();
    engine::trace::Emit("story", engine::Json{{"what", "woke"}});
}

bool StartingBed::LoadState(const States& states) {
    // Only the key's presence matters, since SaveState stores no value with it. The trigger
    // differs from the "WakeUp" that Update fires.
    if (states.count("WokeUp")) {
        if (engine::Animator* anim = BedAnimator()) anim->SetTrigger("WokeUp");
        WokeUp = true;
    }
    return true;
}

States StartingBed::SaveState() {
    // The key alone says "woken": a room can only be left once he is up.
    return States{{"WokeUp", ""}};
}

}  // namespace game
