/*
 * Opens a door when a player or enemy enters its trigger, and shows its state with two child
 * pictures. The animator's DoorOpen value decides what IsOpen answers; OpenDoor and LoadState set
 * it and then call UpdatePictures to match.
 */
#include "furniture/Door.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "furniture/FurnitureSound.h"

namespace game {

engine::Animator* Door::animator() const {
    // Before Awake has filled the cache, the component is looked up directly, so early callers get
    // an answer too.
    if (animator_) return animator_.Get();
    return gameObject().GetComponent<engine::Animator>();
}

void Door::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    UpdatePictures();
}

bool Door::IsOpen() const {
    // Asked at creation too, before the animator has taken up its controller: closed then.
    engine::Animator* anim = animator();
    return anim && anim->Controller() && anim->GetBool("DoorOpen");
}

void Door::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Player" || tag == "Enemy") OpenDoor();
}

void Door::OpenDoor() {
    engine::Animator* anim = animator();
    // An open door stops here, so its sound does not play again for each one who walks through.
    if (!anim || IsOpen()) return;
    anim->SetBool("DoorOpen", true);
    RandomizeSfxFrom({openSound1, openSound2});
    UpdatePictures();
}

void Door::UpdatePictures() {
    engine::GameObject* open = gameObject().FindChild("DoorOpen");
    engine::GameObject* closed = gameObject().FindChild("DoorClosed");
    // With either picture missing, neither is switched.
    if (!open || !closed) return;
    const bool isOpen = IsOpen();
    open->SetActive(isOpen);
    closed->SetActive(!isOpen);
}

bool Door::LoadState(const States& states) {
    engine::Animator* anim = animator();
    for (const char* key : {"DoorOpen", "DoorClosed"}) {
        auto it = states.find(key);
        // A missing key or an unreadable value leaves the animator's current value as it is.
        if (it == states.end()) continue;
        const std::optional<bool> value = ParseStateBool(it->second);
        if (anim && value) anim->SetBool(key, *value);
    }
    UpdatePictures();
    return true;
}

States Door::SaveState() {
    engine::Animator* anim = animator();
    return States{{"DoorOpen", StateBool(anim && anim->GetBool("DoorOpen"))},
                  {"DoorClosed", StateBool(anim && anim->GetBool("DoorClosed"))}};
}

}  // namespace game
