// What happens to the player from outside his own input: bumping into things, trigger areas
// (doors, locks, exits, pickups, ghosts), the room change, damage, hiding, his torch and the
// scripted opening of a free game.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "actors/ContactKiller.h"
#include "actors/Player.h"
#include "actors/Torch.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Enemy.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) {
                              // The cast matters: tolower on a negative char is undefined, which
                              // is what a byte above 127 becomes where char is signed.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    return it != haystack.end();
}

// Calls a named operation on the components of one registered type; nothing when the object
// has none (the part that brings the type has not joined yet, or this object lacks it).
void CallOn(GameObject& object, std::string_view typeName, std::string_view operation) {
    // The matches are gathered as Refs before anything is called, because an operation may add or
    // destroy components while the list is being walked. Each Ref is tested again just before its
    // own call.
    std::vector<Ref<engine::Component>> targets;
    for (auto* c : object.GetComponents<engine::Component>())
        if (c->Type() && c->Type()->name == typeName) targets.emplace_back(c);
    for (auto& t : targets)
        if (t) t->CallOperation(operation);
}

bool IsDoorTag(const std::string& tag) {
    return tag == "TopDoor" || tag == "BotDoor" || tag == "RightDoor" || tag == "LeftDoor";
}

bool IsLockTag(const std::string& tag) {
    return tag == "Top" || tag == "Right" || tag == "Left" || tag == "Bot";
}

constexpr float ROOM_CHANGE_DELAY = 0.3f;
constexpr float FADE_OUT_RATE = 5;  // alpha per second while leaving through a door

}  // namespace

// ---------------------------------------------------------------- bumping into things

void Player::OnCantMove(GameObject* hitObject) {
    if (!hitObject) return;
    GameObject& hit = *hitObject;
    // The first match wins, so a name tested earlier takes precedence over the "Enemy" tag, and
    // the tag over the hallway names below.
    if (ContainsIgnoringCase(hit.name, "BotDoorStartingBedroom")) {
        SaySomthingAboutTheStuckDoor();
        CallOn(hit, "StartingDoor", "MakeSound");
    } else if (hit.tag == "Enemy") {
        GameManager* gm = GameManager::instance;
        // With no manager the ghost is still told to move. An enemy that has no ShowerGhost
        // component is left alone by CallOn.
        if (!gm || !gm->isBathroomGhostDead) CallOn(hit, "ShowerGhost", "TeleportToMiddle");
    } else if (ContainsIgnoringCase(hit.name, "TopDoorStartingHallway")) {
        Say("I won't go back!");
    } else if (ContainsIgnoringCase(hit.name, "LeftDoorStartingHallway")) {
        Say("It's stuck");
        CallOn(hit, "LeftDoorStartingHallway", "MakeSound");
    } else if (ContainsIgnoringCase(hit.name, "BotDoorStartingHallway")) {
        Say("It's stuck");
        CallOn(hit, "BotDoorStartingHallway", "MakeSound");
    }
}

// ---------------------------------------------------------------- trigger areas

void Player::SetLock(const std::string& tag) {
    if (tag == "Top") topMovementLocked = true;
    if (tag == "Right") rightMovementLocked = true;
    if (tag == "Left") leftMovementLocked = true;
    if (tag == "Bot") botMovementLocked = true;
}

// Unlike the stay handler, this one does not look at isBeingControlled, so exits, pickups and
// ghosts still act on him while a script drives him.
void Player::OnTriggerEnter2D(engine::Collider2D& other) {
    if (food <= 0) return;
    GameObject& o = other.gameObject();
    const std::string& tag = o.tag;
    if (tag == "Exit" || tag == "BurnedExit") {
        EnterExit(tag == "BurnedExit");
    } else if (tag == "Food" || tag == "Soda") {
        food += tag == "Food" ? pointsPerFood : pointsPerSoda;
        // Switching the pickup off takes its trigger away, so it is counted once: with the default
        // values, 1 hit point and a "Food" give 11.
        o.SetActive(false);
    } else if (IsDoorTag(tag)) {
        // Entering only remembers the door. The room change itself starts in StayInDoor, which
        // needs him to have finished his step.
        doorUnderfoot_ = &o;
    } else if (IsLockTag(tag)) {
        // A lock area crossed in mid-step must not lock him. For "Top", "Right" and "Left" the
        // stay handler sets the lock once he has come to rest inside.
        if (!isMoving) {
            SetLock(tag);
            if (IsDoorName(o.name)) isInDoor = true;
        }
    } else if (tag == "Enemy") {
        EnterEnemy(o);
    }
}

