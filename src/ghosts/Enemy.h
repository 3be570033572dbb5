// The ghost base: what the game controller's turn loop needs of every ghost. Each ghost kind
// overrides MoveEnemy; the waiting between moves lives here.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class Enemy : public engine::Component {
public:
    // True while the ghost pauses between moves; the turn loop skips it then.
    bool isWaitingToMove = false;

    // Template data: the lines, one of which the game-over card shows when this ghost ends a
    // story run. Empty shows no line.
    std::vector<std::string> GameOverText;

    // One turn: decide and start a move. Called at most once per frame by the controller.
    virtual void MoveEnemy() {}
};

}  // namespace game
