// The trail hunters. After a ten-second head start they jump from point to point along Mark's
// trail, step straight at him once he is near, and wander for three turns when that straight
// step is blocked. No code places them; a template or a saved room names them.
#pragma once

#include <string>

#include "ghosts/Enemy.h"

namespace game {

class GhostFollower : public Enemy {
public:
    std::string PrefabName() const override { return "GhostFollower"; }

    void Awake() override;
    bool AttemptMove(int xDir, int yDir) override { return Enemy::AttemptMove(xDir, yDir); }
    using Enemy::AttemptMove;
    void OnCantMove(engine::GameObject* hitObject) override { Enemy::OnCantMove(hitObject); }
    void MoveEnemy() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    void Search();
    void Chase();
    void Follow();
    bool IsCloseToPlayer() override { return Enemy::IsCloseToPlayer(); }
    int RandomMovesLeft() const { return random_move; }

protected:
    // The name its log lines begin with.
    virtual const char* LogName() const { return "GhostFollower"; }

private:
    engine::Routine WaitingHeadStart();
    int random_move = 0;  // turns of wandering left
    bool visible_ = false;
};

class PushingGhostFollower : public GhostFollower {
public:
    std::string PrefabName() const override { return "PushingGhostFollower"; }

protected:
    const char* LogName() const override { return "PushingGhostFollower"; }
};

}  // namespace game
