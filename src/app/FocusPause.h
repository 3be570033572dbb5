// While the player is away (the window lost focus or was minimised) the game holds still: its
// clock stops (time scale 0) and every sound holds. Coming back restores the time scale the game
// had, which is not always 1 (debug mode plays at 0.2), and lets the sounds go on.
#pragma once

namespace engine {
class World;
}

namespace app {

class FocusPause {
public:
    // Tells the window's focus; only a change does anything, so it may be called every frame.
    void SetFocused(engine::World& world, bool focused);
    bool Away() const { return away_; }

private:
    bool away_ = false;
    float savedTimeScale_ = 1;
};

}  // namespace app
