/*
 * Checks how a camera turns world units into pixels and back, and which camera a world takes as
 * its main one. Tests make cameras through one helper, set the world's screen size, then compare
 * sizes, rectangles, points and rays with figures worked out by hand. A screen point carries the
 * distance from the camera plane as its third number, so a camera at z -10 sees the z 0 plane at
 * 10.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Cameras : public ::testing::Test {
protected:
    Camera* Make(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        GameObject* o = world.CreateObject(name);
        o->tag = tag;
        o->SetPosition(at);
        return o->AddComponent<Camera>();
    }
    World world{testing_support::EngineTestAssets()};
};

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST_F(Cameras, SixteenTilesAcrossShowNineHighOnAWideScreen) {
    Camera* cam = Make("Eye", {4, 3, -10});
    cam->fitWidth = 16;
    world.screen = {1280, 720};
    // 1280 pixels over 16 units is 80 pixels a unit, so 720 pixels show 9 units; the size is half
    // that height.
    EXPECT_FLOAT_EQ(cam->Size(), 4.5f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 80);
    EXPECT_EQ(cam->VisibleWorldRect(), (Rect{{-4, -1.5f}, {12, 7.5f}}));
    ExpectNear(cam->WorldToScreenPoint({12, 7.5f, 0}), {1280, 720, 10}, "top right corner");
    ExpectNear(cam->WorldToScreenPoint({4, 3, 0}), {640, 360, 10}, "the camera's spot");

    world.screen = {1024, 768};  // 4:3 shows more height, never less width
    EXPECT_FLOAT_EQ(cam->VisibleWorldRect().Width(), 16);
    EXPECT_FLOAT_EQ(cam->VisibleWorldRect().Height(), 12);

    // With no width to fit, the size rules instead: a half height of 5 shows 10 units.
    cam->fitWidth = 0;
    cam->orthographicSize = 5;
    EXPECT_FLOAT_EQ(cam->VisibleWorldRect().Height(), 10);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1024.0f / 768.0f);
}

TEST_F(Cameras, WorldAndScreenRoundTripAtTwoAspects) {
    Camera* cam = Make("Eye", {-2.5f, 7, -10});
    for (Screen screen : {Screen{1280, 720}, Screen{768, 1024}}) {
        // The same camera serves both screens, so its figures must follow the world's screen at
        // the time of the call.
        world.screen = screen;
        // The z values lie 10, 13 and 11 from the camera, so depth must survive the trip as well
        // as x and y.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-2.5f, 7, 3}, Vec3{10.25f, -3.5f, 1}}) {
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, "world to screen and back");
        }
        for (Vec3 s :
             {Vec3{0, 0, 10}, Vec3{static_cast<float>(screen.width), 0, 10}, Vec3{100, 200, 5}}) {
            Vec3 w = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(w), s, "screen to world and back");
        }
        // The bottom-left pixel is the bottom-left of the view.
        Rect view = cam->VisibleWorldRect();
        ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {view.min.x, view.min.y, 0},
                   "screen origin");
        EXPECT_NEAR(view.Width() / view.Height(), cam->Aspect(), 1e-5);
    }
}

TEST_F(Cameras, ARayStartsOnTheCameraPlaneAndLooksIntoTheScene) {
    Camera* cam = Make("Eye", {1, 2, -10});
    cam->orthographicSize = 4.5f;
    world.screen = {1280, 720};
    // 80 pixels right of the centre and 80 below it, at 720 / 9 = 80 pixels a unit: one unit
    // right, one down.
    Ray ray = cam->ScreenPointToRay({720, 280});
    ExpectNear(ray.origin, {2, 1, -10}, "origin under the screen point");
    ExpectNear(ray.direction, {0, 0, 1}, "straight in");
    ExpectNear(ray.GetPoint(10), {2, 1, 0}, "reaches the tile plane at distance 10");
}

TEST_F(Cameras, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* first = Make("First", {});
    // Made second, so only its tag can put it ahead.
    Camera* tagged = Make("Tagged", {}, "MainCamera");
    EXPECT_EQ(Camera::Main(world), tagged);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), first) << "a hidden main camera does not count";
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(Cameras, TemplateFieldsReachTheCamera) {
    Camera* cam = world.Instantiate("ViewCamera")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fitWidth, 16);
    EXPECT_EQ(Camera::Main(world), cam);
    EXPECT_NEAR(cam->backgroundColor.b, 0x20 / 255.0f, 1e-6);
}

}  // namespace
