// The static-noise overlay over the screen. At its start it has the renderer make ready every
// sprite texture and effect it may later draw, so that the first frame to show one (a ghost's
// glitch, the darkness) does not stall on making it. With AfterFirstFrame it waits until its
// first frame has been drawn: the start screen's first frame shows no sprite, and the game is on
// screen sooner when the whole sprite page is laid out and uploaded a frame later.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace game {

class StaticOverlay : public engine::Component {
public:
    bool AfterFirstFrame = false;

    void Start() override;
    void Update() override;

private:
    void Prepare();

    bool pending_ = false;
    std::uint64_t startFrame_ = 0;
};

}  // namespace game
