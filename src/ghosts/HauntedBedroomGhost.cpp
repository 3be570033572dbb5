/*
 * Runs a ghost that sleeps, listens for Mark and then hunts him. Update drives the sleep: a timer
 * starts the checks, and a check can end in Alert, which sets the animator trigger and starts the
 * one head start. MoveEnemy drives the hunt and chases only while the animator is in "Aware", so
 * the animation state is the real switch between the two. Both share Mark's step count and
 * waitTime. Touches come in by a blocked step, by a trigger or from Mark's side, and Die ends it
 * all.
 */
#include "ghosts/HauntedBedroomGhost.h"

#include "actors/Player.h"
#include "actors/Torch.h"
#include "effects/Throb.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/RoomGhostKit.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

// A missing source counts as silent, so callers need no null test of their own.
bool Playing(engine::AudioSource* source) {
    return source && source->IsPlaying();
}

}  // namespace

void HauntedBedroomGhost::Awake() {
    // Taken before anything can move the ghost: ResetPosition returns to it, and
    // StalkerKillPosition gives it to the stalker.
    initalPosition = gameObject().Position();
    Enemy::Awake();
    isGivingHeadStart = false;  // it wakes by itself; the head start comes once it is alerted

    mark = PlayerObject();
    marksTorch = MarksTorch();
    if (TurnOffTorchOnEntry && !isDead)
        if (Torch* torch = MarksTorch()) {
            torch->ZapOff();
            // Remembers that this ghost put the light out. Die and OnDestroy relight the torch
            // only when this is set, so a torch Mark turned off himself stays off.
            zappedTorch_ = true;
        }
    if (KillGhostForTesting) {
        isDead = true;
        if (Torch* torch = MarksTorch()) {
            torch->TurnOn();
            torch->ReduceSize();
        }
        if (boxCollider) boxCollider->SetEnabled(false);
        GameManager* gm = GameManager::instance;
        // Read before the flag is set on the next line; afterwards it would be true whenever there
        // is a manager.
        const bool knew = gm && gm->isBedroomGhostDead;
        if (gm) gm->SetIsBedroomGhostDead(true);
        room_ghosts::TraceDeath(PrefabName(), knew);
    }
    if (isDead) {
        if (animator) animator->SetTrigger("Die");
        if (boxCollider) boxCollider->SetEnabled(false);
        Hide();
    }
    marksMovingObject = PlayerMover();
    marksCurrentPosition = marksMovingObject ? marksMovingObject->current_movement_history : 0;
    // Starts the timer full, so the first check comes as soon as the sleep clip started below has
    // ended, not after another waitTime.
    timer = waitTime;
    if (!isDead) PlayClip(room_ghosts::PickClip(SleepClips), false, volume);
}

// Looks the torch up again whenever the reference is empty, so a ghost made before Mark still
// finds it later.
Torch* HauntedBedroomGhost::MarksTorch() {
    if (!marksTorch) marksTorch = room_ghosts::TorchOf(PlayerObject());
    return marksTorch.Get();
}

// Returns the steps since the last call by any caller and moves the mark forward. With the count
// at 10 and then 13, it returns 3, and a second call returns 0. Update and MoveEnemy both call it,
// so steps counted by one are not seen by the other.
int HauntedBedroomGhost::HowFarHasMarkMoved() {
    if (!marksMovingObject) {
        PlayerObject();
        marksMovingObject = PlayerMover();
        if (!marksMovingObject) return 0;
        // Steps taken before Mark was found must not count as movement, so the count starts from
        // here.
        marksCurrentPosition = marksMovingObject->current_movement_history;
        return 0;
    }
    const int now = marksMovingObject->current_movement_history;
    const int moved = now - marksCurrentPosition;
    marksCurrentPosition = now;
    return moved;
}

