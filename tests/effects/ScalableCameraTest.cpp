#include <gtest/gtest.h>

#include "effects/ScalableCamera.h"
#include "engine/World.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/render/Camera.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

TEST(CameraFit, VisibleHeightFollowsTheScreenShape) {
    World world(testing_support::GameAssets());
    GameObject* o = world.CreateObject("Main Camera");
    o->tag = "MainCamera";
    auto* cam = o->AddComponent<Camera>();
    o->AddComponent<game::ScalableCamera>();
    // Window sizes; the screen the game sees is the letterboxed view the real window gives
    // (between 4:3 and 21:9), so a tall or stretched window lands on one of those limits.
    struct Case {
        int w, h;
        float size;  // half the visible height
    };
    for (const Case& c : {Case{1280, 720, 4.5f}, Case{960, 540, 4.5f}, Case{2520, 1080, 4.5f},
                          Case{3440, 1440, 4.5f}, Case{1024, 768, 6.0f}, Case{1000, 700, 5.6f},
                          Case{720, 1280, 6.0f}}) {
        const PixelRect view = FitAspect(c.w, c.h);
        world.screen = {view.w, view.h};
        world.StepFrames(1);  // refits every frame, so a turned device is right a frame later
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3);
        const Rect seen = cam->VisibleWorldRect();
        const float shape = float(view.w) / float(view.h);
        if (shape >= 16.0f / 9.0f) {
            EXPECT_NEAR(seen.Height(), 9, 1e-3) << "a wide screen shows 9 units of height";
            EXPECT_GE(seen.Width(), 16 - 1e-3) << "and at least 16 of width";
        } else {
            EXPECT_NEAR(seen.Width(), 16, 1e-2) << "a narrower screen keeps 16 units of width";
            EXPECT_GT(seen.Height(), 9) << "by showing more height";
        }
    }
}

}  // namespace
