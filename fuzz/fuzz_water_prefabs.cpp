// Any bytes as the saved "WaterPrefabs" of a haunted shower: every point that reads is three
// whole numbers that fit a signed 16 bits, and no text gives more points than it has pieces
// between commas.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "furniture/ShowerHaunted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::SetLogEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(fuzz::AsText(data, size));
    const auto points = game::ShowerHaunted::ParseWaterPrefabs(text);
    if (points.size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1)
        std::abort();
    for (const engine::Vec3& p : points)
        for (float v : {p.x, p.y, p.z})
            if (v != std::floor(v) || v < -32768 || v > 32767) std::abort();
    return 0;
}
