// A marker without behaviour: data names it on objects that float, and nothing reads it.
#pragma once

#include "engine/Component.h"

namespace game {

class Float : public engine::Component {};

}  // namespace game
