// The game-flow subsystem's component types, as data names them.
#include "engine/Registry.h"
#include "flow/GameManager.h"
#include "flow/Loader.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"

namespace game {
namespace {

// The store's password: checked like any field, but a bad one is never echoed in the error.
engine::FieldInfo PasswordField() {
    engine::FieldInfo info;
    info.name = "playerPrefsPassword";
    info.typeName = "string";
    info.parse = [](const engine::Json& v, engine::LoadContext& ctx) -> engine::FieldSetter {
        if (!v.is_string() || v.get<std::string>().size() < 8)
            ctx.Fail("(not shown)", "expected a password of at least 8 characters");
        std::string password = v.get<std::string>();
        return [password](engine::Component& c) {
            static_cast<GameManager&>(c).playerPrefsPassword = password;
        };
    };
    info.read = [](const engine::Component&) { return engine::Json("(not shown)"); };
    return info;
}

}  // namespace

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
        .Field(PasswordField())
        .Field("endRunAfter", &GameManager::endRunAfter)
        .Op("HideLevelImage", &GameManager::HideLevelImage)
        .Op("HideSplashScreen", &GameManager::HideSplashScreen);
    r.Register<SoundManager>("SoundManager")
        .Field("lowPitchRange", &SoundManager::lowPitchRange)
        .Field("highPitchRange", &SoundManager::highPitchRange)
        .Field("backgroundVolume", &SoundManager::backgroundVolume)
        .Field("efxVolume", &SoundManager::efxVolume)
        .Field("musicVolume", &SoundManager::musicVolume)
        .Field("MusicClips", &SoundManager::MusicClips)
        .Op("PlayMusic", &SoundManager::PlayMusic)
        .Op("StopMusic", &SoundManager::StopMusic)
        .Op("stopBackground", &SoundManager::stopBackground);
}

}  // namespace game
