/*
 * Works out the fan's outline from the angle fields in equal steps starting at offsetRotation;
 * origin and center keep the values of the latest call.
 */
#include "actors/ArcCollider2D.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

namespace game {

using engine::Vec2;

std::vector<Vec2> ArcCollider2D::getPoints(Vec2 off) {
    origin = gameObject().LocalPosition().XY();
    center = origin + off;
    // Whole turns such as 360 or 720 leave remainder 0 and need no closing points.
    const bool closeSlice = pizzaSlice && totalAngle % 360 != 0;
    // A smoothness of 0 or less would divide by zero; one segment is the least an arc can be.
    const int segments = smoothness > 0 ? smoothness : 1;
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(3 * (segments + 1) + 2));
    if (closeSlice) points.push_back(center);
    // The division is done in double to keep the fraction: 100 degrees over 24 segments in
    // integers would step by 4 and end at 96.
    const double step = static_cast<double>(totalAngle) / segments;
    for (int i = 0; i <= segments; ++i) {
        double degrees = offsetRotation + i * step;
        double a = degrees * std::numbers::pi / 180.0;
        Vec2 p = center +
                 Vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) * radius;
        points.push_back(p);
        points.push_back(center);
        points.push_back(p);
    }
    if (closeSlice) points.push_back(center);
    return points;
}

}  // namespace game
