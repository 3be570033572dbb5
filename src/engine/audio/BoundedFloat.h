// A float field that data may only set within [LO, HI], so a template saying "volume": 1.5 is a
// load error rather than a surprise. In code it reads and assigns like a plain float; a value
// set out of range from code is clamped where it is used, with a log line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/FieldCodec.h"

namespace engine {

// The bounds come as a type with static LO and HI (rather than as float template arguments,
// which not every compiler the project is built with accepts).
template <class Bounds>
struct BoundedFloat {
    static constexpr float LO = Bounds::LO;
    static constexpr float HI = Bounds::HI;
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

// Volumes, alphas and other fractions.
struct UnitBounds {
    static constexpr float LO = 0.0f;
    static constexpr float HI = 1.0f;
};

template <class Bounds>
struct FieldCodec<BoundedFloat<Bounds>> {
    static constexpr float LO = Bounds::LO;
    static constexpr float HI = Bounds::HI;
    static std::string Name() {
        char buf[64];
        std::snprintf(buf, sizeof buf, "number from %g to %g", static_cast<double>(LO),
                      static_cast<double>(HI));
        return buf;
    }
    static BoundedFloat<Bounds> Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_number() || v.get<float>() < LO || v.get<float>() > HI)
            ctx.Fail(v, "expected a " + Name());
        return v.get<float>();
    }
    static Json Write(BoundedFloat<Bounds> v) { return v.value; }
};

}  // namespace engine
