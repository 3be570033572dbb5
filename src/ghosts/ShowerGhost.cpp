/*
 * Floods a room tile by tile and moves the ghost between the puddles. A turn enters at MoveEnemy,
 * which grows and dries the pools in SpreadWater and then lets Teleport start a jump; the jump's
 * coroutine moves the ghost after a short wait and starts the pause before the next one.
 * WaterPools is the shared state: SpreadWater changes it, and the jump picks its target from it.
 * isTeleporting allows one jump at a time, and isDead ends the turns and keeps a jump under way
 * from moving the ghost.
 */
#include "ghosts/ShowerGhost.h"

#include <algorithm>
#include <cmath>

#include "actors/Player.h"
#include "actors/Torch.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/RoomGhostKit.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The four neighbours in the order the random direction picks them.
constexpr Vec2 DIRECTIONS[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The tolerance absorbs rounding in the positions: x values of 2 and 2.005 are one tile, 2 and
// 2.02 are not.
bool SameTile(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

// A pool whose object is gone reads as the origin, which could pass for a real tile, so check
// waterPool first wherever that matters.
Vec2 PoolPosition(const WaterPool& pool) {
    GameObject* o = pool.waterPool.Get();
    return o ? o->Position().XY() : Vec2{};
}

engine::BoxCollider2D* PoolBox(const WaterPool& pool) {
    GameObject* o = pool.waterPool.Get();
    return o ? o->GetComponent<engine::BoxCollider2D>() : nullptr;
}

bool IsDebug() {
    return GameManager::instance && GameManager::instance->isDebugMode;
}

// Switches a box off for the casts of one test and on again after it.
class BoxOff {
public:
    // The destructor switches the box on whatever its state was before, so two of these must not
    // be nested on one box: the inner one would end the outer one's effect early.
    explicit BoxOff(engine::BoxCollider2D* box) : box_(box) {
        if (box_) box_->SetEnabled(false);
    }
    ~BoxOff() {
        if (box_) box_->SetEnabled(true);
    }
    // A copy would switch the box on when it died, while the first object still needs it off.
    BoxOff(const BoxOff&) = delete;
    BoxOff& operator=(const BoxOff&) = delete;

private:
    engine::BoxCollider2D* box_;
};

}  // namespace

// ---------------------------------------------------------------- creation

void ShowerGhost::Awake() {
    GameManager* gm = GameManager::instance;
    if (gm && !gm->isBedroomGhostDead) {
        // The bathroom is only haunted once the bedroom ghost has died.
        gameObject().SetActive(false);
        return;
    }
    // Home is wherever the ghost was placed. It must be stored before any pool is made or
    // compared, since IsHomePool and the jump home measure from it.
    initalPosition = gameObject().Position();
    StartCoroutine(HeadStart());
    Enemy::Awake();
    auto sources = gameObject().GetComponents<engine::AudioSource>();
    spreadWaterNoise = sources.size() > 1 ? sources[1] : efxSource;
    for (const std::string& name : WaterPrefabs)
        if (!GetWorld().GetAssets().templates.Has(name))
            engine::Log("ShowerGhost: no water pool template \"" + name + "\"");

    mark = PlayerObject();
    if (IsTurningOffTorchOnEntry)
        if (Torch* torch = MarksTorch()) torch->TurnOff();
    if (KillGhostForTesting) {
        isDead = true;
        if (Torch* torch = MarksTorch()) {
            if (IsTurningOffTorchOnEntry) torch->TurnOn();
            torch->ReduceSize();
        }
        // Read before the flag is raised on the next line; the other way round TraceDeath would
        // take this death for an old one and report nothing.
        const bool knew = gm && gm->isBathroomGhostDead;
        if (gm) gm->SetIsBathroomGhostDead(true);
        room_ghosts::TraceDeath(PrefabName(), knew);
    }
    // Covers a ghost that was already marked dead as well as the testing switch above. Die() would
    // return at once for either, so its animation and collider steps are done here.
    if (isDead) {
        if (animator) animator->SetTrigger("Die");
        if (boxCollider) boxCollider->SetEnabled(false);
    }
}

engine::Routine ShowerGhost::HeadStart() {
    // MoveEnemy does nothing until the flag below is cleared, so this wait delays the first
    // flooding as well as the first jump.
    co_await engine::WaitForSeconds(static_cast<float>(HeadStartTime));
    isGivingHeadStart = false;
}

// The torch is looked up on first use and remembered; while none is found, each call looks again.
Torch* ShowerGhost::MarksTorch() {
    if (!marksTorch) marksTorch = room_ghosts::TorchOf(PlayerObject());
    return marksTorch.Get();
}

void ShowerGhost::OnDestroy() {
    // The pools are objects of their own: they go with the ghost, dried ones too.
    for (auto* list : {&WaterPools, &DrainedPools})
        for (WaterPool& pool : *list)
            if (GameObject* o = pool.waterPool.Get()) GetWorld().Destroy(o);
    if (IsTurningOffTorchOnEntry)
        if (Torch* torch = marksTorch.Get()) torch->TurnOn();
    Enemy::OnDestroy();
}

// ---------------------------------------------------------------- pools

GameObject* ShowerGhost::MakePool(Vec3 at) {
    if (WaterPrefabs.empty()) return nullptr;
    const std::string& name = WaterPrefabs[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(WaterPrefabs.size())))];
    // A picked name without a template gives no pool this time, even if other names in the list
    // would work. Callers must expect null.
    if (!GetWorld().GetAssets().templates.Has(name)) return nullptr;
    return GetWorld().Instantiate(std::string(engine::PREFABS_PATH) + name, at);
}

