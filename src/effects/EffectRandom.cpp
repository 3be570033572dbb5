/*
 * Draws floats and integers from one process-wide generator, created with the launch seed on first
 * use. Both Range forms and Seed share it, so each draw taken shifts the ones after it.
 */
#include "effects/EffectRandom.h"

#include <random>

namespace game {

namespace {

constexpr std::uint32_t LAUNCH_SEED = 0x5eed1e57u;

std::mt19937& Generator() {
    static std::mt19937 generator(LAUNCH_SEED);
    return generator;
}

}  // namespace

float EffectRandom::Range(float a, float b) {
    // 24 random bits over [0, 1], so that both ends can come up.
    const auto bits = static_cast<float>(Generator()() >> 8);
    // A float holds 24-bit integers exactly, so the largest, 16777215, gives a ratio of 1 and
    // reaches b.
    return a + (b - a) * (bits / 16777215.0f);
}

int EffectRandom::Range(int a, int b) {
    if (a >= b) return a;
    // The distribution includes both its ends, hence b - 1. An empty range has returned above
    // without using up a draw.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Generator());
}

void EffectRandom::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

void EffectRandom::Reset() {
    Seed(LAUNCH_SEED);
}

}  // namespace game