void HauntedBedroomGhost::Update() {
    Enemy::Update();
    if (isDead) {
        if (Playing(efxSource)) StopPlaying();
        return;
    }
    if (isJumpScaring) return;

    timer += GetWorld().time.deltaTime;
    // Both conditions are needed: the time must be up and the last clip finished, so a check never
    // cuts a sound off.
    if (timer > waitTime && !Playing(efxSource)) {
        if (!animator || !animator->IsInState("Checking")) {
            const int r = engine::Random::Range(1, 100);
            // Raised before the comparison: from 2 with an increment of 1, the first check rolls
            // against 3 and the second against 4. A missed roll thus makes the next one likelier
            // to hit.
            chanceToSeeMark += chanceToSeeMarkIncrement;
            if (r <= chanceToSeeMark) Alert();
        }
        timer = 0;
        if (animator) animator->SetTrigger("Checking");
        PlayClip(room_ghosts::PickClip(AwakeClips), false, volume);
        // A still Mark lets it sleep longer.
        if (HowFarHasMarkMoved() == 0) waitTime += 0.5f;
    }
    if (animator && animator->IsInState("Checking")) CheckForMark();
    // Clips are played without looping, so the sleep sound is kept up by starting a new one when
    // the last ends. Once "Aware", the ghost no longer makes it.
    if (!Playing(efxSource) && !(animator && animator->IsInState("Aware")))
        PlayClip(room_ghosts::PickClip(SleepClips), false, volume);
}

void HauntedBedroomGhost::CheckForMark(float /*percentage_reduction*/) {
    room_ghosts::BeatOnce(PlayerObject());
    // No roll here: being in motion during a check is enough.
    if (marksMovingObject && marksMovingObject->isMoving) Alert();
}

void HauntedBedroomGhost::Alert() {
    if (animator) animator->SetTrigger("HeardSomething");
    // Alert can come again on later frames of the same check. gaveHeadStart lets the routine start
    // once, so later alerts bring no new delay.
    if (!gaveHeadStart) StartCoroutine(HeadStart());
}

engine::Routine HauntedBedroomGhost::HeadStart() {
    // OnCantMove ignores Mark while this is set.
    isGivingHeadStart = true;
    gaveHeadStart = true;
    // A template whose maximum is not above the minimum gets the minimum.
    const int seconds = HeadStartTimeMax > HeadStartTimeMin
                            ? engine::Random::Range(HeadStartTimeMin, HeadStartTimeMax)
                            : HeadStartTimeMin;
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    isGivingHeadStart = false;
}

void HauntedBedroomGhost::MoveEnemy() {
    const int moved = HowFarHasMarkMoved();
    // There is no lower limit: 4.0 less 3 steps is 1.0, and 5 steps give -1.0, after which only a
    // playing clip holds the next check back.
    if (moved > 0) waitTime -= static_cast<float>(moved);  // a second less sleep per step
    float decrement = 0;
    if (!isDead && !isJumpScaring && animator && animator->IsInState("Aware")) {
        room_ghosts::KeepBeating(PlayerObject(), 0.25f);
        Chase();
        // Left at 0 on turns without a chase, so sleeping does not shorten the pauses. While
        // hunting, 1.0 becomes 0.9, then 0.8, down to minWaitAfterMove.
        decrement = waitAfterMoveDecrement;
    }
    if (isDead && boxCollider) boxCollider->SetEnabled(false);
    StartCoroutine(WaitToMove(decrement));
}

void HauntedBedroomGhost::Chase() {
    GameObject* markObject = PlayerObject();
    if (!markObject) return;
    moveTime = 0.1f;
    const Vec2 dir =
        room_ghosts::StraightToward(gameObject().Position().XY(), markObject->Position().XY());
    AttemptMoveNoClip<Player>(static_cast<int>(dir.x), static_cast<int>(dir.y));
}

// ---------------------------------------------------------------- touch

void HauntedBedroomGhost::DrawAsJumpScare() {
    if (animator) animator->SetTrigger("EnemyAttack");
    if (auto* sprite = Sprite()) {
        sprite->sortingOrder = 0;
        sprite->sortingLayerName = "Jumpscare";
    }
}

void HauntedBedroomGhost::TouchStalker(GameObject& other) {
    room_ghosts::HandStalkerTheTouch(*this, other);
}

