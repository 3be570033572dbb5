// The whole path: a world's sprites, lights and UI drawn by the render system into the SDL
// backend, read back as pixels.
#include <gtest/gtest.h>

#include "Offscreen.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(SdlWorldDrawing, SpritesUnderTheCameraAndTheLightsOverThem) {
    auto screen = std::make_unique<sdl_test::Offscreen>(320, 180);
    ASSERT_TRUE(screen->Ready());
    World world(testing_support::EngineTestAssets());
    world.screen = {320, 180};
    GameObject* eye = world.CreateObject("Eye");
    eye->tag = "MainCamera";
    eye->SetPosition({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    camera->fitWidth = 16;  // 20 pixels a unit
    camera->backgroundColor = {0, 0, 0.5f, 1};

    // "Square" is 4 x 4 pixels at 4 a unit: a white ring round a black middle, one unit across.
    GameObject* square = world.CreateObject("square");
    square->SetPosition({2, 1});
    square->SetLocalScale({2, 2, 1});
    square->AddComponent<SpriteRenderer>()->sprite = "Square";

    std::string error;
    auto backend = std::make_unique<SdlRenderBackend>(screen->Renderer(), false);
    ASSERT_TRUE(backend->Init(&error)) << error;
    SdlRenderBackend* sdl = backend.get();
    RenderSystem::Of(world)->SetBackend(std::move(backend));
    world.StepFrames(1);
    EXPECT_EQ(sdl->FrameCount(), 1u);

    // The square covers x 180..220 and y 90..130 (two units from (2, 1) at 20 pixels a unit).
    auto px = [&](int x, int y) { return screen->At(x, y); };
    EXPECT_EQ(px(182, 92).Brightness(), 765) << "its white edge";
    EXPECT_EQ(px(200, 110).Brightness(), 0) << "its black middle";
    EXPECT_EQ(px(100, 50).b, 128) << "the camera's background";
    EXPECT_EQ(px(100, 50).r, 0);

    // Darkness, with a torch on the square: the square stays, the background goes.
    camera->darkness = 1;
    GameObject* torch = world.CreateObject("torch");
    torch->SetPosition({2, 1});
    torch->AddComponent<Light2D>()->radius = 6;
    world.StepFrames(1);
    EXPECT_GT(px(182, 92).Brightness(), 600);
    EXPECT_LT(px(20, 20).Brightness(), 6);

    RenderSystem::Of(world)->SetBackend(nullptr);  // the backend goes before its renderer
}

}  // namespace
