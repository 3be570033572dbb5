// The sleeping ghost of the haunted bedroom, carried by the haunted bed. It sleeps and wakes to
// listen every `waitTime` seconds; each check it may hear Mark by a growing chance, and while it
// checks any step of his alerts it. Once alerted (after one head start) it hunts him straight
// through walls and furniture while its animation is "Aware". The stalker kills it when they
// meet; its death opens the haunted bathroom.
#pragma once

#include <vector>

#include "actors/ContactKiller.h"
#include "engine/Ref.h"
#include "ghosts/Enemy.h"
#include "ghosts/FixtureGhosts.h"
#include "ghosts/StalkerPrey.h"

namespace game {

class Torch;

class HauntedBedroomGhost : public Enemy,
                            public BedGhostHooks,
                            public StalkerPrey,
                            public ContactKiller {
public:
    bool KillGhostForTesting = false;  // starts dead: for playing the later story at once
    bool TurnOffTorchOnEntry = false;  // zaps Mark's torch off while the living ghost is here
    int HeadStartTimeMax = 6;          // seconds; the head start is a whole number under this
    int HeadStartTimeMin = 3;
    engine::Vec3 initalPosition{};  // its place in the bed
    int marksCurrentPosition = 0;   // Mark's step count when last looked at
    engine::Ref<engine::GameObject> mark;
    engine::Ref<MovingObject> marksMovingObject;  // Mark goes at a game over; the ghost stays
    engine::Ref<Torch> marksTorch;
    float waitTime = 4.0f;  // seconds of sleep between two checks; Mark's steps shorten it
    float timer = 0;
    std::vector<engine::AudioClipRef> SleepClips;
    std::vector<engine::AudioClipRef> AwakeClips;
    float volume = 0.3f;
    int chanceToSeeMark = 2;  // percent, raised before every check's roll
    int chanceToSeeMarkIncrement = 1;
    float waitAfterMoveDecrement = 0.1f;  // every hunting turn shortens all later pauses
    bool gaveHeadStart = false;
    bool isDead = false;

    std::string PrefabName() const override { return "BedroomGhost"; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void MoveEnemy() override;
    void OnCantMove(engine::GameObject* hitObject) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // A check: the heartbeat beats once, and a step of Mark's now alerts the ghost.
    void CheckForMark(float percentage_reduction = 0);
    // Steps Mark completed since the last call.
    int HowFarHasMarkMoved();
    void Chase();
    // Mark's own trigger met this ghost while it was neither jump-scaring nor dead.
    void ForceKillPlayer(engine::GameObject* hitObject);

    // Its death: the "Die" picture, no more body; with the sound, its own falls silent and the
    // death music takes the background.
    void Die(bool playSound);
    // Dead without the show (a rebuilt room's ghost); false is ignored: the dead stay dead.
    void SetIsDead(bool dead) override;
    bool GetIsDead() const { return isDead; }
    bool IsDead() const override { return isDead; }
    engine::Vec3 GetInitialPosition() const { return initalPosition; }
    void ResetPosition();

    // --- what the stalker and Mark ask of it ---
    Kind PreyKind() const override { return Kind::BedroomGhost; }
    engine::Vec2 StalkerKillPosition() const override { return initalPosition.XY(); }
    void DieByStalker() override { Die(true); }
    bool IsPreyJumpScaring() const override { return isJumpScaring; }
    bool TouchPlayer(Player& player) override;

private:
    engine::Routine HeadStart();
    void Alert();
    void HurtMark(engine::GameObject& markObject);
    void TouchStalker(engine::GameObject& other);
    void DrawAsJumpScare();
    Torch* MarksTorch();
    bool zappedTorch_ = false;
};

}  // namespace game
