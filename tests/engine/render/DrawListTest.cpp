/*
 * Steps a small world frame by frame and reads back the recorded draw items, to pin down what is
 * drawn, in what order and where on the screen. The fixture supplies one main camera; tests add
 * sprite renderers, step a frame, and look at the World pass or at the whole frame. Changes to
 * renderers show up only in a frame stepped after them. Bounds are the exception: they are asked
 * of the renderer directly, with no frame in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawList.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;
using render_test::Objects;
using render_test::Pass;

namespace {

class Drawing : public ::testing::Test {
protected:
    // With the camera over the world's origin, (0, 0) lands on the screen's centre (640, 360) and
    // (1, 1) on (720, 440). The pixel figures in the tests below rest on this.
    void SetUp() override {
        GameObject* eye = world.CreateObject("Eye");
        eye->tag = "MainCamera";
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->fitWidth = 16;  // 80 pixels a unit on the default 1280 x 720 screen
    }

    // The sprite is stored as a plain name, so a name that matches nothing is accepted here and
    // only matters at drawing. The renderer is returned so a caller can go on to disable, hide or
    // recolour it in the same statement.
    SpriteRenderer* Add(const std::string& name, const std::string& sprite,
                        const std::string& layer = "Default", int order = 0,
                        GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }

    // Every call moves the world on by one frame, so calling it twice draws twice. The items are
    // copies and stay valid when later frames are recorded.
    std::vector<DrawItem> Drawn() {
        world.StepFrames(1);
        return Pass(world, DrawPass::World);
    }

    World world{testing_support::EngineTestAssets()};
    Camera* camera = nullptr;
};

TEST_F(Drawing, SortedByLayerThenOrderThenCreation) {
    Add("units-first", "Square", "Units");
    Add("floor-high", "Square", "Floor", 5);
    Add("floor-low", "Square", "Floor", -1);
    Add("units-second", "Square", "Units");
    Add("default-top-order", "Square", "Default", 100);
    Add("furniture", "Square", "Furniture");
    // The layer decides first: an order of 100 in Default still lies under -1 in Floor. Within
    // Floor -1 comes before 5, and the two Units renderers tie, so the one created first is drawn
    // first.
    EXPECT_EQ(Objects(Drawn()),
              (std::vector<std::string>{"default-top-order", "floor-low", "floor-high", "furniture",
                                        "units-first", "units-second"}));

    // Sorting is read every frame: a renderer moved to a higher layer goes on top.
    world.Find("floor-low")->GetComponent<SpriteRenderer>()->sortingLayerName = "Jumpscare";
    // Its order is still -1; the layer alone takes it from second place to last, and last drawn is
    // on top.
    EXPECT_EQ(Objects(Drawn()).back(), "floor-low");
}

TEST_F(Drawing, OnlyEnabledRenderersOnShownObjectsWithAlphaAreDrawn) {
    Add("shown", "Square");
    Add("hidden", "Square")->gameObject().SetActive(false);
    GameObject* parent = world.CreateObject("parent");
    // The child stays active itself; hiding its parent is what keeps it from being drawn.
    Add("under-hidden-parent", "Square", "Default", 0, parent);
    parent->SetActive(false);
    Add("disabled", "Square")->SetEnabled(false);
    Add("transparent", "Square")->color.a = 0;
    Add("no-sprite", "");
    Add("destroyed", "Square");
    world.Destroy(world.Find("destroyed"));
    // Capturing has to begin before the first frame that meets the unknown name, or the single
    // message would be missed. Two renderers over two frames give four chances to log it.
    LogCapture log;
    Add("unknown-a", "Wardrobe");
    Add("unknown-b", "Wardrobe");

    EXPECT_EQ(Objects(Drawn()), (std::vector<std::string>{"shown"}));
    Drawn();
    int mentions = 0;
    for (const auto& line : log.Lines()) mentions += line.find("Wardrobe") != std::string::npos;
    EXPECT_EQ(mentions, 1) << "an unknown sprite is logged once, not every frame";

    // Showing the parent again brings its child back.
    parent->SetActive(true);
    EXPECT_EQ(Objects(Drawn()), (std::vector<std::string>{"shown", "under-hidden-parent"}));
}

TEST_F(Drawing, ItemsCarryWhatTheRendererSays) {
    GameObject* crate = world.Instantiate("Crate", {2, 1});
    auto items = Drawn();
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& d = items[0];
    EXPECT_EQ(d.kind, DrawKind::Sprite);
    EXPECT_EQ(d.object, "Crate(Clone)");
    EXPECT_EQ(d.sprite, "Square");
    EXPECT_EQ(d.sourceWidth, 4);
    EXPECT_EQ(d.sortingLayerName, "Furniture");
    EXPECT_EQ(d.sortingLayer, 3);
    EXPECT_EQ(d.sortingOrder, 2);
    EXPECT_EQ(d.material, "glitch");
    EXPECT_TRUE(d.flipX);
    EXPECT_NEAR(d.color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(d.worldPosition, Vec3(2, 1, 0));
    // One unit centred on (2, 1), 80 pixels a unit, the screen's centre on the camera.
    EXPECT_EQ(d.screenRect, (Rect{{760, 400}, {840, 480}}));

    // The animator writes the name; the next frame draws the new sprite.
    crate->GetComponent<SpriteRenderer>()->SetSprite("Tall");
    // This replaces the items that d refers to, so d must not be read from here on.
    items = Drawn();
    EXPECT_EQ(items[0].sprite, "Tall");
    // Tall is 1 unit by 2, or 80 by 160 pixels. Its bottom edge sits at y 1, pixel 440, and its
    // top at 440 + 160 = 600.
    EXPECT_EQ(items[0].screenRect, (Rect{{760, 360 + 80}, {840, 360 + 240}}))
        << "Tall's pivot is its bottom edge";
}

TEST_F(Drawing, BoundsFollowPivotScaleFlipAndTurn) {
    struct Case {
        const char* what;
        const char* sprite;
        Vec3 position;
        Vec3 scale;
        Vec3 parentScale;
        bool flipX, flipY;
        float turn;
        Rect expected;
    };
    // Half the diagonal of a unit square, about 0.707: how far its corners reach along each axis
    // after an eighth of a turn.
    const float h = std::sqrt(0.5f);
    // Sizes multiply down the hierarchy while the pivot stays on the position. Tall under a parent
    // scaled by 2 with its own scale of (1, 0.5) is 2 by 2 units, so at (3, 2) it spans x 2 to 4
    // and y 2 to 4. Flips mirror about the pivot, and an unknown sprite gives an empty rectangle
    // at its position.
    for (const Case& c : {
             Case{"centred",
                  "Square",
                  {0, 0},
                  {1, 1, 1},
                  {1, 1, 1},
                  false,
                  false,
                  0,
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}}},
             Case{"bottom pivot",
                  "Tall",
                  {3, 2},
                  {1, 1, 1},
                  {1, 1, 1},
                  false,
                  false,
                  0,
                  {{2.5f, 2}, {3.5f, 4}}},
             Case{
                 "scaled", "Tall", {3, 2}, {2, 3, 1}, {1, 1, 1}, false, false, 0, {{2, 2}, {4, 8}}},
             Case{"scaled by its parent too",
                  "Tall",
                  {3, 2},
                  {1, 0.5f, 1},
                  {2, 2, 1},
                  false,
                  false,
                  0,
                  {{2, 2}, {4, 4}}},
             Case{"corner pivot flipped",
                  "Corner",
                  {1, 1},
                  {1, 1, 1},
                  {1, 1, 1},
                  true,
                  false,
                  0,
                  {{0, 1}, {1, 2}}},
             Case{"negative scale flips",
                  "Corner",
                  {1, 1},
                  {-1, 1, 1},
                  {1, 1, 1},
                  false,
                  false,
                  0,
                  {{0, 1}, {1, 2}}},
             Case{"flipped upside down",
                  "Tall",
                  {3, 2},
                  {1, 1, 1},
                  {1, 1, 1},
                  false,
                  true,
                  0,
                  {{2.5f, 0}, {3.5f, 2}}},
             Case{"turned 45 degrees",
                  "Square",
                  {0, 0},
                  {1, 1, 1},
                  {1, 1, 1},
                  false,
                  false,
                  45,
                  {{-h, -h}, {h, h}}},
             Case{"unknown sprite",
                  "Nothing",
                  {5, 6},
                  {1, 1, 1},
                  {1, 1, 1},
                  false,
                  false,
                  0,
                  {{5, 6}, {5, 6}}},
         }) {
        GameObject* parent = world.CreateObject("parent");
        parent->SetLocalScale(c.parentScale);
        SpriteRenderer* r = Add(c.what, c.sprite, "Default", 0, parent);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->gameObject().SetLocalScale(c.scale);
        // A world position, not a local one: under the parent scaled by 2, a local (3, 2) would
        // end up at (6, 4) and miss the expected rectangle.
        r->gameObject().SetPosition(c.position);
        r->gameObject().SetRotationZ(c.turn);
        Rect b = r->Bounds();
        EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5) << c.what;
        EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5) << c.what;
        EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5) << c.what;
        EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5) << c.what;
    }
}

TEST_F(Drawing, DebugShapesComeBetweenWorldAndUiWhileSwitchedOn) {
    RenderSystem& render = *RenderSystem::Of(world);
    Add("floor", "Square", "Floor");
    GameObject* hud = world.CreateObject("Hud");
    hud->AddComponent<Canvas>();
    world.CreateObject("Panel", hud)->AddComponent<Image>();

    // A shape asked for while debug drawing is off is dropped, not kept for later: the frame after
    // switching on holds only the two new shapes.
    render.DrawLine({0, 0}, {1, 1}, {1, 0, 0, 1});
    world.StepFrames(1);
    EXPECT_TRUE(Pass(world, DrawPass::Debug).empty()) << "debug drawing is off by default";

    render.debugDrawing = true;
    render.DrawLine({0, 0}, {1, 1}, {1, 0, 0, 1});
    // The last argument is a lifetime in seconds. The line above gives none and is gone after one
    // frame.
    render.DrawRectOutline({{-1, -1}, {1, 1}}, {0, 1, 0, 1}, 0.1f);
    world.StepFrames(1);
    const auto& frame = render.LastFrame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].pass, DrawPass::World);
    EXPECT_EQ(frame[1].pass, DrawPass::Debug);
    EXPECT_EQ(frame[1].kind, DrawKind::Line);
    EXPECT_EQ(frame[1].from, Vec2(640, 360));
    EXPECT_EQ(frame[1].to, Vec2(720, 440));
    EXPECT_EQ(frame[2].kind, DrawKind::Rect);
    EXPECT_FALSE(frame[2].filled);
    // One unit is 80 pixels to each side of the centre: 640 - 80 to 640 + 80 across, 360 - 80 to
    // 360 + 80 up.
    EXPECT_EQ(frame[2].screenRect, (Rect{{560, 280}, {720, 440}}));
    EXPECT_EQ(frame[3].pass, DrawPass::Ui);

    world.StepFrames(1);
    auto debug = Pass(world, DrawPass::Debug);
    ASSERT_EQ(debug.size(), 1u) << "the line lasted one frame, the rectangle lasts 0.1 s";
    EXPECT_EQ(debug[0].kind, DrawKind::Rect);
    world.StepFrames(6);
    EXPECT_TRUE(Pass(world, DrawPass::Debug).empty());
}

TEST_F(Drawing, TheCameraClearsTheFrameAndWithoutOneTheWorldIsNotDrawn) {
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    Add("floor", "Square");
    world.StepFrames(1);
    // The clear colour is kept by the recording backend, not in the item list. Casting to a
    // reference throws std::bad_cast if the world runs on another backend.
    auto& recorder = dynamic_cast<NullRenderBackend&>(RenderSystem::Of(world)->Backend());
    EXPECT_EQ(recorder.ClearColor(), (Color{0.1f, 0.2f, 0.3f, 1}));

    LogCapture log;
    camera->gameObject().SetActive(false);
    EXPECT_TRUE(Drawn().empty());
    Drawn();
    // Two frames without a camera log one line between them, and nothing else may be logged
    // meanwhile.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("No camera"));
    // The clear falls back to opaque black; the hidden camera's colour must not linger.
    EXPECT_EQ(recorder.ClearColor(), (Color{0, 0, 0, 1}));
}

}  // namespace
