#include "engine/Random.h"

namespace engine {
namespace {
Random::State g_state = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3243F6A8u};

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Uniform in [0, n) for 1 <= n <= 2^32, without modulo bias.
std::uint64_t Below(std::uint64_t n) {
    if (n == (std::uint64_t{1} << 32)) return Random::NextU32();
    std::uint64_t m = std::uint64_t{Random::NextU32()} * n;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < n) {
        std::uint32_t threshold = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % n);
        while (low < threshold) {
            m = std::uint64_t{Random::NextU32()} * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return m >> 32;
}
}  // namespace

void Random::InitState(std::int32_t seed) {
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    for (auto& s : g_state) s = SplitMix32(x);
    // xoshiro must not start from all zeros; SplitMix32 never yields four zeros, but be certain.
    if ((g_state[0] | g_state[1] | g_state[2] | g_state[3]) == 0) g_state[0] = 1;
}

std::uint32_t Random::NextU32() {
    auto& s = g_state;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    std::int64_t lo = a, hi = b;
    if (lo < hi) return static_cast<int>(lo + static_cast<std::int64_t>(Below(hi - lo)));
    return static_cast<int>(lo - static_cast<std::int64_t>(Below(lo - hi)));
}

float Random::Value() {
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding may step a hair outside the bounds; keep the promise that both ends are the limits.
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

Random::State Random::GetState() {
    return g_state;
}
void Random::SetState(const State& s) {
    g_state = s;
}

}  // namespace engine
