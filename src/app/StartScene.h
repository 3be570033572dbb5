// The scene the game opens with. The start screen ("start") comes first once it exists; until
// then the game goes straight to the floor. Changing the first scene is changing these names.
#pragma once

#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/DataError.h"

namespace app {

inline constexpr std::string_view START_SCENE = "start";
inline constexpr std::string_view GAME_SCENE = "floor";

inline std::string FirstScene(const engine::Assets& assets) {
    return std::string(assets.scenes.Find(START_SCENE) ? START_SCENE : GAME_SCENE);
}

// The game scene is loaded by name from code, so no data refers to it: a data folder without
// it must be refused at load, not found missing once the warning has been dismissed.
inline void RequireGameScene(const engine::Assets& assets) {
    if (!assets.scenes.Find(GAME_SCENE))
        throw engine::DataError(assets.PathOf("scenes/" + std::string(GAME_SCENE) + ".json"),
                                "(file)", "(missing)", "the game scene is not there");
}

}  // namespace app