void Player::OnTriggerStay2D(engine::Collider2D& other) {
    if (food <= 0 || isBeingControlled) return;
    GameObject& o = other.gameObject();
    if (IsDoorTag(o.tag)) {
        doorUnderfoot_ = &o;
        StayInDoor(o);
    } else if (o.tag == "Top" || o.tag == "Right" || o.tag == "Left") {
        // A "Bot" area locks only on entering.
        if (!isMoving) SetLock(o.tag);
    }
}

void Player::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the remembered door is forgotten. If he has entered a second door before leaving the
    // first, the late exit from the first must not wipe out the newer one.
    if (doorUnderfoot_ == &other.gameObject()) doorUnderfoot_.Reset();
}

// Runs repeatedly while he stands in a door, so it has to start the change just once. isInDoor is
// set ahead of the guard and therefore holds even when a lock keeps the door from working.
void Player::StayInDoor(GameObject& door) {
    if (IsDoorName(door.name)) isInDoor = true;
    const bool anyLock =
        topMovementLocked || rightMovementLocked || leftMovementLocked || botMovementLocked;
    // changingRoom blocks a second start during the delay. After that the arrival lock set below
    // takes over, since any one lock is enough to keep a door from firing.
    if (changingRoom || anyLock || isMoving) return;
    GameManager* gm = GameManager::instance;
    // These build flags are raised now, ahead of the delayed call in ChangeRoom that asks the
    // manager for the next room.
    if (gm && door.tag == "BotDoor" && ContainsIgnoringCase(door.name, "BotDoorStartingBedroom"))
        gm->buildStartingHallway = true;
    if (gm && door.tag == "RightDoor" &&
        ContainsIgnoringCase(door.name, "RightDoorStartingBedroom"))
        gm->buildStartingBathroom = true;
    // Must be set before the coroutine starts, because FadeOutPlayer ends as soon as it finds this
    // false.
    changingRoom = true;
    StartCoroutine(ChangeRoom(&door, ROOM_CHANGE_DELAY));
    // He arrives standing on the far room's door on the other side; this lock keeps him from
    // going straight back until he steps away or turns to face that door.
    if (door.tag == "TopDoor") botMovementLocked = true;
    if (door.tag == "BotDoor") topMovementLocked = true;
    if (door.tag == "RightDoor") leftMovementLocked = true;
    if (door.tag == "LeftDoor") rightMovementLocked = true;
}

void Player::EnterExit(bool burned) {
    TurnOffLight();
    TellEmma("Die");
    // LoseFood checks this same bool and returns early, so nothing can hurt him once he is
    // leaving.
    if (animator_) animator_->SetBool("MarkExiting", true);
    GameManager* gm = GameManager::instance;
    // A burned exit without the win condition is treated like a plain one: it ends a free run, or
    // otherwise reloads the scene.
    if (burned && gm && gm->HasWinConditionBeenMet()) {
        Invoke([this] { WinGame(); }, restartLevelDelay, "WinGame");
    } else if (gm && gm->isFreeGame) {
        // The way out ends a free run: the clock stops with him, so the time he is shown is the
        // time that is recorded.
        gm->StopCounting();
        gm->GameOver(nullptr);
    } else {
        Invoke([this] { Restart(); }, restartLevelDelay, "Restart");
    }
    // No more per-frame logic; the delayed call still runs on a disabled component.
    SetEnabled(false);
}