void HauntedBedroomGhost::OnCantMove(GameObject* hitObject) {
    if (isJumpScaring || isDead || !hitObject) return;
    if (hitObject->tag == "Player") {
        GameManager* gm = GameManager::instance;
        auto* markPlayer = hitObject->GetComponent<Player>();
        if (isGivingHeadStart || !gm || !gm->playerIsKillable) return;
        if (!markPlayer || markPlayer->changingRoom) return;
        // Set before LoseFood, so a further touch is turned away by the test at the top.
        isJumpScaring = true;
        PlayClip(room_ghosts::PickClip(JumpScareSound), false, 1.0f);
        markPlayer->LoseFood(playerDamage, this);
        if (markPlayer->food > 0) return;
        DrawAsJumpScare();
        stopMoving = true;
    } else if (hitObject->tag == "Enemy") {
        TouchStalker(*hitObject);
    }
}

void HauntedBedroomGhost::ForceKillPlayer(GameObject* hitObject) {
    GameManager* gm = GameManager::instance;
    // Unlike OnCantMove, this does not test the head start or isJumpScaring; TouchPlayer tests the
    // latter before it calls.
    if (isDead || !gm || !gm->playerIsKillable || !hitObject) return;
    auto* markPlayer = hitObject->GetComponent<Player>();
    if (!markPlayer || markPlayer->changingRoom) return;
    markPlayer->LoseFood(playerDamage, this);
    if (markPlayer->food > 0) return;
    DrawAsJumpScare();
    stopMoving = true;
    PlayClip(room_ghosts::PickClip(JumpScareSound), false, 1.0f);
}

bool HauntedBedroomGhost::TouchPlayer(Player& player) {
    if (isJumpScaring || isDead) return false;
    ForceKillPlayer(&player.gameObject());
    // Tells whether Mark is dead after the touch, not whether the touch hurt him.
    return player.IsDead();
}

void HauntedBedroomGhost::OnTriggerEnter2D(engine::Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.tag == "Player") {
        GameManager* gm = GameManager::instance;
        if (!gm || !gm->playerIsKillable || isDead || isJumpScaring) return;
        HurtMark(o);
    } else if (o.tag == "Enemy") {
        if (isJumpScaring || isDead) return;
        TouchStalker(o);
    }
}

void HauntedBedroomGhost::HurtMark(GameObject& markObject) {
    PlayClip(room_ghosts::PickClip(JumpScareSound), false, 1.0f);
    if (auto* markPlayer = markObject.GetComponent<Player>())
        markPlayer->LoseFood(playerDamage, this);
    DrawAsJumpScare();
}

// ---------------------------------------------------------------- death

void HauntedBedroomGhost::Die(bool playSound) {
    // Makes a second call harmless: the sound, the trace and the light are handled once.
    if (isDead) return;
    if (animator) animator->SetTrigger("Die");
    isDead = true;
    if (boxCollider) boxCollider->SetEnabled(false);
    Hide();  // the bed shows its own death; the ghost's picture goes
    // The dark was its doing: a ghost found dead by its bed, or killed, gives the light back.
    if (zappedTorch_) {
        // Uses the known torch without a new lookup, and leaves one alone that is already lit
        // again.
        if (Torch* torch = marksTorch.Get(); torch && !torch->IsOn()) torch->ZapOn();
        // Cleared so that OnDestroy does not relight the torch a second time.
        zappedTorch_ = false;
    }
    if (playSound) {
        StopPlaying();
        if (!DeathSound.empty() && SoundManager::instance)
            SoundManager::instance->RandomizeBackground(DeathSound);
    }
    // The manager's flag is only read here; Die does not set it.
    room_ghosts::TraceDeath(PrefabName(),
                            GameManager::instance && GameManager::instance->isBedroomGhostDead);
}

void HauntedBedroomGhost::SetIsDead(bool dead) {
    // Goes through Die, so a torch zapped off in Awake is lit again for a ghost that turns out to
    // be dead.
    if (dead) Die(false);
}

void HauntedBedroomGhost::ResetPosition() {
    ForceMoveParallel(initalPosition.XY());
}

void HauntedBedroomGhost::OnDestroy() {
    if (zappedTorch_)
        if (Torch* torch = marksTorch.Get(); torch && !torch->IsOn()) torch->ZapOn();
    // The throb belongs to Mark, not to this ghost, so it is stopped here or it could beat on
    // after the ghost has gone.
    if (Throb* throb = room_ghosts::ThrobOf(mark.Get())) throb->isGoing = false;
    Enemy::OnDestroy();
}

}  // namespace game
