#include "ghosts/PushingMirrorGhost.h"

#include <algorithm>

#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

using engine::Vec3;

namespace {

constexpr float KILL_THRESHOLD = 0.8f;
constexpr float HIDDEN_FADE_SPEED = 100;  // a pulse while hidden ends almost at once
constexpr float CUTSCENE_FADE_SPEED = 0.1f;
constexpr float RUN_AWAY_FLOAT_SPEED = 100;
constexpr float CUTSCENE_FLOAT_SPEED = 1;
constexpr float RESTING_FLOAT_SPEED = 0.5f;
constexpr float EXIT_FLOAT_SPEED = 4;
constexpr float ARRIVED = 0.001f;  // squared distance at which a drift is done

float SqrDistance2D(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool HauntingIsOver() {
    GameManager* gm = GameManager::instance;
    return gm && gm->isBedroomGhostDead && gm->isBathroomGhostDead;
}

bool InOpeningCutscene() {
    return GameManager::instance && GameManager::instance->isStartingCutscene;
}

}  // namespace

// ---------------------------------------------------------------- creation

void PushingMirrorGhost::Awake() {
    SetSpriteOn(false);
    animator = gameObject().GetComponent<engine::Animator>();
    SetOpacity(0);
    GhostKillThreshold = KILL_THRESHOLD;
    currentFadeSpeed = fadeSpeed;
    Enemy::Awake();
    // Her Mark is the one carrying her, not whichever tagged object a search finds last.
    if (engine::GameObject* mark = gameObject().Parent()) player = mark;
}

// The base would report her as a ghost arriving in the room with Mark; the trace hears of her
// when she shows up instead (Appear), under her own name.
void PushingMirrorGhost::Start() {}

void PushingMirrorGhost::OnDestroy() {
    if (!traced_) return;
    const Vec3 at = gameObject().Position();
    engine::trace::Emit("despawn",
                        engine::Json{{"who", TRACE_NAME}, {"at", engine::trace::Tile(at.x, at.y)}});
}

void PushingMirrorGhost::Appear() {
    SetOpacity(0);
    SetSpriteOn(true);
    if (traced_) return;
    traced_ = true;
    const Vec3 at = gameObject().Position();
    engine::trace::Emit("spawn",
                        engine::Json{{"who", TRACE_NAME}, {"at", engine::trace::Tile(at.x, at.y)}});
}

// ---------------------------------------------------------------- turns and every frame

void PushingMirrorGhost::MoveEnemy() {
    if ((HauntingIsOver() || InOpeningCutscene()) && !SpriteOn()) Appear();
    // She never steps; the pause only keeps the controller from asking every frame.
    if (!stopMoving && SpriteOn()) StartCoroutine(WaitToMove(0));
}

void PushingMirrorGhost::Update() {
    if (InOpeningCutscene()) {
        if (StartingDeath()) {
            if (!isForceFadeOut) {
                floatSpeed = RUN_AWAY_FLOAT_SPEED;
                SnapBack();
                currentFadeSpeed = 1.0f;
                StartCoroutine(ForceFadeOut());
            }
            return;
        }
        if (!isFadingInAndOut && !isHiding) {
            currentFadeSpeed = CUTSCENE_FADE_SPEED;
            StartCoroutine(FadeInAndOut());
        }
        if (!isMoving) {
            floatSpeed = CUTSCENE_FLOAT_SPEED;
            // A side for the looks only: her own generator, so the floors keep their draws.
            if (EffectRandom::Range(0, 2) == 1) {
                MoveLeft();
            } else {
                MoveRight();
            }
        }
        return;
    }
    if (StartingDeath()) {
        // She ran away in the cut-scene; afterwards she waits hidden until she is called again.
        if (animator) animator->SetBool("StartingDeath", false);
        isForceFadeOut = false;
        SetSpriteOn(false);
        SetOpacity(0);
        floatSpeed = RESTING_FLOAT_SPEED;
        currentFadeSpeed = fadeSpeed;
    }
    if (!isFadingInAndOut && !isHiding) StartCoroutine(FadeInAndOut());
}

// ---------------------------------------------------------------- drifts

void PushingMirrorGhost::DriftTo(Vec3 offset, int sortingOrder) {
    if (auto* sprite = Sprite()) sprite->sortingOrder = sortingOrder;
    destination = offset;
    // A drift under way follows the new destination itself.
    if (!isMoving) StartCoroutine(FloatMovement(destination));
}

// Mark's left and down both put her at his left; up puts her at his right, drawn over him.
void PushingMirrorGhost::MoveLeft() {
    DriftTo({-0.2f, 0, 0}, 0);
}
void PushingMirrorGhost::MoveRight() {
    DriftTo({0.2f, 0, 0}, 0);
}
void PushingMirrorGhost::MoveDown() {
    DriftTo({-0.2f, 0, 0}, 0);
}
void PushingMirrorGhost::MoveUp() {
    DriftTo({0.2f, 0, 0}, 2);
}
void PushingMirrorGhost::MoveFarLeft() {
    DriftTo({-2, 0, 0}, 0);
}
void PushingMirrorGhost::MoveFarRight() {
    DriftTo({2, 0, 0}, 0);
}
void PushingMirrorGhost::SnapBack() {
    DriftTo({0, 0, 0}, 0);
}

engine::Routine PushingMirrorGhost::FloatMovement(Vec3 stored_destination) {
    isMoving = true;
    Vec3 target = stored_destination;
    float d = SqrDistance2D(gameObject().LocalPosition(), target);
    while (d > ARRIVED) {
        Vec3 p = gameObject().LocalPosition();
        // Past 1 a blend would throw her beyond the target: a fast drift arrives in a frame.
        const float t = std::clamp(GetWorld().time.deltaTime * floatSpeed, 0.0f, 1.0f);
        p.x += (target.x - p.x) * t;
        p.y += (target.y - p.y) * t;
        gameObject().SetLocalPosition(p);
        float next = SqrDistance2D(p, target);
        if (!(destination == target)) {
            target = destination;
            next = SqrDistance2D(p, target);
        } else if (next > d) {
            break;  // overshot
        }
        d = next;
        co_await engine::NextFrame();
    }
    isMoving = false;
}

// ---------------------------------------------------------------- pulsing and fading

engine::Routine PushingMirrorGhost::FadeInAndOut() {
    isFadingInAndOut = true;
    isFadingIn = true;
    // Opacity stops at 1 and 0, so bounds at or past them end the half of the pulse there
    // instead of holding it for ever.
    while (Opacity() <= maxAlpha && Opacity() < 1 && !isForceFadeOut) {
        SetOpacity(std::min(1.0f, Opacity() + currentFadeSpeed * GetWorld().time.deltaTime));
        co_await engine::NextFrame();
    }
    isFadingOut = true;
    isFadingIn = false;
    while (Opacity() >= minAlpha && Opacity() > 0 && !isForceFadeOut) {
        SetOpacity(std::max(0.0f, Opacity() - currentFadeSpeed * GetWorld().time.deltaTime));
        co_await engine::NextFrame();
    }
    isFadingOut = false;
    co_await engine::WaitForSeconds(secondsBetweenFades);
    isFadingInAndOut = false;
}

engine::Routine PushingMirrorGhost::ForceFadeOut() {
    isForceFadeOut = true;
    if (!Sprite()) co_return;  // nothing to fade, and an opacity that never moves
    while (Opacity() <= maxAlpha) {
        SetOpacity(Opacity() + currentFadeSpeed * GetWorld().time.deltaTime);
        co_await engine::NextFrame();
    }
    while (Opacity() >= 0) {
        SetOpacity(Opacity() - currentFadeSpeed * GetWorld().time.deltaTime);
        co_await engine::NextFrame();
    }
    SetOpacity(0);  // she stays, unseen, until the cut-scene is over
}

// ---------------------------------------------------------------- what Mark tells her

void PushingMirrorGhost::Hide() {
    isHiding = true;
    currentFadeSpeed = HIDDEN_FADE_SPEED;
}

void PushingMirrorGhost::Show() {
    isHiding = false;
    currentFadeSpeed = fadeSpeed;
}

void PushingMirrorGhost::RunAway() {
    if (animator) animator->SetBool("StartingDeath", true);
    if (!DeathSound.empty() && SoundManager::instance)
        SoundManager::instance->RandomizeBackground(DeathSound);
}

void PushingMirrorGhost::Die() {
    if (!HauntingIsOver() || !animator) return;
    floatSpeed = EXIT_FLOAT_SPEED;
    DriftTo({-0.5f, 0, 0}, Sprite() ? Sprite()->sortingOrder : 0);
    animator->SetTrigger("Death");
    if (!DeathSound.empty() && SoundManager::instance)
        SoundManager::instance->RandomizeBackground(DeathSound);
    engine::trace::Emit(
        "flag", engine::Json{{"name", std::string(TRACE_NAME) + ".isDead"}, {"value", true}});
}

// ---------------------------------------------------------------- looks

float PushingMirrorGhost::Opacity() const {
    auto* sprite = Sprite();
    return sprite ? sprite->color.a : 0.0f;
}

void PushingMirrorGhost::SetOpacity(float alpha) {
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, alpha};
}

bool PushingMirrorGhost::SpriteOn() const {
    auto* sprite = Sprite();
    return sprite && sprite->Enabled();
}

void PushingMirrorGhost::SetSpriteOn(bool on) {
    if (auto* sprite = Sprite()) sprite->SetEnabled(on);
}

bool PushingMirrorGhost::StartingDeath() const {
    return animator && animator->GetBool("StartingDeath");
}

}  // namespace game
