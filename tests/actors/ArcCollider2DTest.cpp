/*
 * Checks the outline that ArcCollider2D::getPoints builds: the exact points of a small slice, the
 * point counts of open and whole arcs, and where the centre lies. The arc sits on a child of a
 * parent placed at (10, 10), so a centre taken from the world position would be off by ten.
 */
#include <gtest/gtest.h>

#include "actors/ArcCollider2D.h"
#include "engine/World.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

class ArcOutline : public ::testing::Test {
protected:
    game::ArcCollider2D* MakeArc(Vec2 at = {}) {
        GameObject* parent = world.CreateObject("Mark");
        parent->SetPosition({10, 10});
        GameObject* o = world.CreateObject("Vision", parent);
        o->SetLocalPosition(at);
        return o->AddComponent<game::ArcCollider2D>();
    }
    World world{testing_support::GameAssets()};
};

void ExpectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    // A wrong count ends this helper here, before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
    }
}

TEST_F(ArcOutline, AQuarterSliceOfTwoSegmentsGivesElevenPoints) {
    game::ArcCollider2D* arc = MakeArc();
    arc->radius = 1;
    arc->smoothness = 2;
    arc->totalAngle = 90;
    arc->offsetRotation = 0;
    arc->pizzaSlice = true;
    const float h = 0.70710678f;
    // 90 degrees in two segments puts rim points at 0, 45 and 90 degrees. Each gives rim, centre,
    // rim, and the slice adds the centre at both ends: 3 * 3 + 2 = 11.
    ExpectPoints(
        arc->getPoints({0, 0}),
        {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {h, h}, {0, 0}, {h, h}, {0, 1}, {0, 0}, {0, 1}, {0, 0}});
}

TEST_F(ArcOutline, CentreIsTheLocalPositionPlusTheOffsetAndWholeTurnsAreNotClosed) {
    struct Case {
        int totalAngle;
        bool pizzaSlice;
        std::size_t points;
    };
    game::ArcCollider2D* arc = MakeArc({0.5f, -1});
    // The default smoothness gives 25 rim points, so 75 in all; closing a slice that is not a
    // whole turn adds two.
    for (const Case& c : {Case{360, true, 75}, Case{720, true, 75}, Case{80, true, 77},
                          Case{80, false, 75}, Case{360, false, 75}}) {
        arc->totalAngle = c.totalAngle;
        arc->pizzaSlice = c.pizzaSlice;
        EXPECT_EQ(arc->getPoints({1, 1}).size(), c.points) << c.totalAngle << c.pizzaSlice;
    }
    EXPECT_EQ(arc->origin, Vec2(0.5f, -1)) << "relative to the parent, not the world";
    EXPECT_EQ(arc->center, Vec2(1.5f, 0));
    arc->totalAngle = 360;
    arc->radius = 3;
    auto points = arc->getPoints({0, 0});
    EXPECT_EQ(points[1], arc->center) << "every spoke goes back to the centre";
    // The centre is now (0.5, -1), so a radius of 3 starts the rim at x = 3.5.
    EXPECT_NEAR(points[0].x, 3.5f, 1e-5);
    EXPECT_NEAR(points.back().x, 3.5f, 1e-4) << "a whole turn ends where it began";
}

}  // namespace
