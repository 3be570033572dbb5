// The Game Center bridge of other platforms. The game reports nothing to Game Center, so it has
// no behaviour; it exists so a scene or template may name it.
#pragma once

#include "engine/Component.h"

namespace game {

class GameCentreSocialApi : public engine::Component {};

}  // namespace game
