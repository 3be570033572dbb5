// The one seedable, process-wide random generator. Every gameplay draw goes through it, so the
// order of draws after seeding fixes a floor.
//
// Algorithm: xoshiro128** (Blackman and Vigna), 128 bits of state. A seed is expanded into the
// state with SplitMix32 so that nearby seeds give unrelated sequences.
//   Range(int a, int b): a <= b gives [a, b) (a when a == b); a > b gives (b, a], drawn as a - k
//     with k uniform in [0, a - b). So Range(INT_MAX, INT_MIN) covers every int but INT_MIN.
//     Integer draws are unbiased (rejection on the 64-bit product, Lemire's method).
//   Range(float a, float b): a + (b - a) * u, u from 24 random bits over [0, 1], both ends
//     reachable; a > b works the same way and gives [b, a].
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    static void InitState(std::int32_t seed);
    static int Range(int a, int b);
    static float Range(float a, float b);
    // 0..1 inclusive.
    static float Value();
    // A percent chance: an integer draw from 1 to 100 at or below `percent`.
    static bool Chance(int percent) { return Range(1, 101) <= percent; }

    static State GetState();
    static void SetState(const State& s);

    static std::uint32_t NextU32();
};

}  // namespace engine