void ShowerGhost::AddWaterPool(Vec3 waterPrefabPosition) {
    // One tile holds one pool: a point given twice (the shower's and a saved one) adds nothing.
    const Vec2 at = (waterPrefabPosition + waterOffset).XY();
    for (const WaterPool& w : WaterPools)
        if (w.waterPool && SameTile(PoolPosition(w), at)) return;
    GameObject* pool = MakePool(waterPrefabPosition + waterOffset);
    if (!pool) return;
    WaterPools.emplace_back(pool);
    if (IsDebug()) Tint(pool, 0);
}

// Debug marking only: a new pool gets green 0, and the next spreading pass sets it back to 1, so
// the newest pool stands out.
void ShowerGhost::Tint(GameObject* pool, float green) const {
    if (!pool) return;
    if (auto* sprite = pool->GetComponent<engine::SpriteRenderer>()) sprite->color.g = green;
}

bool ShowerGhost::IsHomePool(const WaterPool& pool) const {
    return SameTile(PoolPosition(pool), (initalPosition + waterOffset).XY());
}

bool ShowerGhost::IsUnderGhost(const WaterPool& pool) const {
    return SameTile(PoolPosition(pool), (gameObject().Position() + waterOffset).XY());
}

// ---------------------------------------------------------------- line casts

bool ShowerGhost::IsWater(engine::BoxCollider2D* poolBoxCollider, Vec2 start, Vec2 end) {
    // The cast starts inside the pool's own box and would otherwise find that pool instead of its
    // neighbour.
    BoxOff off(poolBoxCollider);
    auto hit = engine::Physics2D::Of(GetWorld()).Linecast(start, end, WaterLayer.value);
    return hit && hit.gameObject()->tag == "Water";
}

bool ShowerGhost::IsConnected(engine::BoxCollider2D* poolBoxCollider, Vec2 p) {
    return IsWater(poolBoxCollider, p, p + Vec2{1, 0}) ||
           IsWater(poolBoxCollider, p, p + Vec2{0, 1}) ||
           IsWater(poolBoxCollider, p, p + Vec2{-1, 0}) ||
           IsWater(poolBoxCollider, p, p + Vec2{0, -1});
}

// Unlike IsConnected, which stops at the first neighbour found, this needs all four answers,
// because the animator picks its picture from the whole set.
bool ShowerGhost::SetConnections(WaterPool& pool, engine::BoxCollider2D* poolBoxCollider, Vec2 p) {
    const bool right = IsWater(poolBoxCollider, p, p + Vec2{1, 0});
    const bool top = IsWater(poolBoxCollider, p, p + Vec2{0, 1});
    const bool left = IsWater(poolBoxCollider, p, p + Vec2{-1, 0});
    const bool bot = IsWater(poolBoxCollider, p, p + Vec2{0, -1});
    GameObject* o = pool.waterPool.Get();
    if (auto* anim = o ? o->GetComponent<engine::Animator>() : nullptr) {
        anim->SetBool("Right", right);
        anim->SetBool("Top", top);
        anim->SetBool("Left", left);
        anim->SetBool("Bot", bot);
        anim->SetTrigger("Reset");
    }
    return true;
}

