// Sits on the stalker's object: when the floor generator takes a room down it calls Hide() (by
// name, "Hideable" / "Hide"), and every stalker on the object hides its blood spots.
#pragma once

#include "engine/Component.h"

namespace game {

class Hideable : public engine::Component {
public:
    void Hide();
};

}  // namespace game
