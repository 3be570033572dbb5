/*
 * Checks how bodies move and find their colliders, and how physics components are read from JSON
 * templates. The motion tests advance the world by chosen times and read positions after each
 * step. The template test compares fields and then runs a query, which shows that the values
 * reached the physics world too. The bad-data suite loads one faulty template per row and searches
 * the error text for the file, the key and the value.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics2D.h"
#include "support/ScratchAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using physics_test::AddBox;
using physics_test::Mask;

namespace {

TEST(PhysicsBodies, VelocityMovePositionAndSetPosition) {
    World world(testing_support::EngineTestAssets());
    GameObject* o = world.CreateObject("Body");
    o->SetPosition({0, 0, 3});
    auto* body = o->AddComponent<Rigidbody2D>();
    body->velocity = {1, 2};

    world.Step(0.01f);  // too short for a fixed step: nothing moves
    EXPECT_EQ(body->position(), Vec2(0, 0));
    // The two calls add up to 0.02 seconds, one fixed step. Velocity (1, 2) over that time gives
    // (0.02, 0.04).
    world.Step(0.01f);
    EXPECT_NEAR(body->position().x, 0.02f, 1e-6f);
    EXPECT_NEAR(body->position().y, 0.04f, 1e-6f);
    EXPECT_EQ(o->Position().z, 3) << "depth is kept";

    // SetPosition is at once, and queries see it; MovePosition waits for the step and takes the
    // place of that step's velocity move.
    o->AddComponent<BoxCollider2D>();
    body->SetPosition({5, 5});
    EXPECT_EQ(o->Position(), Vec3(5, 5, 3));
    // No step has run since SetPosition, so a hit shows that queries do not wait for one. The line
    // ends at the body's new place, inside its box.
    EXPECT_TRUE(Physics2D::Of(world).Linecast({5, 3}, {5, 5}));
    body->MovePosition({7, 1});
    body->MovePosition({8, 1});
    EXPECT_EQ(body->position(), Vec2(5, 5));
    world.Step(0.02f);
    // Compared exactly: had the velocity also been applied, x would be 8.02.
    EXPECT_EQ(body->position(), Vec2(8, 1)) << "the last call wins";
    world.Step(0.02f);
    EXPECT_NEAR(body->position().x, 8.02f, 1e-5f) << "then velocity again";

    // Velocity stays set through all the cases below, so a body that still moved would read 8.04
    // instead of 8.02.
    body->simulated = false;
    world.Step(0.02f);
    EXPECT_NEAR(body->position().x, 8.02f, 1e-5f) << "not simulated: still";
    body->simulated = true;
    // Simulation is switched on again first, so that the body type alone holds it still.
    body->bodyType = RigidbodyType2D::Static;
    world.Step(0.02f);
    EXPECT_NEAR(body->position().x, 8.02f, 1e-5f) << "static: velocity does nothing";
    body->SetEnabled(false);
    // Kinematic is a type that may move, which leaves the switched-off component as the only
    // reason to stay.
    body->bodyType = RigidbodyType2D::Kinematic;
    world.Step(0.02f);
    EXPECT_NEAR(body->position().x, 8.02f, 1e-5f) << "switched off: still";
    // The body still exists but is switched off, and such bodies are not counted.
    EXPECT_EQ(Physics2D::Of(world).BodyCount(), 0u);
}

TEST(PhysicsBodies, AttachedRigidbodyIsTheNearestSwitchedOnBodyUpTheParents) {
    World world(testing_support::EngineTestAssets());
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", root);
    GameObject* leaf = world.CreateObject("Leaf", mid);
    auto* box = leaf->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    // The body sits two levels up with a bodiless object between, so the search must go on past
    // the direct parent.
    auto* far = root->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), far);
    auto* near = mid->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), near);
    // Being nearest is not enough: a switched-off body is passed over and the one further up is
    // found again.
    near->SetEnabled(false);
    EXPECT_EQ(box->AttachedRigidbody(), far);
    leaf->SetParent(nullptr);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr) << "re-parenting is seen";
}

TEST(PhysicsData, TemplatesSetEveryField) {
    World world(testing_support::EngineTestAssets());
    Physics2D& physics = Physics2D::Of(world);

    // This name has a folder and a backslash, while the mover below is asked for by its bare name;
    // both forms must find their template.
    GameObject* wall = world.Instantiate("Prefabs\\PhysicsWall", {4, 0});
    auto* box = wall->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vec2(2, 1));
    EXPECT_EQ(box->offset, Vec2(0.5f, 0));
    EXPECT_FALSE(box->isTrigger);
    // The centre is 4 plus the offset 0.5, and half the width is 1, so the box spans x 3.5 to 5.5.
    // The line cast from x 0 therefore hits after 3.5.
    EXPECT_EQ(box->Bounds().min, Vec2(3.5f, -0.5f));
    EXPECT_EQ(box->Bounds().max, Vec2(5.5f, 0.5f));
    RaycastHit2D hit = physics.Linecast({0, 0}, {9, 0}, Mask("BlockingLayer"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);

    GameObject* mover = world.Instantiate("PhysicsMover", {0, 5});
    auto* body = mover->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->velocity, Vec2(1, 0));
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_TRUE(body->simulated);
    auto boxes = mover->GetComponents<BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1]->isTrigger);
    EXPECT_FALSE(boxes[1]->Enabled());
    auto* cone = mover->FindChild("Cone")->GetComponent<EdgeCollider2D>();
    EXPECT_TRUE(cone->isTrigger);
    EXPECT_EQ(cone->EdgeCount(), 2);
    // The mover stands at (0, 5), so the points come back in world space with that added. Three
    // points make two edges.
    EXPECT_EQ(cone->WorldPoints(), (std::vector<Vec2>{{0, 5}, {0, 8}, {1, 8}}));
    EXPECT_EQ(cone->AttachedRigidbody(), body);
    // The mover's second box is switched off and so is left out of the count.
    EXPECT_EQ(physics.ColliderCount(), 3u) << "the wall, the mover's box and its cone";
}

// The first text describes the row and also becomes its test name, so it must stay unique. The
// last one only has to occur somewhere in the message.
struct BadCase {
    const char* what;
    const char* templates;
    const char* expected;
};

class BadPhysicsData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPhysicsData, FailsNamingFileKeyAndValue) {
    testing_support::ScratchAssets folder;
    folder.Write("templates/bad.json", GetParam().templates);
    // Load returns the error text, and an empty string means that it succeeded.
    std::string msg = folder.Load();
    ASSERT_FALSE(msg.empty()) << "loaded without complaint: " << GetParam().what;
    EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
}

// Each expected text holds the dotted path to the key, the value as written and what was wanted
// instead. Positions in lists count from 0, so points[1] is the second point.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPhysicsData,
    ::testing::Values(
        BadCase{"unknown body type",
                R"({"T": {"components": {"Rigidbody2D": {"bodyType": "Flying"}}}})",
                "T.components.Rigidbody2D.bodyType: \"Flying\": expected \"Dynamic\", "
                "\"Kinematic\" or \"Static\""},
        BadCase{"a point that is not a pair",
                R"({"T": {"components": {"EdgeCollider2D": {"points": [[0, 0], [1]]}}}})",
                "T.components.EdgeCollider2D.points[1]: [1]: expected [x, y]"},
        BadCase{"a size that is not a pair",
                R"({"T": {"components": {"BoxCollider2D": {"size": "big"}}}})",
                "T.components.BoxCollider2D.size: \"big\": expected [x, y]"},
        BadCase{"a trigger flag that is not a flag",
                R"({"T": {"components": {"BoxCollider2D": {"isTrigger": 1}}}})",
                "T.components.BoxCollider2D.isTrigger: 1: expected true or false"},
        BadCase{"the shapeless base", R"({"T": {"components": {"Collider2D": {}}}})",
                "T.components.Collider2D: \"Collider2D\": this component type cannot be made "
                "from data"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest allows only letters, digits and underscores in such names, so "unknown body
        // type" becomes unknown_body_type. The cast is needed because isalnum is undefined for
        // negative values.
        std::string n;
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
