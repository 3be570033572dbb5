// The controller's side of the game services: the bridge is reached only on Android, and only
// once it exists; everywhere else each of these does nothing.
#include <cstdint>

#include "engine/Log.h"
#include "engine/World.h"
#include "flow/GPGDemo.h"
#include "flow/GameManager.h"

namespace game {

using engine::GameObject;
using engine::Log;

// ---------------------------------------------------------------- game services

GPGDemo* GameManager::Services() const {
    // The platform is checked before the reference, so callers need only a null test to cover both
    // a wrong platform and a bridge not yet made.
    if (GetWorld().app.platform != engine::RuntimePlatform::Android) return nullptr;
    return gpgdemo.Get();
}

void GameManager::ShowServicesButtons() {
    GPGDemo* services = Services();
    // Without a signed-in bridge no button is switched on here.
    if (!services || !services->hasAuthenticated) return;
    // The leaderboard buttons belong to the free game alone, the only mode whose GameOver submits
    // a score; the achievement buttons appear in both modes.
    if (isFreeGame) {
        if (GameObject* b = FindCached(leaderboardButton, "Button")) b->SetActive(true);
        if (GameObject* b = FindCached(runLeaderboardButton, "RunLeaderboardButton"))
            b->SetActive(true);
    }
    if (GameObject* b = FindCached(achievementsButton, "AchivementsButton")) b->SetActive(true);
    if (GameObject* b = FindCached(runAchievementsButton, "RunAchivementsButton"))
        b->SetActive(true);
}

void GameManager::ShowLeaderboard() {
    if (GetWorld().app.platform != engine::RuntimePlatform::Android) return;
    Log("GameManager ShowLeaderboard on Android");
    // Unlike Services(), this makes the bridge on demand. LogIn is called here only for a bridge
    // just added; an existing one is used as it stands.
    if (!gpgdemo) {
        gpgdemo = GPGDemo::AddTo(gameObject());
        gpgdemo->LogIn();
    }
    gpgdemo->ShowLeaderboard();
}

void GameManager::ShowAchivements() {
    if (GetWorld().app.platform != engine::RuntimePlatform::Android) return;
    Log("GameManager ShowAchivements on Android");
    if (!gpgdemo) {
        gpgdemo = GPGDemo::AddTo(gameObject());
        gpgdemo->LogIn();
    }
    gpgdemo->ShowAchivements();
}

// Must run before ShowGameOverText resets the achievement flags; GameOver ensures this by calling
// it before it starts the routines.
void GameManager::ReportRunToServices() {
    GPGDemo* services = Services();
    if (!services) return;
    // Whole seconds, truncated: a run of 125.9 s scores 125.
    services->OnAddScoreToLeaderBorad(static_cast<std::int64_t>(timeAlive), GameSeed);
    // Each flag is tested by itself, so a run with all three set reports all three, not just the
    // longest.
    if (isfreeAchivementTime4) services->OnCompleteFreeAchivement4();
    if (isfreeAchivementTime3) services->OnCompleteFreeAchivement3();
    if (isfreeAchivementTime2) services->OnCompleteFreeAchivement2();
}

void GameManager::ReportGameWonToServices() {
    if (GPGDemo* services = Services()) services->OnCompleteAchivement4();
}

}  // namespace game
