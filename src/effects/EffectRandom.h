// Draws for looks only: glitches and flickers. They come from a generator of their own, so no
// amount of flicker moves the shared generator whose order of draws fixes floors and ghosts.
// Seeded the same at every launch, so a headless run repeats exactly.
#pragma once

#include <cstdint>

namespace game {

class EffectRandom {
public:
    // [a, b], both ends reachable.
    static float Range(float a, float b);
    // [a, b); a when a >= b.
    static int Range(int a, int b);
    static void Seed(std::uint32_t seed);
    // Back to the launch seed: a second game in one process then flickers as the first did.
    static void Reset();
};

}  // namespace game
