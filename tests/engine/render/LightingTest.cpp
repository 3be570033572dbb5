/*
 * Checks when a frame carries lighting, what the darkness covers, and how lights are handed over
 * in screen pixels. The camera's darkness is the switch: at 0 a frame has no lighting data,
 * whatever lights exist. Tests set up lights and darkness, step a frame, then read the render
 * system's last lighting next to its last item list. The final test leaves frames aside and feeds
 * JSON values straight to the registered field parsers.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Lighting : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* eye = world.CreateObject("Eye");
        eye->tag = "MainCamera";
        // Away from the origin, so a light lands on the right pixel only if the camera's position
        // is taken off first: x becomes 640 + (x - 10) * 80 and y becomes 360 + (y - 20) * 80.
        eye->SetPosition({10, 20, -10});
        camera = eye->AddComponent<Camera>();
        camera->fitWidth = 16;  // 80 pixels a unit on the default 1280 x 720 screen
    }
    Light2D* AddLight(const std::string& name, Vec3 at) {
        GameObject* o = world.CreateObject(name);
        o->SetPosition(at);
        return o->AddComponent<Light2D>();
    }
    // Null means the frame just stepped had no lighting, so check the result before reading lights
    // from it.
    const LightingFrame* Drawn() {
        world.StepFrames(1);
        return RenderSystem::Of(world)->LastLighting();
    }

    World world{testing_support::EngineTestAssets()};
    Camera* camera = nullptr;
};

TEST_F(Lighting, NoDarknessNoLightingCall) {
    AddLight("torch", {10, 20});
    EXPECT_EQ(Drawn(), nullptr);
    camera->darkness = 0.8f;
    ASSERT_NE(Drawn(), nullptr);
    camera->darkness = 0;
    EXPECT_EQ(Drawn(), nullptr) << "each frame says again whether it has lighting";
}

TEST_F(Lighting, TheDarknessFallsOverTheRoomButUnderAJumpScare) {
    camera->darkness = 0.9f;
    auto add = [&](const std::string& name, const std::string& layer, int order) {
        auto* r = world.CreateObject(name)->AddComponent<SpriteRenderer>();
        r->sprite = "Square";
        r->sortingLayerName = layer;
        r->sortingOrder = order;
    };
    add("face", "Jumpscare", 0);
    add("floor", "Floor", 0);
    add("label", "UI", 0);
    add("mark", "Units", 50);
    ASSERT_NE(Drawn(), nullptr);
    const auto& items = RenderSystem::Of(world)->LastFrame();
    ASSERT_EQ(items.size(), 4u);
    // A count from the front of the item list: the first two items lie under the darkness, the
    // rest are drawn over it. This works only because items are sorted by layer, so an order of 50
    // in Units cannot lift the mark above the jump scare.
    EXPECT_EQ(RenderSystem::Of(world)->LastFrameUnderLighting(), 2u);
    EXPECT_EQ(items[0].object, "floor");
    EXPECT_EQ(items[1].object, "mark");
    EXPECT_EQ(items[2].object, "face") << "the jump scare is seen whatever the light";
    EXPECT_EQ(items[3].object, "label");
}

TEST_F(Lighting, LightsArriveInScreenSpace) {
    camera->darkness = 0.9f;
    Light2D* torch = AddLight("torch", {11, 20.5f});
    torch->radius = 2.5f;
    torch->intensity = 0.75f;
    torch->color = {1, 0.8f, 0.6f, 1};
    GameObject* head = world.CreateObject("head");
    head->SetRotationZ(30);
    Light2D* eyes = head->AddComponent<Light2D>();
    eyes->coneAngle = 70;
    eyes->direction = 60;

    const LightingFrame* frame = Drawn();
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->darkness, 0.9f);
    ASSERT_EQ(frame->lights.size(), 2u);
    const ScreenLight& t = frame->lights[0];
    EXPECT_EQ(t.object, "torch");
    EXPECT_FLOAT_EQ(t.position.x, 640 + 80);
    EXPECT_FLOAT_EQ(t.position.y, 360 + 40);
    // Lengths scale with the view as positions do: 2.5 units * 80 pixels.
    EXPECT_FLOAT_EQ(t.radius, 200);
    EXPECT_FLOAT_EQ(t.intensity, 0.75f);
    EXPECT_EQ(t.color, (Color{1, 0.8f, 0.6f, 1}));
    EXPECT_FALSE(t.IsCone());
    const ScreenLight& e = frame->lights[1];
    EXPECT_TRUE(e.IsCone());
    EXPECT_FLOAT_EQ(e.coneAngle, 70);
    // The object's turn of 30 degrees is added to the light's own direction of 60.
    EXPECT_FLOAT_EQ(e.direction, 90) << "the cone turns with its object";
}

TEST_F(Lighting, OnlyLitLightsOnShownObjectsCount) {
    camera->darkness = 1;
    AddLight("lit", {10, 20});
    AddLight("disabled", {10, 20})->SetEnabled(false);
    // A new light counts without further setup, as the first one shows, so each of these drops out
    // through the one thing changed on it.
    AddLight("hidden", {10, 20})->gameObject().SetActive(false);
    AddLight("no radius", {10, 20})->radius = 0;
    AddLight("no intensity", {10, 20})->intensity = 0;
    AddLight("off screen", {500, 20});  // listed all the same: painting backends clip
    const LightingFrame* frame = Drawn();
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> names;
    for (const auto& l : frame->lights) names.push_back(l.object);
    EXPECT_EQ(names, (std::vector<std::string>{"lit", "off screen"}));
}

TEST_F(Lighting, TemplateFieldsAreChecked) {
    const ComponentType* type = ComponentRegistry::Get().Find("Light2D");
    ASSERT_NE(type, nullptr);
    struct Case {
        const char* field;
        Json value;
        bool ok;
    };
    const Case cases[] = {
        {"radius", 4, true},       {"radius", -1, false},      {"intensity", 0.5, true},
        {"intensity", 1.5, false}, {"coneAngle", 90, true},    {"coneAngle", 400, false},
        {"direction", -90, true},  {"color", "#ffcc88", true},
    };
    for (const Case& c : cases) {
        LoadContext ctx;
        ctx.file = "test.json";
        ctx.key = std::string("Light2D.") + c.field;
        const FieldInfo* field = type->Field(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        // Only whether parse throws matters here; its result is dropped and no light is touched.
        // An exception other than DataError is not caught and fails the test.
        bool parsed = true;
        try {
            field->parse(c.value, ctx);
        } catch (const DataError&) {
            parsed = false;
        }
        EXPECT_EQ(parsed, c.ok) << c.field << " = " << c.value.dump();
    }
    // The camera's darkness is a field too, from 0 to 1.
    const FieldInfo* darkness = ComponentRegistry::Get().Find("Camera")->Field("darkness");
    ASSERT_NE(darkness, nullptr);
    LoadContext ctx;
    // Refused for its value, not its type: 2 is a number, but above the upper end of 1.
    EXPECT_THROW(darkness->parse(Json(2), ctx), DataError);
}

}  // namespace
