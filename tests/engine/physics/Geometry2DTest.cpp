/*
 * Pins down two readings of touching, mostly against one unit box centred on the origin. The
 * overlap checks are open: shapes must share some interior, beyond a small slop, so a common edge
 * or corner does not count. The casts are closed: an edge, a corner or a segment's end is a hit,
 * given as a fraction of the cast's length.
 */
#include <gtest/gtest.h>

#include "engine/physics/Geometry2D.h"

using namespace engine;
using namespace engine::geometry;

namespace {

const Bounds2D TILE{{-0.5f, -0.5f}, {0.5f, 0.5f}};
constexpr float SLOP = 1e-4f;

// The corner cases run along x + y = c, and the box's corner (0.5, 0.5) sits at c = 1. With c =
// 0.9 the segment cuts from (0.4, 0.5) to (0.5, 0.4); with 1.001 it misses.
TEST(Geometry2D, WhenASegmentPassesThroughABoxInterior) {
    struct Case {
        const char* what;
        Vec2 a, b;
        bool through;
    } cases[] = {
        {"straight across", {-1, 0}, {1, 0}, true},
        {"wholly inside", {-0.2f, 0}, {0.2f, 0.1f}, true},
        {"a point inside", {0.1f, 0.1f}, {0.1f, 0.1f}, true},
        {"from outside to the centre", {0, 2}, {0, 0}, true},
        {"diagonally through", {-1, -1}, {1, 1}, true},
        {"ending on the edge", {0, 2}, {0, 0.5f}, false},
        {"along an edge", {-1, 0.5f}, {1, 0.5f}, false},
        {"through a corner only", {0, 1}, {1, 0}, false},
        {"just past a corner", {0, 1.001f}, {1.001f, 0}, false},
        {"clipping a corner", {0, 0.9f}, {0.9f, 0}, true},
        {"beside it", {-1, 0.6f}, {1, 0.6f}, false},
        {"pointing at it, short", {-2, 0}, {-0.6f, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentPassesThroughBox(c.a, c.b, TILE, SLOP), c.through) << c.what;
        // The answer must not depend on which end is given first.
        EXPECT_EQ(SegmentPassesThroughBox(c.b, c.a, TILE, SLOP), c.through)
            << c.what << " reversed";
    }
}

TEST(Geometry2D, BoxesTouchOnlyWithArea) {
    auto at = [](float x, float y) { return Bounds2D{{x - 0.5f, y - 0.5f}, {x + 0.5f, y + 0.5f}}; };
    EXPECT_TRUE(BoxesOverlapWithArea(TILE, at(0.5f, 0.5f), SLOP));
    EXPECT_TRUE(BoxesOverlapWithArea(TILE, at(0, 0), SLOP));
    EXPECT_FALSE(BoxesOverlapWithArea(TILE, at(1, 0), SLOP)) << "a shared edge";
    EXPECT_FALSE(BoxesOverlapWithArea(TILE, at(1, 1), SLOP)) << "a shared corner";
    // The boxes overlap by 0.00005, under the slop of 0.0001; the next line's 0.001 is over it.
    EXPECT_FALSE(BoxesOverlapWithArea(TILE, at(0.99995f, 0), SLOP)) << "within the slop";
    EXPECT_TRUE(BoxesOverlapWithArea(TILE, at(0.999f, 0), SLOP));
}

TEST(Geometry2D, CastsMeetClosedShapes) {
    // Turns a miss into -1, which no hit can give, as fractions run from 0 to 1.
    auto t = [](std::optional<CastResult> r) { return r ? r->t : -1.0f; };
    // The near face at x = -0.5 is 1.5 along a cast of length 4: 1.5 / 4 = 0.375.
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstBox({-2, 0}, {2, 0}, TILE)), 0.375f);
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstBox({0, 0}, {2, 0}, TILE)), 0) << "inside";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstBox({-2, 0.5f}, {2, 0.5f}, TILE)), 0.375f) << "an edge";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstBox({0, 1}, {1, 0}, TILE)), 0.5f) << "a corner";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstBox({-2, 0.6f}, {2, 0.6f}, TILE)), -1);

    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({0, 0}, {2, 0}, {1, -1}, {1, 1})), 0.5f);
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({0, 0}, {2, 0}, {2, 0}, {2, 1})), 1) << "an end";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({0, 0}, {2, 0}, {3, -1}, {3, 1})), -1);
    // The target is listed far end first, yet the nearer end at x = 1 must win: 1 / 4.
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({0, 0}, {4, 0}, {3, 0}, {1, 0})), 0.25f)
        << "collinear: the first shared point";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({0, 0}, {4, 0}, {1, 1}, {3, 1})), -1) << "parallel";
    EXPECT_FLOAT_EQ(t(CastSegmentAgainstSegment({1, 0}, {1, 0}, {0, 0}, {2, 0})), 0) << "a point";
}

}  // namespace
