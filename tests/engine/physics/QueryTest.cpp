/*
 * Checks what Physics2D queries find in a fixed strip of colliders that is built anew for each
 * test. Casts pass through triggers and report the nearest solid collider, while point queries
 * count triggers too. Both leave out colliders that are switched off, hidden or on a body that is
 * not simulated. Tests change the world and query again without stepping it, so a query has to
 * reflect the present state and not that of the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics2D.h"
#include "support/TestWorld.h"

using namespace engine;
using physics_test::AddBox;
using physics_test::Mask;

namespace {

// A strip of test shapes, each far enough from the others that a case meets only what it names.
class Queries : public ::testing::Test {
protected:
    // Creation order matters here: where two colliders are met at once, the one made first is the
    // answer, so T comes before C and K1 before K2.
    Queries() {
        AddBox(world, "A", {1, 0});
        AddBox(world, "B", {3, 0});
        AddBox(world, "T", {0, 2}, "BlockingLayer", true);
        AddBox(world, "C", {0, 3}, "Units");
        // E has its collider switched off and F its whole object, the two separate ways of leaving
        // the queries.
        AddBox(world, "E", {1, -2})->SetEnabled(false);
        AddBox(world, "F", {1, -4})->gameObject().SetActive(false);
        // Two tiles that meet only at the corner (5.5, 1.5).
        AddBox(world, "K1", {6, 1}, "GhostBlockingLayer");
        AddBox(world, "K2", {5, 2}, "GhostBlockingLayer");
        // An upright edge at x = 8, and one laid flat in local space but turned upright by its
        // object's rotation, at x = 10.
        AddEdge("G", {8, 0}, 0, {{0, -1}, {0, 1}});
        // Turning by 90 degrees takes (-1, 0) and (1, 0) to (0, -1) and (0, 1), so the edge stands
        // upright only if the object's rotation is applied to the points.
        AddEdge("R", {10, 0}, 90, {{-1, 0}, {1, 0}});
        // Scaled twice as wide and shifted by its offset: covers x from 12 to 14.
        BoxCollider2D* s = AddBox(world, "S", {12, 0});
        // The scale applies to the offset as well: the centre is 12 + 0.5 * 2 = 13 and the half
        // width 1, which gives 12 to 14.
        s->gameObject().SetLocalScale({2, 1, 1});
        s->offset = {0.5f, 0};
    }

    void AddEdge(const char* name, Vec2 at, float rotation, std::vector<Vec2> points) {
        GameObject* o = world.CreateObject(name);
        o->layer = LayerMask::NameToLayer("BlockingLayer");
        o->SetPosition(at);
        o->SetRotationZ(rotation);
        o->AddComponent<EdgeCollider2D>()->SetPoints(std::move(points));
    }

    // Gives a miss a printable name, so that hits and misses compare in the same way and a miss's
    // object is never dereferenced.
    static std::string NameOf(const RaycastHit2D& hit) {
        return hit ? hit.gameObject()->name : std::string("(none)");
    }

    World world{testing_support::EngineTestAssets()};
    // Has to stay below world, since members are initialised in the order they are declared and
    // this one is obtained from it.
    Physics2D& physics = Physics2D::Of(world);
};

struct CastCase {
    const char* what;
    Vec2 from, to;
    const char* layer;  // null for every layer
    const char* hit;    // null for no hit
    // Distance and point are compared on a hit only; rows that expect a miss fill them with zeros.
    float distance;
    Vec2 point;
};

TEST_F(Queries, LinecastTable) {
    // From (5, 1) to the shared corner (5.5, 1.5) is half a tile each way: the root of 0.25 +
    // 0.25.
    const float diagonal = std::sqrt(0.5f);
    const CastCase cases[] = {
        {"the nearest of two in a row", {0, 0}, {4, 0}, nullptr, "A", 0.5f, {0.5f, 0}},
        {"a cast to an occupied tile", {0, 0}, {1, 0}, nullptr, "A", 0.5f, {0.5f, 0}},
        {"a cast ending on the box's edge", {0, 0}, {0.5f, 0}, nullptr, "A", 0.5f, {0.5f, 0}},
        {"a cast stopping short", {0, 0}, {0.49f, 0}, nullptr, nullptr, 0, {}},
        {"starting inside a box", {3, 0}, {5, 0}, nullptr, "B", 0, {3, 0}},
        {"cast backwards meets the near face", {4, 0}, {0, 0}, nullptr, "B", 0.5f, {3.5f, 0}},
        {"a layer outside the mask", {0, 0}, {4, 0}, "Units", nullptr, 0, {}},
        {"a trigger is passed through", {0, 0}, {0, 4}, nullptr, "C", 2.5f, {0, 2.5f}},
        {"only the trigger on the mask's layer", {0, 0}, {0, 4}, "BlockingLayer", nullptr, 0, {}},
        {"a switched-off collider", {0, -2}, {2, -2}, nullptr, nullptr, 0, {}},
        {"a hidden object", {0, -4}, {2, -4}, nullptr, nullptr, 0, {}},
        // Two tiles meeting at a corner close the diagonal between them: sight and moves do
        // not slip through. Both are met at once; the one made first is the answer.
        {"squeezing between corner-touching tiles",
         {5, 1},
         {6, 2},
         "GhostBlockingLayer",
         "K1",
         diagonal,
         {5.5f, 1.5f}},
        {"an edge collider", {7, 0}, {9, 0}, nullptr, "G", 1, {8, 0}},
        {"an edge turned by its object", {9.5f, 0}, {11, 0}, nullptr, "R", 0.5f, {10, 0}},
        {"a scaled box with an offset", {11.5f, 0}, {15, 0}, nullptr, "S", 0.5f, {12, 0}},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint32_t mask = c.layer ? Mask(c.layer) : Physics2D::ALL_LAYERS;
        RaycastHit2D hit = physics.Linecast(c.from, c.to, mask);
        // Stops the whole table at the first wrong name, as the numbers below would then belong to
        // another collider.
        ASSERT_EQ(NameOf(hit), c.hit ? c.hit : "(none)");
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-5f);
        // The fraction is of the whole cast, not of the distance to the hit: 0.5 / 4 = 0.125 in
        // the first row. Rows that hit need two different ends, or this would divide by zero.
        EXPECT_NEAR(hit.fraction, c.distance / Vec2::Distance(c.from, c.to), 1e-5f);
    }
}

TEST_F(Queries, HitNormalsFaceTheCast) {
    EXPECT_EQ(physics.Linecast({0, 0}, {4, 0}).normal, Vec2(-1, 0));
    EXPECT_EQ(physics.Linecast({4, 0}, {0, 0}).normal, Vec2(1, 0));
    // The trigger T lies on the way but is passed, so this is the lower face of C.
    EXPECT_EQ(physics.Linecast({0, 0}, {0, 4}).normal, Vec2(0, -1));
    EXPECT_EQ(physics.Linecast({3, 0}, {5, 0}).normal, Vec2(-1, 0)) << "inside: against the cast";
    EXPECT_NEAR(physics.Linecast({7, 0}, {9, 0}).normal.x, -1, 1e-6f);
}

TEST_F(Queries, SwitchingMovingAndHidingTakeEffectAtOnce) {
    // The caster's habit: switch a collider off around a cast, then back on.
    BoxCollider2D* a = world.Find("A")->GetComponent<BoxCollider2D>();
    a->SetEnabled(false);
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "B");
    a->SetEnabled(true);
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "A");

    a->gameObject().SetActive(false);
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "B");
    a->gameObject().SetActive(true);

    a->gameObject().SetPosition({2, 0});
    // A now spans 1.5 to 2.5. With the width of 3 set below it spans 0.5 to 3.5 around the same
    // centre.
    EXPECT_NEAR(physics.Linecast({0, 0}, {4, 0}).distance, 1.5f, 1e-6f);
    a->size = {3, 1};
    EXPECT_NEAR(physics.Linecast({0, 0}, {4, 0}).distance, 0.5f, 1e-6f) << "a new size is seen";

    // Moving a parent moves the collider below it.
    GameObject* holder = world.CreateObject("Holder");
    a->gameObject().SetParent(holder);
    holder->SetPosition({-10, 0});
    // A has gone with its parent to negative x, behind the start of the cast, which leaves B as
    // the nearest.
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "B");

    // Queued for destruction counts as gone already.
    world.Destroy(world.Find("B"));
    // No step has run since Destroy, so the query itself must skip what is queued.
    EXPECT_FALSE(physics.Linecast({0, 0}, {4, 0}));
}

TEST_F(Queries, ABodyThatIsNotSimulatedIsOutOfQueries) {
    auto* body = world.Find("A")->AddComponent<Rigidbody2D>();
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "A");
    body->simulated = false;
    // The collider is still enabled; its body alone takes it out, for casts and point queries
    // alike.
    EXPECT_EQ(NameOf(physics.Linecast({0, 0}, {4, 0})), "B");
    EXPECT_EQ(physics.OverlapPoint({1, 0}), nullptr);
}

TEST_F(Queries, RaycastGoesAlongADirectionForADistance) {
    // The direction has length 2 but only its heading counts: the hit is at 0.5 and the fraction
    // is 0.5 / 10 = 0.05.
    RaycastHit2D hit = physics.Raycast({0, 0}, {2, 0}, 10);
    ASSERT_EQ(NameOf(hit), "A");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.fraction, 0.05f, 1e-6f);
    // Reaches x = 0.25, short of A's face at 0.5.
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 0.25f));
    EXPECT_EQ(NameOf(physics.Raycast({0, 0}, {0, 1})), "C") << "endless by default";
    EXPECT_EQ(NameOf(physics.Raycast({3, 0}, {0, 0}, 5)), "B") << "no direction: a point test";
}

TEST_F(Queries, OverlapPointFindsTriggersInCreationOrder) {
    auto names = [](const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->gameObject().name);
        return out;
    };
    ASSERT_NE(physics.OverlapPoint({0.1f, 2}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({0.1f, 2})->gameObject().name, "T") << "triggers count";
    // The shared edge of T and C holds in both.
    EXPECT_EQ(names(physics.OverlapPointAll({0, 2.5f})), (std::vector<std::string>{"T", "C"}));
    EXPECT_EQ(physics.OverlapPoint({0, 2.5f})->gameObject().name, "T");
    // The mask filters before the first is chosen, so C is found although T was made earlier.
    EXPECT_EQ(names(physics.OverlapPointAll({0, 2.5f}, Mask("Units"))),
              (std::vector<std::string>{"C"}));
    EXPECT_EQ(physics.OverlapPoint({8, 0}), nullptr) << "an edge holds no point";
    EXPECT_EQ(physics.OverlapPoint({1, -2}), nullptr) << "switched off";
    EXPECT_EQ(physics.OverlapPoint({1, -4}), nullptr) << "hidden";
    // Inside S only when both scale and offset are applied; an unscaled box would end at x = 13.
    EXPECT_EQ(physics.OverlapPoint({13.9f, 0.4f})->gameObject().name, "S");
}

TEST_F(Queries, GetFindsTheCurrentWorldsPhysics) {
    EXPECT_EQ(&Physics2D::Get(), &physics);
    // Eleven colliders are made, less E and F.
    EXPECT_EQ(physics.ColliderCount(), 9u) << "the switched-off and the hidden are not in";
}

}  // namespace
