// A float field that data may only set within [LO, HI], so a template saying "volume": 1.5 is a
// load error rather than a surprise. In code it reads and assigns like a plain float; a value
// set out of range from code is clamped where it is used, with a log line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/FieldCodec.h"

namespace engine {

template <float LO, float HI>
struct BoundedFloat {
    static constexpr float MIN = LO;
    static constexpr float MAX = HI;
    float value = LO;

    constexpr BoundedFloat() = default;
    constexpr BoundedFloat(float v) : value(v) {}       // NOLINT: reads as a float
    constexpr operator float() const { return value; }  // NOLINT: reads as a float
    BoundedFloat& operator+=(float d) { return value += d, *this; }
    BoundedFloat& operator-=(float d) { return value -= d, *this; }
    BoundedFloat& operator*=(float d) { return value *= d, *this; }
    BoundedFloat& operator/=(float d) { return value /= d, *this; }

    bool InRange() const { return value >= LO && value <= HI; }  // false for NaN too
    float Clamped() const { return InRange() ? value : (value > HI ? HI : LO); }
};

template <float LO, float HI>
struct FieldCodec<BoundedFloat<LO, HI>> {
    static std::string Name() {
        char buf[64];
        std::snprintf(buf, sizeof buf, "number from %g to %g", static_cast<double>(LO),
                      static_cast<double>(HI));
        return buf;
    }
    static BoundedFloat<LO, HI> Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_number() || v.get<float>() < LO || v.get<float>() > HI)
            ctx.Fail(v, "expected a " + Name());
        return v.get<float>();
    }
    static Json Write(BoundedFloat<LO, HI> v) { return v.value; }
};

}  // namespace engine
