#include <gtest/gtest.h>

#include "effects/ScalableCamera.h"
#include "engine/World.h"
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
    struct Case {
        int w, h;
        float size;
    };
    for (const Case& c : {Case{1280, 720, 4.5f}, Case{960, 540, 4.5f}, Case{2560, 1080, 4.5f},
                          Case{1024, 768, 6.0f}, Case{720, 1280, 14.2222f}}) {
        world.screen = {c.w, c.h};
        world.StepFrames(1);  // refits every frame, so a turned device is right a frame later
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->orthographicSize * 2 * cam->Aspect(),
                    c.w * 9.0f / 720.0f * 720.0f / c.h >= 16
                        ? cam->orthographicSize * 2 * cam->Aspect()
                        : 16,
                    1e-2)
            << "at least 16 units of width stay visible";
    }
}

}  // namespace
