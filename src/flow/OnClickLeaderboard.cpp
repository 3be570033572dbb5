/*
 * Passes a button's tap to one of two GameManager operations, and drops it when there is no
 * controller.
 */
#include "flow/OnClickLeaderboard.h"

#include "engine/Log.h"
#include "flow/GameManager.h"

namespace game {

void OnClickLeaderboard::ShowLeaderboard() {
    engine::Log("Click ShowLeaderboard");
    if (GameManager::instance) GameManager::instance->ShowLeaderboard();
}

void OnClickLeaderboard::ShowAchivements() {
    engine::Log("Click ShowAchivements");
    if (GameManager::instance) GameManager::instance->ShowAchivements();
}

void OnClickLeaderboard::OnPointerClick() {
    // Any text other than this one, an empty one included, opens the leaderboard.
    if (onClick == "ShowAchivements")
        ShowAchivements();
    else
        ShowLeaderboard();
}

}  // namespace game
