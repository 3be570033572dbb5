// The game's real assets (assets/), loaded once with every game component type registered.
#pragma once

#include "engine/Assets.h"

namespace testing_support {

const engine::Assets& GameAssets();

}  // namespace testing_support
