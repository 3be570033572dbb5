/*
 * Converts text anchors to and from their data names and to fractions of a rectangle, all by the
 * enum's numeric value.
 */
#include "engine/render/TextAnchor.h"

#include <array>
#include <string>

namespace engine {
namespace {
// Must keep the enum's order, as the index is cast both ways.
constexpr std::array<std::string_view, 9> NAMES = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view TextAnchorName(TextAnchor a) {
    return NAMES[static_cast<std::size_t>(a)];
}

// The remainder is the column: MiddleRight is 5, 5 % 3 = 2, giving 1.
float TextAnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}

// Rows count from the top, hence the subtraction: LowerLeft is 6, row 2, giving 0.
float TextAnchorY(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

TextAnchor FieldCodec<TextAnchor>::Parse(const Json& v, const LoadContext& ctx) {
    if (v.is_string())
        for (std::size_t i = 0; i < NAMES.size(); ++i)
            if (v.get<std::string>() == NAMES[i]) return static_cast<TextAnchor>(i);
    // Values that aren't strings end up here too.
    ctx.Fail(v,
             "expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
             "MiddleRight, LowerLeft, LowerCenter, LowerRight");
}

}  // namespace engine
