#include "engine/physics/Geometry2D.h"

#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 Backwards(Vec2 direction) {
    float len = direction.Length();
    return len > 0 ? direction * (-1.0f / len) : Vec2{};
}

}  // namespace

std::optional<CastResult> CastSegmentAgainstBox(Vec2 a, Vec2 b, const Bounds2D& box) {
    const Vec2 d = b - a;
    float tEnter = 0, tExit = 1;
    Vec2 normal = Backwards(d);  // kept when the cast starts inside
    const float from[2] = {a.x, a.y};
    const float dir[2] = {d.x, d.y};
    const float lo[2] = {box.min.x, box.min.y};
    const float hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - from[axis]) / dir[axis];
        float t2 = (hi[axis] - from[axis]) / dir[axis];
        // Entering through the low side faces -axis, through the high side +axis.
        float side = dir[axis] > 0 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            normal = axis == 0 ? Vec2{side, 0} : Vec2{0, side};
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    return CastResult{tEnter, normal};
}

std::optional<CastResult> CastSegmentAgainstSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Vec2 r = b - a, s = d - c, ac = c - a;
    const float denom = Cross(r, s);
    auto facing = [&](Vec2 n) { return Vec2::Dot(n, r) > 0 ? -n : n; };
    const float scale = std::sqrt(r.SqrLength() * s.SqrLength());
    if (std::fabs(denom) > 1e-9f * scale) {
        float t = Cross(ac, s) / denom;
        float u = Cross(ac, r) / denom;
        if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
        return CastResult{t, facing(Vec2{-s.y, s.x} / s.Length())};
    }
    // Parallel: only a collinear overlap meets.
    if (r.SqrLength() == 0) {
        // A cast of no length meets the segment only if its point lies on it.
        if (s.SqrLength() == 0) {
            if (a == c) return CastResult{0, {}};
            return std::nullopt;
        }
        if (std::fabs(Cross(ac, s)) > 1e-6f * s.Length()) return std::nullopt;
        float u = -Vec2::Dot(ac, s) / s.SqrLength();
        if (u < 0 || u > 1) return std::nullopt;
        return CastResult{0, {}};
    }
    if (std::fabs(Cross(ac, r)) > 1e-6f * r.Length()) return std::nullopt;
    float t0 = Vec2::Dot(ac, r) / r.SqrLength();
    float t1 = Vec2::Dot(d - a, r) / r.SqrLength();
    if (t0 > t1) std::swap(t0, t1);
    if (t1 < 0 || t0 > 1) return std::nullopt;
    return CastResult{std::max(t0, 0.0f), Backwards(r)};
}

bool BoxesOverlapWithArea(const Bounds2D& a, const Bounds2D& b, float slop) {
    return a.min.x + slop < b.max.x && b.min.x + slop < a.max.x && a.min.y + slop < b.max.y &&
           b.min.y + slop < a.max.y;
}

bool SegmentPassesThroughBox(Vec2 a, Vec2 b, const Bounds2D& box, float slop) {
    const float lo[2] = {box.min.x + slop, box.min.y + slop};
    const float hi[2] = {box.max.x - slop, box.max.y - slop};
    if (lo[0] >= hi[0] || lo[1] >= hi[1]) return false;  // too small to have an interior
    const float from[2] = {a.x, a.y};
    const float dir[2] = {b.x - a.x, b.y - a.y};
    // The open box holds the points of the line with t in the open interval (tLo, tHi); the
    // segment passes through it when that interval meets [0, 1].
    float tLo = -std::numeric_limits<float>::infinity();
    float tHi = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (!(from[axis] > lo[axis] && from[axis] < hi[axis])) return false;
            continue;
        }
        float t1 = (lo[axis] - from[axis]) / dir[axis];
        float t2 = (hi[axis] - from[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        tLo = std::max(tLo, t1);
        tHi = std::min(tHi, t2);
    }
    return tLo < tHi && tLo < 1 && tHi > 0;
}

}  // namespace engine::geometry