void Player::Restart() {
    GetWorld().ReloadScene();
    if (GameManager::instance) GameManager::instance->fell = true;
}

void Player::WinGame() {
    if (SoundManager::instance && SoundManager::instance->musicSource)
        SoundManager::instance->musicSource->Stop();
    if (GameManager::instance) GameManager::instance->GameWon();
}

void Player::EnterEnemy(GameObject& ghost) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->playerIsKillable) return;
    // Collected first, since a touch may change the ghost's components. The loop then skips any
    // that have gone.
    std::vector<Ref<engine::Component>> ghosts;
    for (auto* c : ghost.GetComponents<engine::Component>())
        if (dynamic_cast<ContactKiller*>(c)) ghosts.emplace_back(c);
    for (auto& g : ghosts) {
        // Asked afresh for each: an earlier ghost's kill may have changed everything.
        if (!g || !GameManager::instance || !GameManager::instance->playerIsKillable) continue;
        // A ghost cannot catch him during a room change or while his sprite is hidden, for
        // instance inside furniture.
        if (changingRoom || !IsSpriteVisible()) continue;
        if (dynamic_cast<ContactKiller*>(g.Get())->TouchPlayer(*this)) stopMoving = true;
    }
}

// ---------------------------------------------------------------- room change

engine::Routine Player::ChangeRoom(Ref<GameObject> door, float delay) {
    BeQuiet();
    StartCoroutine(FadeOutPlayer());
    co_await engine::WaitForSeconds(delay);
    // Looked up after the wait, as the manager or the door may have disappeared in the meantime.
    GameManager* gm = GameManager::instance;
    if (door && gm) {
        // Tag and position are copied out because changing rooms may destroy the door. The copied
        // tag also ensures that no more than one of the four calls is made.
        const std::string tag = door->tag;
        const Vec2 at = door->Position().XY();
        if (tag == "TopDoor") gm->ChangeRoomTopDoor(at);
        if (tag == "BotDoor") gm->ChangeRoomBotDoor(at);
        if (tag == "RightDoor") gm->ChangeRoomRightDoor(at);
        if (tag == "LeftDoor") gm->ChangeRoomLeftDoor(at);
    }
    // Reached even when the door or manager is gone; otherwise he would stay faded and no later
    // door would start a change.
    changingRoom = false;
    if (auto* r = Renderer()) r->color = {1, 1, 1, 1};
}

engine::Routine Player::FadeOutPlayer() {
    for (;;) {
        auto* r = Renderer();
        // The renderer is fetched anew each frame. The changingRoom test stops the fade once
        // ChangeRoom has restored his colour, so the two do not fight over alpha.
        if (!r || r->color.a <= 0 || !changingRoom) break;
        // Scaled by frame time and held at zero: at 60 frames per second each pass takes off about
        // 0.083, so the fade needs about 12 frames.
        r->color.a = std::max(0.0f, r->color.a - FADE_OUT_RATE * GetWorld().time.deltaTime);
        co_await engine::NextFrame();
    }
    SetRunTextEnabled(false);
}

void Player::SetRunTextEnabled(bool enabled) {
    if (GameObject* run = GetWorld().Find("Run"))
        if (auto* text = run->GetComponent<engine::Text>()) text->SetEnabled(enabled);
}

void Player::TeleportMark(Vec2 position) {
    if (food > 0) ForceMoveParallel(position);
}

// ---------------------------------------------------------------- damage

