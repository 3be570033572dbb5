// Small value types shared by the whole engine: positions in tile units, colours.
#pragma once

#include <cmath>

namespace engine {

// Does plain float arithmetic on 2D and 3D points and on scalars, with no shared state. Distances
// are the length of a difference, built from the operators. A Vec2 converts to a Vec3 implicitly,
// while going back takes an explicit XY call. Equality compares components exactly, with no
// tolerance for rounding.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: (3, 4) gives 25, to be tested against
    // a squared radius.
    constexpr float SqrLength() const { return x * x + y * y; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point at z 0
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Drops z, so a Vec3 turned into a Vec2 and back lies at z 0.
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // The zero test matters when maxDelta is negative: the first test then fails at length 0, and
    // the line below would divide by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    // From (0, 0, 0) towards (3, 4, 0) by 1, the length is 5 and the factor 0.2, giving (0.6, 0.8,
    // 0).
    return current + d * (maxDelta / len);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float Clamp01(float v) {
    // A NaN fails both comparisons and comes back unchanged.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline constexpr float Lerp(float a, float b, float t) {
    // t is not clamped: Lerp(10, 20, 1.5) gives 25.
    return a + (b - a) * t;
}

}  // namespace engine