bool ShowerGhost::CanSpread(engine::BoxCollider2D* poolBoxCollider, Vec2 start, Vec2 end) {
    auto& physics = engine::Physics2D::Of(GetWorld());
    GameObject* markObject = PlayerObject();
    auto* markBox = markObject ? markObject->GetComponent<engine::BoxCollider2D>() : nullptr;
    // Mark's box is off as well, so water can run onto the tile he stands on.
    if (poolBoxCollider) poolBoxCollider->SetEnabled(false);
    if (markBox) markBox->SetEnabled(false);
    const bool blocked = static_cast<bool>(physics.Linecast(start, end, blockingLayer.value));
    if (poolBoxCollider) poolBoxCollider->SetEnabled(true);
    if (markBox) markBox->SetEnabled(true);
    // A living ghost ends up with its collider on; a dead one must keep it off, as Die() left it.
    if (boxCollider && !isDead) boxCollider->SetEnabled(true);
    bool door = false;
    bool water = false;
    if (!blocked) {
        {
            BoxOff off(poolBoxCollider);
            // A door tile is a trigger area, which line casts pass through: the tile the line
            // ends on is asked as well.
            door = static_cast<bool>(physics.Linecast(start, end, DoorLayer.value)) ||
                   !physics.OverlapPointAll(end, DoorLayer.value).empty();
        }
        // Asked only after the block above has released its BoxOff, because IsWater switches the
        // same box off and on itself.
        if (!door) water = IsWater(poolBoxCollider, start, end);
    }
    // The water runs over the open floor only. A pool under a desk or a cabinet would let the
    // ghost rise where nothing can reach it: the stalker, which alone can kill it, comes along
    // Mark's trail, and Mark walks round the furniture.
    bool furnished = false;
    if (!blocked && !door && !water)
        for (engine::Collider2D* c : physics.OverlapPointAll(end, furnatureLayer.value))
            if (!c->isTrigger) furnished = true;
    const bool can = !blocked && !door && !water && !furnished;
    if (IsDebug())
        if (auto* render = engine::RenderSystem::Of(GetWorld())) {
            render->DrawLine({start.x, start.y, 0}, {end.x, end.y, 0}, {1, 1, 0, 1});
            render->DrawLine({start.x, start.y, 0}, {end.x, end.y, 0},
                             can ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
        }
    return can;
}

// ---------------------------------------------------------------- a turn

void ShowerGhost::MoveEnemy() {
    if (isGivingHeadStart || isTeleporting || isDead) return;
    // Its shower gives it its first pool; a ghost placed without one floods from where it stands.
    if (WaterPools.empty()) AddWaterPool(initalPosition);
    // Spreading comes first so that a pool made this turn already counts towards the two that
    // Teleport needs.
    SpreadWater();
    Teleport();
}

void ShowerGhost::SpreadWater() {
    // These dried up in the previous pass. Destroying them only now gives their drain animation
    // the time between two passes to play.
    for (WaterPool& pool : DrainedPools)
        if (GameObject* o = pool.waterPool.Get()) GetWorld().Destroy(o);
    // Their objects are gone: nothing is left to keep the entries for.
    DrainedPools.clear();

    // Pools to dry are only noted during the loop, since erasing from WaterPools there would break
    // the iteration.
    std::vector<GameObject*> dryUp;
    GameObject* made = nullptr;
    for (WaterPool& pool : WaterPools) {
        GameObject* o = pool.waterPool.Get();
        if (!o) continue;
        pool.isCoolingOff = false;
        if (IsDebug()) Tint(o, 1);
        engine::BoxCollider2D* box = PoolBox(pool);
        const Vec2 p = o->Position().XY();
        const Vec2 t = p + DIRECTIONS[engine::Random::Range(0, 4)];
        // One new pool per pass at most: once one is made, the pools after it neither spread nor
        // risk drying by chance, though they are still checked for being cut off.
        if (!made) {
            // The roll runs from 0 to 99, so a chance of 100 always passes and 0 never does. At
            // 100 the drain roll below is reached only when CanSpread refuses the tile; at 50 a
            // roll of 49 passes and 50 fails.
            if (engine::Random::Range(0, 100) < WaterSpreadChance && CanSpread(box, p, t)) {
                ++pool.NumberTimesSpread;
                made = MakePool({t.x, t.y, o->Position().z});
            } else if (engine::Random::Range(0, 100) < WaterDrainChance && !IsUnderGhost(pool)) {
                dryUp.push_back(o);
                if (!IsHomePool(pool))
                    if (auto* anim = o->GetComponent<engine::Animator>()) anim->SetTrigger("Drain");
            }
        }
        // Applies to the pool under the ghost too, which the chance drying spares. A pool may be
        // listed here a second time; the loop below copes with that.
        if (!IsConnected(box, p)) dryUp.push_back(o);
    }

    for (GameObject* o : dryUp) {
        auto it = std::find_if(WaterPools.begin(), WaterPools.end(),
                               [o](const WaterPool& w) { return w.waterPool.Get() == o; });
        if (it == WaterPools.end()) continue;  // listed twice: already dried
        if (IsHomePool(*it)) {
            it->NumberTimesSpread = 0;  // the shower never runs dry
            continue;
        }
        o->layer = 0;  // no longer water to the casts
        // The entry is copied before the erase, which invalidates the iterator.
        DrainedPools.push_back(*it);
        WaterPools.erase(it);
    }
    // Pools whose objects went some other way are no pools.
    std::erase_if(WaterPools, [](const WaterPool& w) { return !w.waterPool; });

    if (made) {
        // Added only now because growing the vector inside the loop could move its elements and
        // leave `pool` dangling.
        WaterPools.emplace_back(made);
        if (IsDebug()) Tint(made, 0);
        if (spreadWaterNoise && !spreadWaterClips.empty()) {
            spreadWaterNoise->Stop();
            spreadWaterNoise->loop = false;
            spreadWaterNoise->SetClip(room_ghosts::PickClip(spreadWaterClips));
            spreadWaterNoise->Play();
        }
    }
    // Comes last so that each pool's picture takes in both the new pool and the dried ones, whose
    // layer has already been changed.
    for (WaterPool& pool : WaterPools) SetConnections(pool, PoolBox(pool), PoolPosition(pool));
}

void ShowerGhost::Teleport() {
    // With a single pool there is nowhere else to rise, so the ghost stays put and the water gets
    // another turn to grow.
    if (WaterPools.size() <= 1) return;
    const bool any = std::any_of(WaterPools.begin(), WaterPools.end(), [this](const WaterPool& w) {
        return !IsUnderGhost(w) && !w.isCoolingOff;
    });
    if (!any) return;  // the next frame's turn spreads again
    StartJump();
    StartCoroutine(WaitforMove());
}

void ShowerGhost::TeleportToMiddle() {
    // Shares the flag with Teleport, so a call during either kind of jump is dropped, not queued.
    if (isTeleporting) return;
    StartJump();
    StartCoroutine(WaitforMiddleMove());
}

void ShowerGhost::StartJump() {
    // Set before the coroutine starts, so no second jump can begin during its wait.
    isTeleporting = true;
    if (animator) {
        animator->SetTrigger("Move");
        room_ghosts::BeatOnce(PlayerObject());
    }
}

engine::Routine ShowerGhost::WaitforMove() {
    PlayClip(room_ghosts::PickClip(splashClipsOnMove), false, 1.0f);
    co_await engine::WaitForSeconds(0.25f);
    // Checked again after the wait, because the ghost may have been killed while the splash
    // played.
    if (!isDead && !WaterPools.empty()) {
        // A bounded number of random tries instead of an endless search. With two pools of which
        // one will do, each try misses half the time, so all 20 miss about once in a million; the
        // ghost then stays where it is.
        for (int pick = 0; pick < 20; ++pick) {
            WaterPool& pool = WaterPools[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(WaterPools.size())))];
            if (!pool.waterPool || IsUnderGhost(pool) || pool.isCoolingOff) continue;
            const bool home = IsHomePool(pool);
            ForceMoveParallel(PoolPosition(pool) + ghostOffset.XY());
            Land(home);
            break;
        }
    }
    // Cleared even when no move was made; left set, it would stop all later turns in MoveEnemy.
    isTeleporting = false;
    waitAfterMove = engine::Random::Range(minWait, maxWait);
    StartCoroutine(WaitToMove(0));
}

