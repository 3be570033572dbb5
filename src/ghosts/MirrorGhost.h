// The mirror ghost: a room ghost that is nothing until Mark looks at it. Every physics step it
// spends in his vision cone makes it more solid; every turn it takes fades it again. Faint, it
// drifts straight at him through furniture and cannot hurt him; solid (above GhostKillThreshold)
// it walks at him like any ghost, and the first blocked step into him is its jump scare. It only
// turns while it has a clear line to him, and it only shows up at all in the story, before either
// haunted-room ghost has died, and then only on a roll made each time its room is shown.
#pragma once

#include <string>

#include "actors/ContactKiller.h"
#include "engine/Routine.h"
#include "ghosts/Enemy.h"
#include "ghosts/StalkerPrey.h"

namespace game {

class MirrorGhost : public Enemy, public ContactKiller, public StalkerPrey {
public:
    int ChanceOfMirrorGhost = 20;  // percent, rolled each time its room is shown
    // Set on a ghost that must be there: the appearance tests are skipped.
    bool IsAlive = false;
    float alphaVisableIncrement = 0.005f;  // opacity gained per physics step in Mark's view
    float alphaInvisableIncrement = 0.1f;  // opacity lost per turn
    bool isForceFadeOut = false;           // dying: it no longer hurts
    float headStartSeconds = 2.0f;         // still and harmless this long after it appears

    static constexpr int SOLID_LAYER = 8;   // "BlockingLayer": Mark and other ghosts bump into it
    static constexpr int FADED_LAYER = 15;  // "FadedGhost": nothing casts against it
    static constexpr float KILL_THRESHOLD = 0.8f;

    void Awake() override;
    void Update() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void MoveEnemy() override;

    // A line from the ghost to Mark, cast against blockingLayer with its own box off, meets Mark
    // first.
    bool isUnobstructedVision();
    // One step toward Mark: Chase is blocked by walls, furniture and ghosts and reports what
    // blocked it; Haunt passes through everything but Mark and reports nothing.
    void Chase();
    void Haunt();

    // Its own blocked step: the jump scare, which ends its turns even if Mark survives.
    void OnCantMove(engine::GameObject* hitObject) override;
    // Mark's own trigger meeting it: kills only while it is solid and not dying.
    bool ForceKillPlayer(engine::GameObject* hitObject);
    // Mark asks on his trigger contact; only a jump-scaring mirror ghost is asked to kill.
    bool TouchPlayer(Player& player) override;

    // The stalker killed it: the death pose, its sound as the background, then the fade.
    void Die();
    engine::Routine ForceFadeOut();

    std::string PrefabName() const override { return "MirrorGhost"; }

    // --- what the stalker asks of its prey ---
    Kind PreyKind() const override { return Kind::MirrorGhost; }
    engine::Vec2 StalkerKillPosition() const override;
    void DieByStalker() override { Die(); }

    float Opacity() const;

private:
    engine::Routine HeadStart();
    void SetOpacity(float alpha);
    // The step toward Mark along one axis: vertical only when he stands in its column.
    engine::Vec2 DirectionToPlayer();
    // Mark hurt by it: the clip and LoseFood; true when he died of it.
    bool Strike(Player& mark);
    void StrikePose();
    double lastSeenStep_ = -1;  // the physics step that last made it more solid
};

}  // namespace game
