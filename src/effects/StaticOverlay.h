// The static-noise overlay over the screen. At its start it has the renderer make ready every
// sprite texture and effect it may later draw, so that the first frame to show one (a ghost's
// glitch, the darkness) does not stall on making it.
#pragma once

#include "engine/Component.h"

namespace game {

class StaticOverlay : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
