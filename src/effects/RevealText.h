// A marker component with no behaviour of its own: texts that carry it are revealed by whoever
// looks for it. Kept so templates can name it.
#pragma once

#include "engine/Component.h"

namespace game {

class RevealText : public engine::Component {};

}  // namespace game
