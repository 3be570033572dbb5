/*
 * Keeps a story door's state in the animator bool "DoorOpen" and derives the rest from it. A
 * change sets the bool first and then syncs the child pictures, which read it back through IsOpen.
 * Whether the player can pass is a separate matter, decided by the object's layer. Without an
 * animator or its controller a door reads as shut and cannot be opened.
 */
#include "story/StoryDoor.h"

#include "engine/GameObject.h"
#include "engine/Project.h"
#include "engine/Trace.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

namespace {

// The project's layer 11; looked up by name so a renumbered project still finds it.
constexpr int PASSABLE_DOOR_LAYER = 11;

// Empty clips are left out of the draw, so a door with one sound set plays that one, and a door
// with none stays silent.
void PlayOneOf(const engine::AudioClipRef& a, const engine::AudioClipRef& b) {
    SoundManager* sound = SoundManager::instance;
    if (!sound) return;
    std::vector<engine::AudioClipRef> clips;
    for (const auto* c : {&a, &b})
        if (!c->Empty()) clips.push_back(*c);
    if (!clips.empty()) sound->RandomizeSfx(clips);
}

}  // namespace

int StoryDoor::PassableLayer() {
    const int named = engine::LayerMask::NameToLayer("PassableDoor");
    // Zero is a valid layer, so just a negative answer falls back to the number.
    return named >= 0 ? named : PASSABLE_DOOR_LAYER;
}

engine::Animator* StoryDoor::DoorAnimator() {
    // Looked up on first use, so it works whether Awake, LoadState or a trigger comes first.
    if (!animator_) animator_ = gameObject().GetComponent<engine::Animator>();
    return animator_.Get();
}

void StoryDoor::Awake() {
    DoorAnimator();
    SyncChildSprites();
}

bool StoryDoor::IsOpen() const {
    auto* anim = const_cast<StoryDoor*>(this)->DoorAnimator();
    return anim && anim->Controller() && anim->GetBool("DoorOpen");
}

void StoryDoor::OpenDoor() {
    engine::Animator* anim = DoorAnimator();
    // An open door stops here, so the sound and the trace come once per opening.
    if (!anim || !anim->Controller() || IsOpen()) return;
    anim->SetBool("DoorOpen", true);
    PlayOneOf(openSound1, openSound2);
    SyncChildSprites();
    engine::trace::Emit("door", engine::Json{{"name", PrefabName()}, {"open", true}});
}

void StoryDoor::SyncChildSprites() {
    SyncDoorOpen(IsOpen());
}

void StoryDoor::SyncDoorOpen(bool open) {
    engine::GameObject* opened = gameObject().FindChild("DoorOpen");
    engine::GameObject* closed = gameObject().FindChild("DoorClosed");
    // With one picture missing neither is touched.
    if (!opened || !closed) return;
    opened->SetActive(open);
    closed->SetActive(!open);
}

void StoryDoor::MakeSound() {
    PlayOneOf(lockedSound1, lockedSound2);
}

void StoryDoor::MakePassable() {
    gameObject().layer = PassableLayer();
}

void StoryDoor::MakePassableOnceEscaped() {
    GameManager* gm = GameManager::instance;
    if (gm && !gm->isDoorStuck) MakePassable();
}

void StoryDoor::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().tag == "Player") OpenDoor();
}

bool StoryDoor::LoadState(const States& states) {
    engine::Animator* anim = DoorAnimator();
    for (const char* key : {"DoorOpen", "DoorClosed"}) {
        auto it = states.find(key);
        if (it == states.end()) continue;
        // Sets the bool directly instead of calling OpenDoor, so a restored door makes no sound.
        // An absent key or an unreadable value leaves the bool as it was.
        if (const std::optional<bool> value = ParseStateBool(it->second); value && anim)
            anim->SetBool(key, *value);
    }
    SyncChildSprites();
    return true;
}

States StoryDoor::SaveState() {
    engine::Animator* anim = DoorAnimator();
    const bool ready = anim && anim->Controller();
    // "DoorClosed" is saved as a bool of its own, not as the opposite of "DoorOpen"; OpenDoor and
    // the pictures use "DoorOpen" alone.
    return States{{"DoorOpen", StateBool(ready && anim->GetBool("DoorOpen"))},
                  {"DoorClosed", StateBool(ready && anim->GetBool("DoorClosed"))}};
}

}  // namespace game
