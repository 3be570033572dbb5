/*
 * Runs a ghost whose sprite alpha drives its behaviour: vision contacts raise it, turns lower it,
 * and comparing it with GhostKillThreshold picks the physics layer and the kind of step. Awake
 * either switches the object off or starts the head start, during which MoveEnemy does nothing. A
 * turn goes from MoveEnemy to Chase or Haunt; a blocked Chase comes back through OnCantMove, which
 * sets isJumpScaring and so ends the turns and opens TouchPlayer. Die starts ForceFadeOut, whose
 * flag shuts off both ways of striking Mark.
 */
#include "ghosts/MirrorGhost.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>

#include "actors/Player.h"
#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

// Opacity as the log lines print it: "0.85", not "0.850000".
std::string Shown(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Null for an empty list, and both callers then strike without a sound. The pointer leads into the
// caller's vector, so use it before that vector changes.
const engine::AudioClipRef* PickClip(const std::vector<engine::AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    // Which scream plays is for the ears only; the shared generator keeps its order.
    return &clips[static_cast<std::size_t>(EffectRandom::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

// ---------------------------------------------------------------- creation and every frame

void MirrorGhost::Awake() {
    // Drawn in every case, so a shown room always takes one draw whatever the flags say.
    const float roll = engine::Random::Range(0.0f, 100.0f);
    if (!IsAlive) {
        GameManager* gm = GameManager::instance;
        const bool hauntingEnded = gm && (gm->isBedroomGhostDead || gm->isBathroomGhostDead);
        const bool freeGame = gm && gm->isFreeGame;
        // With the default of 20, a roll of 20 keeps the ghost and 20.5 switches it off. The
        // return comes before Enemy::Awake, so a ghost that is turned away gets none of the set-up
        // below.
        if (roll > static_cast<float>(ChanceOfMirrorGhost) || hauntingEnded || freeGame) {
            gameObject().SetActive(false);
            return;
        }
    }
    animator = gameObject().GetComponent<engine::Animator>();
    PlayerObject();
    StartCoroutine(HeadStart());
    SetOpacity(0);
    GhostKillThreshold = KILL_THRESHOLD;
    Enemy::Awake();
}

engine::Routine MirrorGhost::HeadStart() {
    engine::Log(PrefabName() + ": My Turn!");
    co_await engine::WaitForSeconds(headStartSeconds);
    isGivingHeadStart = false;
}

void MirrorGhost::Update() {
    Enemy::Update();
    // Strictly above: at exactly the threshold the ghost is still faded, the same reading
    // MoveEnemy and ForceKillPlayer use.
    gameObject().layer = Opacity() > GhostKillThreshold ? SOLID_LAYER : FADED_LAYER;
}

void MirrorGhost::OnTriggerStay2D(engine::Collider2D& other) {
    if (other.gameObject().tag != "Vision") return;
    // The cone meets both of its boxes; one physics step in view counts once.
    const double step = GetWorld().time.fixedTime;
    if (step == lastSeenStep_) return;
    lastSeenStep_ = step;
    // At the default 0.005, climbing from 0 to 0.8 takes about 160 steps in view, provided no turn
    // takes any of it back.
    SetOpacity(std::min(1.0f, Opacity() + alphaVisableIncrement));
}

float MirrorGhost::Opacity() const {
    auto* sprite = Sprite();
    return sprite ? sprite->color.a : 0.0f;
}

void MirrorGhost::SetOpacity(float alpha) {
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, alpha};
}

// ---------------------------------------------------------------- turns

void MirrorGhost::MoveEnemy() {
    // No pause is started here: the test is made again next frame.
    if (stopMoving || isGivingHeadStart || isJumpScaring) return;
    // Tested before the fade, so a ghost without a clear line keeps its opacity.
    if (!isUnobstructedVision()) return;
    // The lowered value decides the step: 0.85 drops to 0.75 and the ghost haunts, 0.95 drops to
    // 0.85 and it chases.
    const float alpha = std::max(0.0f, Opacity() - alphaInvisableIncrement);
    SetOpacity(alpha);
    if (alpha > GhostKillThreshold) {
        engine::Log(PrefabName() + "You can see me! " + Shown(alpha));
        Chase();
    } else {
        engine::Log(PrefabName() + " Hiding! " + Shown(alpha));
        Haunt();
    }
    StartCoroutine(WaitToMove(0));
}

bool MirrorGhost::isUnobstructedVision() {
    GameObject* mark = PlayerObject();
    if (!mark) return false;
    // The former state is put back rather than plain true, so a box that was already off stays
    // off.
    const bool wasEnabled = boxCollider && boxCollider->Enabled();
    if (boxCollider) boxCollider->SetEnabled(false);
    engine::RaycastHit2D hit =
        engine::Physics2D::Of(GetWorld())
            .Linecast(BodyPosition(), mark->Position().XY(), blockingLayer.value);
    if (boxCollider) boxCollider->SetEnabled(wasEnabled);
    GameObject* first = hit.gameObject();
    // A line that meets nothing counts as obstructed, so Mark's collider has to be on
    // blockingLayer for the ghost to take turns.
    return first && first->tag == "Player";
}

Vec2 MirrorGhost::DirectionToPlayer() {
    GameObject* mark = PlayerObject();
    if (!mark) return {0, 0};
    const Vec2 at = mark->Position().XY();
    const Vec2 here = gameObject().Position().XY();
    // With Mark 0.5 to the right and 3 up, the step is still {1, 0}: the column is closed first.
    // On exactly the same spot the answer is down, so {0, 0} only ever means there is no Mark.
    if (std::fabs(at.x - here.x) < FLT_MIN) return at.y > here.y ? Vec2{0, 1} : Vec2{0, -1};
    return at.x > here.x ? Vec2{1, 0} : Vec2{-1, 0};
}

void MirrorGhost::Chase() {
    moveTime = 0.1f;
    const Vec2 d = DirectionToPlayer();
    if (d == Vec2{0, 0}) return;
    AttemptMove(static_cast<int>(d.x), static_cast<int>(d.y));
}

void MirrorGhost::Haunt() {
    moveTime = 0.1f;
    const Vec2 d = DirectionToPlayer();
    if (d == Vec2{0, 0}) return;
    AttemptMoveNoClipNoAttack<Player>(static_cast<int>(d.x), static_cast<int>(d.y));
}

// ---------------------------------------------------------------- touching Mark

bool MirrorGhost::Strike(Player& mark) {
    mark.LoseFood(playerDamage, this);
    // Read after LoseFood, so it reflects this hit; exactly 0 counts as dead.
    return mark.food <= 0;
}

void MirrorGhost::StrikePose() {
    if (animator) animator->SetTrigger("EnemyAttack");
    if (auto* sprite = Sprite()) {
        sprite->sortingOrder = 0;
        sprite->sortingLayerName = "Jumpscare";
        sprite->color = {1, 1, 1, 1};
    }
    stopMoving = true;
}

void MirrorGhost::OnCantMove(GameObject* hitObject) {
    GameManager* gm = GameManager::instance;
    // These tests come before isJumpScaring is set, so a step blocked by a wall, or by Mark while
    // he changes rooms, leaves the ghost free to take further turns.
    if (isJumpScaring || isForceFadeOut || !gm || !gm->playerIsKillable) return;
    if (!hitObject || hitObject->tag != "Player") return;
    Player* mark = hitObject->GetComponent<Player>();
    if (!mark || mark->changingRoom) return;
    // From here on it is the jump scare, whether or not Mark lives through it.
    isJumpScaring = true;
    if (const auto* clip = PickClip(JumpScareSound)) PlayClip(*clip, false, 1.0f);
    // If Mark survives there is no pose, but isJumpScaring stays set, so a later TouchPlayer can
    // strike him again while the ghost is solid.
    if (!Strike(*mark)) return;
    StrikePose();
}

bool MirrorGhost::ForceKillPlayer(GameObject* hitObject) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->playerIsKillable) return false;
    if (Opacity() <= GhostKillThreshold || isForceFadeOut) return false;
    Player* mark = hitObject ? hitObject->GetComponent<Player>() : nullptr;
    if (!mark || mark->changingRoom) return false;
    // False here does not mean untouched: a Mark who lives through it has already been through
    // LoseFood. Unlike in OnCantMove, the scream waits for a kill.
    if (!Strike(*mark)) return false;
    StrikePose();
    if (const auto* clip = PickClip(JumpScareSound)) PlayClip(*clip, false, 1.0f);
    return true;
}

bool MirrorGhost::TouchPlayer(Player& player) {
    if (!isJumpScaring) return false;
    return ForceKillPlayer(&player.gameObject());
}

// ---------------------------------------------------------------- death

Vec2 MirrorGhost::StalkerKillPosition() const {
    return gameObject().Position().XY();
}

void MirrorGhost::Die() {
    if (animator) animator->SetBool("StartingDeath", true);
    if (!DeathSound.empty() && SoundManager::instance)
        SoundManager::instance->RandomizeBackground(DeathSound);
    // Once the fade has set this flag, another Die stops here, which keeps the trace event and the
    // fade to one each.
    if (isForceFadeOut) return;
    engine::trace::Emit("flag", engine::Json{{"name", PrefabName() + ".isDead"}, {"value", true}});
    StartCoroutine(ForceFadeOut());
}

engine::Routine MirrorGhost::ForceFadeOut() {
    isForceFadeOut = true;
    // Without a sprite its opacity never moves; it goes at once instead of waiting for ever.
    if (Sprite()) {
        // A last flare as it is torn out of the glass, then it drains away.
        while (Opacity() <= KILL_THRESHOLD) {
            SetOpacity(Opacity() + 4 * GetWorld().time.deltaTime);
            co_await engine::NextFrame();
        }
        // Ends only when the value drops below 0, so SetOpacity must not clamp: held at 0, this
        // would loop for ever. The call after the loop brings it back to 0.
        while (Opacity() >= 0) {
            SetOpacity(Opacity() - 2 * GetWorld().time.deltaTime);
            co_await engine::NextFrame();
        }
        SetOpacity(0);
    }
    if (auto* sprite = Sprite()) sprite->SetEnabled(false);
    gameObject().SetActive(false);
}

}  // namespace game
