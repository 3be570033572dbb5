// The game-flow subsystem's component types, as data names them.
#include "engine/Registry.h"
#include "flow/GameManager.h"
#include "flow/Loader.h"
#include "flow/SceneLoader.h"

namespace game {

void RegisterFlowComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<SceneLoader>("SceneLoader");
    r.Register<StartScene>("StartScene");
    r.Register<StartGame>("StartGame");
    r.Register<SetSeedAsText>("SetSeedAsText");
    r.Register<Loader>("Loader").Field("gameManager", &Loader::gameManager);
    r.Register<GameManager>("GameManager")
        .Field("levelStartDelay", &GameManager::levelStartDelay)
        .Field("isDebugMode", &GameManager::isDebugMode)
        .Field("isFreeGame", &GameManager::isFreeGame)
        .Field("GameSeedFile", &GameManager::GameSeedFile)
        .Field("GameSeed", &GameManager::GameSeed)
        .Field("EndGameBackgroundSound", &GameManager::EndGameBackgroundSound)
        .Field("playerIsKillable", &GameManager::playerIsKillable)
        .Field("buildStartingBathroom", &GameManager::buildStartingBathroom)
        .Field("buildStartingHallway", &GameManager::buildStartingHallway)
        .Field("freeAchivementTime2", &GameManager::freeAchivementTime2)
        .Field("freeAchivementTime3", &GameManager::freeAchivementTime3)
        .Field("freeAchivementTime4", &GameManager::freeAchivementTime4)
        .Field("isBathroomGhostDead", &GameManager::isBathroomGhostDead)
        .Field("isBedroomGhostDead", &GameManager::isBedroomGhostDead)
        .Op("HideLevelImage", &GameManager::HideLevelImage)
        .Op("HideSplashScreen", &GameManager::HideSplashScreen);
}

}  // namespace game
