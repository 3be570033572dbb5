/*
 * Moves a ghost through a fixed four-step loop and changes its opacity as Mark's vision touches
 * it. Awake sets the phase and the faint colour and starts the short head start. After that
 * MoveEnemy asks for a step through Dance, while the trigger callbacks change only the sprite and
 * in_vision. The two paths share no state, so being seen does not alter the dance.
 */
#include "ghosts/GhostDancer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using engine::Vec2;

namespace {

// A draw over a range of one value: the value, and the generator moves on by one number, as
// every dance step must.
int OneValueDraw(int value) {
    engine::Random::NextU32();
    return value;
}

}  // namespace

void GhostDancer::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    // Must be set before GiveHeadStart is started, since that routine waits for this many seconds.
    headStartAmmount = 0.1f;
    StartCoroutine(GiveHeadStart());
    in_vision = false;
    went_up = true;
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, ghost_min_alpha};
    moveTime = 1;
    Enemy::Awake();
}

void GhostDancer::MoveEnemy() {
    // No WaitToMove is started here, so isWaitingToMove stays clear and the next frame asks again.
    if (!isGivingHeadStart) Dance();
}

void GhostDancer::Dance() {
    PlayerObject();
    const Vec2 step = getNextPosition();
    // The result is dropped: a refused step is lost, not retried, because the phase has already
    // moved on.
    AttemptMove(static_cast<int>(step.x), static_cast<int>(step.y));
}

// One flag holds the phase, and each branch clears it and sets the next. Awake sets went_up, so
// the first step is (1, 0), then (0, 1), (-2, 0) and (0, -2). If all four land, the ghost ends one
// tile left and one tile down from where it began.
Vec2 GhostDancer::getNextPosition() {
    if (went_up) {
        went_up = false;
        went_left = true;
        return {static_cast<float>(OneValueDraw(1)), 0};
    }
    if (went_left) {
        went_left = false;
        went_down = true;
        return {0, static_cast<float>(OneValueDraw(1))};
    }
    if (went_down) {
        went_down = false;
        went_right = true;
        return {static_cast<float>(OneValueDraw(-2)), 0};
    }
    if (went_right) {
        went_right = false;
        went_up = true;
        return {0, static_cast<float>(OneValueDraw(-2))};
    }
    return {0, 0};
}

void GhostDancer::Watched(engine::Collider2D& other) {
    if (other.gameObject().tag != "Vision") return;
    in_vision = true;
    // Runs on entry and again for each stay callback, so from an opacity of 0.2 it takes about 80
    // calls to reach 1.
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, std::min(sprite->color.a + 0.01f, 1.0f)};
}

void GhostDancer::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().tag != "Vision") return;
    in_vision = false;
    if (auto* sprite = Sprite())
        sprite->color = {1, 1, 1, std::max(sprite->color.a - 0.01f, ghost_min_alpha)};
}

}  // namespace game