engine::Routine ShowerGhost::WaitforMiddleMove() {
    PlayClip(room_ghosts::PickClip(splashClipsOnMove), false, 1.0f);
    co_await engine::WaitForSeconds(0.25f);
    if (!isDead) {
        // Goes to the stored home itself, so it needs no pool there, applies no ghostOffset and is
        // not refused by cooling off.
        ForceMoveParallel(initalPosition.XY());
        Land(true);
    }
    isTeleporting = false;
    waitAfterMove = engine::Random::Range(minWait, maxWait);
    StartCoroutine(WaitToMove(0));
}

void ShowerGhost::Land(bool home) {
    // Risen at home it stands in the shower; anywhere else it rises behind what stands there.
    if (auto* sprite = Sprite()) sprite->sortingLayerName = home ? "Units" : "Walls";
}

// ---------------------------------------------------------------- touch

void ShowerGhost::DrawAsJumpScare() {
    if (animator) animator->SetTrigger("EnemyAttack");
    if (auto* sprite = Sprite()) {
        sprite->sortingOrder = 0;
        sprite->sortingLayerName = "Jumpscare";
    }
}

void ShowerGhost::OnTriggerEnter2D(engine::Collider2D& other) {
    // A dead ghost's water is only water.
    if (isDead) return;
    GameObject& o = other.gameObject();
    GameManager* gm = GameManager::instance;
    if (o.tag == "Player") {
        if (!gm || !gm->playerIsKillable) return;
        PlayClip(room_ghosts::PickClip(JumpScareSound), false, 1.0f);
        if (auto* markPlayer = o.GetComponent<Player>()) markPlayer->LoseFood(playerDamage, this);
        // Drawn for any touch that gets this far, whether or not Mark survives it; OnCantMove
        // draws it only when he dies.
        DrawAsJumpScare();
    } else if (o.tag == "Enemy") {
        room_ghosts::HandStalkerTheTouch(*this, o);
    }
}

