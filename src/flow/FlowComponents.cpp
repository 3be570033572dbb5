// The game-flow subsystem's component types, as data names them.
#include "engine/Registry.h"
#include "flow/GPGDemo.h"
#include "flow/GameCentreSocialApi.h"
#include "flow/GameManager.h"
#include "flow/Loader.h"
#include "flow/OnClickLeaderboard.h"
#include "flow/SceneLoader.h"
#include "flow/ServicesScreen.h"
#include "flow/SoundManager.h"

namespace game {
namespace {

// The store's password: checked like any field, but a bad one is never echoed in the error.
engine::FieldInfo PasswordField() {
    // Built by hand, unlike the other GameManager fields, because the error text and the read-out
    // must both keep the value hidden.
    engine::FieldInfo info;
    info.name = "playerPrefsPassword";
    info.typeName = "string";
    info.parse = [](const engine::Json& v, engine::LoadContext& ctx) -> engine::FieldSetter {
        // The type test comes first: || stops there, so get<std::string>() is not tried on a
        // number or null. Seven letters fail, eight pass, and Fail is given a placeholder instead
        // of v.
        if (!v.is_string() || v.get<std::string>().size() < 8)
            ctx.Fail("(not shown)", "expected a password of at least 8 characters");
        std::string password = v.get<std::string>();
        // The checked text is copied into the setter, so the setter can run later without the
        // JSON. The cast holds only because this field is registered for GameManager alone.
        return [password](engine::Component& c) {
            static_cast<GameManager&>(c).playerPrefsPassword = password;
        };
    };
    info.read = [](const engine::Component&) { return engine::Json("(not shown)"); };
    return info;
}

}  // namespace

namespace {

// Fills the same registry as RegisterFlowComponents, which calls it. The quoted names are what
// data refers to, so a C++ member can be renamed without touching data as long as its string stays
// the same.
void RegisterServicesComponents() {
    auto& r = engine::ComponentRegistry::Get();
    // GPGDemo::AddTo compares a template component's type name with this string before it runs the
    // setters, so the two must agree. The hasAuthenticated flag is not listed here, so these
    // fields give data no way to set it.
    r.Register<GPGDemo>("GPGDemo")
        .Field("leaderboard", &GPGDemo::leaderboard)
        .Field("achievement_escape", &GPGDemo::achievement_escape)
        .Field("achievement_the_bedroom", &GPGDemo::achievement_the_bedroom)
        .Field("achievement_the_bathroom", &GPGDemo::achievement_the_bathroom)
        .Field("achievement_the_hole", &GPGDemo::achievement_the_hole)
        .Field("achievement_the_run_begins", &GPGDemo::achievement_the_run_begins)
        .Field("achievement_i_can_do_this", &GPGDemo::achievement_i_can_do_this)
        .Field("achievement_somethings_wrong", &GPGDemo::achievement_somethings_wrong)
        .Field("achievement_this_isnt_real", &GPGDemo::achievement_this_isnt_real)
        .Op("LogIn", &GPGDemo::LogIn)
        .Op("ShowLeaderboard", &GPGDemo::ShowLeaderboard)
        .Op("ShowAchivements", &GPGDemo::ShowAchivements)
        .Op("OnLogOut", &GPGDemo::OnLogOut);

    // A button's tap may call only one of the two operations; a misspelling fails at load.
    engine::FieldInfo onClick;
    onClick.name = "onClick";
    onClick.typeName = "operation";
    onClick.parse = [](const engine::Json& v, engine::LoadContext& ctx) -> engine::FieldSetter {
        // The codec turns the JSON into text first. The comparison is then exact, case included,
        // so "showLeaderboard" is refused. Both names must stay those of the operations registered
        // below.
        std::string op = engine::FieldCodec<std::string>::Parse(v, ctx);
        if (op != "ShowLeaderboard" && op != "ShowAchivements")
            ctx.Fail(v, "expected \"ShowLeaderboard\" or \"ShowAchivements\"");
        return [op](engine::Component& c) { static_cast<OnClickLeaderboard&>(c).onClick = op; };
    };
    onClick.read = [](const engine::Component& c) {
        return engine::Json(static_cast<const OnClickLeaderboard&>(c).onClick);
    };
    // onClick is moved into the registry here, so its name, parse and read have to be set before
    // this statement, and the local is not to be used after it.
    r.Register<OnClickLeaderboard>("OnClickLeaderboard")
        .Field(std::move(onClick))
        .Op("ShowLeaderboard", &OnClickLeaderboard::ShowLeaderboard)
        .Op("ShowAchivements", &OnClickLeaderboard::ShowAchivements);
    r.Register<GameCentreSocialApi>("GameCentreSocialApi");
    r.Register<ServicesScreen>("ServicesScreen")
        .Field("leaderboardTitle", &ServicesScreen::leaderboardTitle)
        .Field("achievementsTitle", &ServicesScreen::achievementsTitle)
        .Field("noRunsText", &ServicesScreen::noRunsText)
        .Field("lockedColor", &ServicesScreen::lockedColor)
        .Field("achievements", &ServicesScreen::achievements)
        .Op("Close", &ServicesScreen::Close);
}

}  // namespace

// Registers the subsystem's types under the names data uses. A type listed without fields, such as
// SceneLoader, can be named but takes no settings.
void RegisterFlowComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<SceneLoader>("SceneLoader");
    r.Register<StartScene>("StartScene");
    r.Register<StartGame>("StartGame");
    r.Register<SetSeedAsText>("SetSeedAsText");
    r.Register<Loader>("Loader").Field("gameManager", &Loader::gameManager);
    // The freeAchivementTime values have to rise from 2 to 4, since Update tests the largest
    // first. An empty GameSeed means one is picked from GameSeedFile, and Update acts on
    // endRunAfter only when it is above zero.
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
        .Op("HideSplashScreen", &GameManager::HideSplashScreen)
        .Op("ShowLeaderboard", &GameManager::ShowLeaderboard)
        .Op("ShowAchivements", &GameManager::ShowAchivements);
    RegisterServicesComponents();
    // PlayMusic is also called from code, by GameManager::HideSplashScreen as the lids start to
    // open.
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
