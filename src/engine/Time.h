// The game clock. Everything timed in the game reads this, never the wall clock, so a headless
// run with a fixed frame time reproduces exactly.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 1.0f / 60.0f;          // game seconds of this frame (scaled)
    float unscaledDeltaTime = 1.0f / 60.0f;  // real seconds of this frame
    double time = 0;                         // game seconds since the world began (scaled)
    double unscaledTime = 0;                 // real seconds the world has been stepped
    float timeScale = 1;                     // 0 pauses the game clock; debug mode uses 0.2
    float fixedDeltaTime = 0.02f;            // game seconds per fixed step
    double fixedTime = 0;                    // game time of the last fixed step
    std::uint64_t frameCount = 0;            // frames begun since the world began
    bool inFixedStep = false;                // true while fixed steps run (deltaTime reads fixed)
};

}  // namespace engine
