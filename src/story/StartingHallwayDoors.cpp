/*
 * Sets up the starting hallway's doors and runs the free run's opening at the top one. At start
 * the doors read the game controller's flags to choose a layer, and the side doors also hand it
 * their positions. The opening is a coroutine that polls the splash and the controller, so it
 * needs no call from the other doors, while the right door reaches the player directly when he
 * touches it.
 */
#include "story/StartingHallwayDoors.h"

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

// ---------------------------------------------------------------- top

void TopDoorStartingHallway::Start() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // In the free run the door keeps its template layer, and a hallway built after the opening is
    // done does not play it again.
    if (!gm->isFreeGame) {
        if (!gm->isDoorStuck) MakePassable();
    } else if (!gm->hasDoneFreeGameCinematic) {
        engine::Log(
            std::string("StartFreeCinematic GameManager.instance.hasDoneFreeGameCinematic:") +
            (gm->hasDoneFreeGameCinematic ? "True" : "False"));
        StartCoroutine(StartFreeCinematic());
    }
}

void TopDoorStartingHallway::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Log("TopDoorStartingHallway touched by " + other.gameObject().tag);
    StoryDoor::OnTriggerEnter2D(other);
}

void TopDoorStartingHallway::OpenDoor() {
    if (!IsOpen()) engine::Log("TopDoorStartingHallway opens");
    StoryDoor::OpenDoor();
}

void TopDoorStartingHallway::CloseDoor() {
    engine::Animator* anim = DoorAnimator();
    // IsOpen is false without an animator or a controller, so this return also keeps a null
    // pointer from being used below.
    if (!IsOpen()) return;
    anim->SetBool("DoorOpen", false);
    SyncChildSprites();
}

engine::Routine TopDoorStartingHallway::StartFreeCinematic() {
    // The drowning starts once the start splash has been tapped away.
    engine::Ref<engine::GameObject> splash = GetWorld().Find("SplashScreen");
    if (splash)
        co_await engine::WaitUntil([&splash] { return !splash || !splash->ActiveInHierarchy(); });
    if (SoundManager* sound = SoundManager::instance) {
        sound->backgroundVolume = CINEMATIC_BACKGROUND_VOLUME;
        if (!theSoundsOfDrowning.Empty()) sound->RandomizeBackground({theSoundsOfDrowning});
    }
    // A missing controller ends the wait too. Counted from the flag, the drowning stops at 0 s,
    // the door opens at 1 s, the stalker shows at 2 s and the door shuts at 3 s.
    co_await engine::WaitUntil([this] {
        return !GameManager::instance || GameManager::instance->isStartingFreeGameCinematic;
    });
    if (SoundManager* sound = SoundManager::instance) sound->stopBackground();
    co_await engine::WaitForSeconds(1);
    OpenDoor();
    co_await engine::WaitForSeconds(1);
    if (engine::GameObject* stalker = GetWorld().Find("Adam Searching(Clone)")) {
        if (auto* sprite = stalker->GetComponent<engine::SpriteRenderer>()) {
            // Both are needed: a disabled renderer draws nothing, and one with zero alpha draws
            // nothing visible.
            sprite->SetEnabled(true);
            sprite->color.a = 1;
        }
        engine::trace::Emit("story", engine::Json{{"what", "stalker_shown"}});
    }
    co_await engine::WaitForSeconds(1);
    CloseDoor();
}

// ---------------------------------------------------------------- left, right, bottom

void LeftDoorStartingHallway::Start() {
    if (GameManager* gm = GameManager::instance)
        gm->ForceRoomLeftDoorStartingHallway(gameObject().Position());
    MakePassableOnceEscaped();
}

void RightDoorStartingHallway::Start() {
    if (GameManager* gm = GameManager::instance)
        gm->ForceRoomRightDoorStartingHallway(gameObject().Position());
}

void RightDoorStartingHallway::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& body = other.gameObject();
    if (body.tag != "Player") return;
    OpenDoor();
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->isFreeGame) return;
    // Runs at each contact, not just the first, so the player has to refuse a second opening
    // himself.
    if (auto* player = body.GetComponent<Player>()) player->TriggerFreeCinematic();
}

void BotDoorStartingHallway::Start() {
    MakePassableOnceEscaped();
}

}  // namespace game