void ShowerGhost::OnCantMove(GameObject* hitObject) {
    if (!hitObject || hitObject->tag != "Player") return;
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->playerIsKillable) return;
    auto* markPlayer = hitObject->GetComponent<Player>();
    // Mark is spared while he is changing rooms.
    if (!markPlayer || markPlayer->changingRoom) return;
    PlayClip(room_ghosts::PickClip(JumpScareSound), false, 0.1f);
    markPlayer->LoseFood(playerDamage, this);
    if (!markPlayer->IsDead()) return;
    DrawAsJumpScare();
    stopMoving = true;
}

// ---------------------------------------------------------------- death

void ShowerGhost::Die() {
    // A second call must not replay the sound, turn the torch on again or report another death.
    if (isDead) return;
    if (animator) animator->SetTrigger("Die");
    isDead = true;
    if (boxCollider) boxCollider->SetEnabled(false);
    // As with the debug switch: its death gives the torch back (the stalker's kill then shrinks
    // it).
    if (IsTurningOffTorchOnEntry)
        if (Torch* torch = MarksTorch()) torch->TurnOn();
    if (!DeathSound.empty() && SoundManager::instance)
        SoundManager::instance->RandomizeBackground(DeathSound);
    // Die() does not raise the controller's flag itself. A caller that raises it beforehand
    // silences this report.
    room_ghosts::TraceDeath(PrefabName(),
                            GameManager::instance && GameManager::instance->isBathroomGhostDead);
}

void ShowerGhost::SetIsDead(bool dead) {
    // False is ignored: nothing here revives a ghost.
    if (dead) Die();
}

Vec3 ShowerGhost::GetAdamPosition() const {
    // With the home at (4, 6) and a waterOffset y of -0.5, this gives (4, 5.4).
    return {initalPosition.x, initalPosition.y + waterOffset.y - 0.1f, initalPosition.z};
}

void ShowerGhost::ResetPosition() {
    // Moves at once, without the splash, the wait or the sorting layer change of a jump, and
    // leaves isTeleporting as it is.
    ForceMoveParallel(initalPosition.XY());
}

}  // namespace game
