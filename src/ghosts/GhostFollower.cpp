/*
 * Hunts Mark by picking one of three moves a turn: wander, step straight at him, or jump along his
 * trail. MoveEnemy chooses, and random_move links the turns: a blocked Chase sets it, and Search
 * turns use it up before the ghost looks for Mark again. Each turn after the head start ends in
 * WaitToMove.
 */
#include "ghosts/GhostFollower.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "ghosts/RoomGhostKit.h"

namespace game {

using engine::Vec2;

void GhostFollower::Awake() {
    // Uses its own fixed wait in place of GiveHeadStart, so headStartAmmount has no effect on it.
    StartCoroutine(WaitingHeadStart());
    Enemy::Awake();
}

engine::Routine GhostFollower::WaitingHeadStart() {
    engine::Log(std::string(LogName()) + "I'm waiting for you");
    co_await engine::WaitForSeconds(10.0f);
    isGivingHeadStart = false;
}

void GhostFollower::MoveEnemy() {
    if (isGivingHeadStart) return;
    if (random_move > 0) {
        Search();
        --random_move;
    } else if (IsCloseToPlayer()) {
        engine::Log(std::string(LogName()) + "I can see you");
        Chase();
    } else {
        engine::Log(std::string(LogName()) + "I'll find you");
        Follow();
    }
    // A decrement of 0 means the pauses do not get shorter as the hunt goes on.
    StartCoroutine(WaitToMove(0));
}

void GhostFollower::Search() {
    // The axes are drawn separately, so a wander can be diagonal, or (0, 0) and go nowhere. It
    // still uses up a turn. moveTime is left as Chase set it.
    const int x = engine::Random::Range(-2, 2);
    const int y = engine::Random::Range(-2, 2);
    engine::Log("Looking for you at " + std::to_string(x) + " " + std::to_string(y));
    AttemptMove(x, y);
}

void GhostFollower::Chase() {
    engine::GameObject* mark = PlayerObject();
    if (!mark) return;
    moveTime = 0.1f;
    const Vec2 dir =
        room_ghosts::StraightToward(gameObject().Position().XY(), mark->Position().XY());
    // The blocked turn itself is not counted: the next three turns are Search, and the fourth
    // looks for Mark again.
    if (!AttemptMove(static_cast<int>(dir.x), static_cast<int>(dir.y))) random_move = 3;
}

void GhostFollower::Follow() {
    moveTime = 0.5f;
    const Vec2 next = GetNextPosition();
    if (next == Vec2{0, 0}) return;  // no trail yet
    ForceMoveParallel(next);
    // Advanced after the move is started, so a turn without a trail does not skip a point.
    current_follow += 1;
}

void GhostFollower::OnTriggerStay2D(engine::Collider2D& other) {
    if (other.gameObject().tag != "Floor") return;
    // Said once each time it shows itself, not at every physics step it stands on a floor.
    if (!visible_) engine::Log("Becoming Visable");
    visible_ = true;
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, ghost_min_alpha};
}

}  // namespace game
