// The loop's pacing: real frame times from the performance counter, clamped so a stall (a drag
// of the window, a breakpoint, a slow disk) never hands the game one huge step, and the wait that
// keeps a loop without vsync near its target rate.
#pragma once

#include <algorithm>
#include <cstdint>

namespace app {

inline constexpr double LONGEST_FRAME = 0.1;        // seconds fed to World::Step at most
inline constexpr double TARGET_FRAME = 1.0 / 60.0;  // the pace without vsync
inline constexpr double AWAY_FRAME = 1.0 / 15.0;    // the pace while the window is away
// With vsync, the fastest the loop may go: a driver that claims vsync and does not wait (some
// virtual displays) must not spin a core.
inline constexpr double FASTEST_FRAME = 1.0 / 300.0;

// Seconds between two counter readings, clamped to [0, LONGEST_FRAME].
inline float FrameSeconds(std::uint64_t from, std::uint64_t to, std::uint64_t frequency) {
    if (to <= from || frequency == 0) return 0.0f;
    const double s = static_cast<double>(to - from) / static_cast<double>(frequency);
    return static_cast<float>(std::min(s, LONGEST_FRAME));
}

// Milliseconds to wait after a frame that took `spent` seconds, to last `target` seconds.
inline int FrameWaitMs(double spent, double target) {
    const double left = target - spent;
    return left > 0.001 ? static_cast<int>(left * 1000.0) : 0;
}

}  // namespace app
