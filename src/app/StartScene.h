// The scene the game opens with. The start screen ("start") comes first once it exists; until
// then the game goes straight to the floor. Changing the first scene is changing these names.
#pragma once

#include <string>
#include <string_view>

#include "engine/Assets.h"

namespace app {

inline constexpr std::string_view START_SCENE = "start";
inline constexpr std::string_view GAME_SCENE = "floor";

inline std::string FirstScene(const engine::Assets& assets) {
    return std::string(assets.scenes.Find(START_SCENE) ? START_SCENE : GAME_SCENE);
}

}  // namespace app
