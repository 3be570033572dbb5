// The ghost of the haunted bathroom, carried by the haunted shower. It never walks: each turn it
// grows its water one tile from a pool, dries pools that are cut off or unlucky, and rises from
// another puddle. Touching it, or standing on the line of one of its jumps, hurts Mark. It wakes
// only once the bedroom ghost is dead, and the stalker kills it when they meet.
#pragma once

#include <string>
#include <vector>

#include "board/RoomRecords.h"
#include "engine/Project.h"
#include "engine/Ref.h"
#include "ghosts/Enemy.h"
#include "ghosts/FixtureGhosts.h"
#include "ghosts/StalkerPrey.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

class Torch;

class ShowerGhost : public Enemy, public ShowerGhostHooks, public StalkerPrey {
public:
    bool KillGhostForTesting = false;       // starts dead: for playing the ending at once
    int WaterSpreadChance = 100;            // percent, per pool and pass
    int WaterDrainChance = 50;              // percent, for a pool that did not spread
    int HeadStartTime = 0;                  // seconds
    std::vector<std::string> WaterPrefabs;  // pool templates; one is picked for each new pool
    engine::Vec3 initalPosition{};          // home: the shower
    bool IsTurningOffTorchOnEntry = false;
    engine::Vec3 waterOffset{};  // from a ghost-or-home position to its pool
    engine::Vec3 ghostOffset{};  // from a pool to where the ghost stands in it
    float minWait = 1.0f;
    float maxWait = 3.0f;
    std::vector<WaterPool> WaterPools;
    // Dried pools; their objects go at the start of the next spreading pass.
    std::vector<WaterPool> DrainedPools;
    engine::Ref<engine::GameObject> mark;
    engine::Ref<Torch> marksTorch;
    std::vector<engine::AudioClipRef> splashClipsOnMove;
    engine::AudioSource* spreadWaterNoise = nullptr;  // the second AudioSource, else the first
    std::vector<engine::AudioClipRef> spreadWaterClips;
    bool isTeleporting = false;
    bool isDead = false;
    engine::LayerMask WaterLayer;
    engine::LayerMask DoorLayer;

    std::string PrefabName() const override { return "ShowerGhost"; }

    void Awake() override;
    void OnDestroy() override;
    void MoveEnemy() override;
    void OnCantMove(engine::GameObject* hitObject) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void SpreadWater();
    void Teleport();
    // Back to the shower; Mark calls it when his step is blocked by this ghost.
    void TeleportToMiddle();
    virtual engine::Routine WaitforMove();
    virtual engine::Routine WaitforMiddleMove();

    void AddWaterPool(engine::Vec3 waterPrefabPosition) override;
    std::vector<WaterPool>& GetWaterPools() { return WaterPools; }
    void Die() override;
    void SetIsDead(bool dead);
    bool GetIsDead() const { return isDead; }
    bool IsDead() const override { return isDead; }
    engine::Vec3 GetInitialPosition() const { return initalPosition; }
    // Where the stalker stands while it kills this ghost: just in front of the shower.
    engine::Vec3 GetAdamPosition() const;
    void ResetPosition();

    // --- the line casts of the spreading, each with the pool's own box off ---
    bool CanSpread(engine::BoxCollider2D* poolBoxCollider, engine::Vec2 start, engine::Vec2 end);
    bool IsConnected(engine::BoxCollider2D* poolBoxCollider, engine::Vec2 position);
    bool SetConnections(WaterPool& pool, engine::BoxCollider2D* poolBoxCollider,
                        engine::Vec2 position);
    bool IsWater(engine::BoxCollider2D* poolBoxCollider, engine::Vec2 start, engine::Vec2 end);

    // --- what the stalker asks of it ---
    Kind PreyKind() const override { return Kind::ShowerGhost; }
    engine::Vec2 StalkerKillPosition() const override { return GetAdamPosition().XY(); }
    void DieByStalker() override { Die(); }

    // The pool whose object stands at the home or under the ghost.
    bool IsHomePool(const WaterPool& pool) const;
    bool IsUnderGhost(const WaterPool& pool) const;

private:
    engine::Routine HeadStart();
    engine::GameObject* MakePool(engine::Vec3 at);
    void StartJump();
    void Land(bool home);
    void DrawAsJumpScare();
    void Tint(engine::GameObject* pool, float green) const;
    Torch* MarksTorch();
};

}  // namespace game