void Player::LoseFood(int loss, Enemy* attacker) {
    if (animator_ && animator_->GetBool("MarkExiting")) return;
    if (animator_) animator_->SetTrigger("MarkHit");
    // Not clamped, so the value can go below zero; death is tested as zero or less. With 1 hit
    // point a loss of 1 kills, with 11 it leaves 10.
    food -= loss;
    if (engine::trace::Enabled())
        engine::trace::Emit(
            "damage", engine::Json{{"hp", food},
                                   {"by", attacker ? engine::Json(TraceName(attacker->gameObject()))
                                                   : engine::Json()}});
    if (food > 0) return;
    // The clock is stopped before GameOver is called, so the time does not run on past his death.
    if (GameManager::instance) GameManager::instance->StopCounting();
    if (SoundManager* sound = SoundManager::instance) {
        if (!gameOverSound.Empty()) sound->PlaySingle(gameOverSound);
        if (sound->musicSource) sound->musicSource->Stop();
    }
    if (GameManager::instance) GameManager::instance->GameOver(attacker);
    stopMoving = true;
}

// ---------------------------------------------------------------- hiding and the torch

void Player::Hide() {
    GameManager* gm = GameManager::instance;
    // During the starting cutscene, or with no manager, the companion is not told, but his speech
    // is still silenced. Show mirrors this and lets him talk again.
    if (gm && !gm->isStartingCutscene) TellEmma("Hide");
    BeQuiet();
}

void Player::Show() {
    GameManager* gm = GameManager::instance;
    if (gm && !gm->isStartingCutscene) TellEmma("Show");
    OKToTalk();
}

void Player::EmmaRunsAway() {
    TellEmma("RunAway");
}

void Player::TurnOffLight() {
    if (GameObject* t = gameObject().FindChild("Torch"))
        if (auto* torch = t->GetComponent<Torch>()) torch->ForceTurnOff();
}

void Player::TurnOnLight() {
    if (GameObject* t = gameObject().FindChild("Torch"))
        if (auto* torch = t->GetComponent<Torch>()) torch->TurnOn();
}

// ---------------------------------------------------------------- free-game opening

void Player::TriggerFreeCinematic() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->isFreeGame || hasTriggerFreeCinematic) return;
    // Raised before the coroutine starts, so repeated calls cannot run the opening twice for this
    // player.
    hasTriggerFreeCinematic = true;
    StartCoroutine(StartFreeCinematic());
}

engine::Routine Player::StartFreeCinematic() {
    if (!GameManager::instance) co_return;
    // Remembered so that the end can put back whatever was set before, instead of simply making
    // him killable.
    const bool wasKillable = GameManager::instance->playerIsKillable;
    GameManager::instance->playerIsKillable = false;
    isBeingControlled = true;
    Ref<GameObject> run = GetWorld().Find("Run");
    // He is already under script control here, so he ignores input for as long as this wait lasts.
    // A vanished manager also ends the wait, which keeps the routine from hanging.
    co_await engine::WaitUntil([] {
        return !GameManager::instance || GameManager::instance->isStartingFreeGameCinematic;
    });
    co_await engine::WaitForSeconds(1);
    // Counted from the end of the wait: he turns left at 1 s, lights the torch at 2 s, turns right
    // and changes room at 5.5 s, and steps at 5.8 s.
    TurnTo(Direction::Left);
    co_await engine::WaitForSeconds(1);
    TurnOnLight();
    co_await engine::WaitForSeconds(3.5f);
    TurnTo(Direction::Right);
    // Calls the manager directly with his own position, as there is no door here. The fade and the
    // changingRoom flag of the usual path are not used.
    if (GameManager::instance) GameManager::instance->ChangeRoomRightDoor(BodyPosition());
    co_await engine::WaitForSeconds(0.3f);
    // The step is started while input is still ignored, so a held key cannot get in ahead of it.
    AttemptMove(1, 0);
    isBeingControlled = false;
    if (run)
        if (auto* text = run->GetComponent<engine::Text>()) text->SetEnabled(true);
    if (GameManager* gm = GameManager::instance) {
        // Counting starts only now, which keeps the scripted opening out of the run's time.
        gm->StartCounting();
        gm->isStartingFreeGameCinematic = false;
        gm->hasDoneFreeGameCinematic = true;
        gm->isDoorStuck = false;
        gm->playerIsKillable = wasKillable;
    }
}

}  // namespace game
