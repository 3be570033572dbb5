// Where text sits in its rectangle, named as data writes it ("UpperLeft" ... "LowerRight").
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/FieldCodec.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

std::string_view TextAnchorName(TextAnchor a);
// 0, 0.5 or 1 across (left to right) and up (bottom to top) the rectangle.
float TextAnchorX(TextAnchor a);
float TextAnchorY(TextAnchor a);

template <>
struct FieldCodec<TextAnchor> {
    static const char* Name() { return "text anchor"; }
    static TextAnchor Parse(const Json& v, const LoadContext& ctx);
    static Json Write(TextAnchor a) { return std::string(TextAnchorName(a)); }
};

}  // namespace engine
