// The game scene's bootstrap: makes the one game controller the first time the scene loads.
#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"

namespace game {

class Loader : public engine::Component {
public:
    engine::TemplateRef gameManager;  // the controller's object template
    void Awake() override;
};

}  // namespace game
