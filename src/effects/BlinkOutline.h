// An outline that flickers: each frame, a chance of ChanceOfBlink in 1000 to flip the Outline on
// the same UI element on or off and flip it back 0.1 s later. Flickers may overlap; each flips
// once and once back. Hidden or destroyed mid-flicker, it flips back what it still owed, so the
// outline is never left the wrong way.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Outline;
}

namespace game {

class BlinkOutline : public engine::Component {
public:
    engine::Ref<engine::Outline> Outline;  // found at start
    int ChanceOfBlink = 10;                // in 1000, per frame

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Flicker();
    void Flip();

    int owed_ = 0;  // flips made whose flip back is still to come
};

}  // namespace game
