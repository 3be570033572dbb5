/*
 * Checks where UI elements end up on the screen and what draw items they give. The tests build a
 * canvas by hand or from the Hud template, step a frame through Drawn and read the Ui pass back as
 * a list of items in drawing order. From that list they check rectangles at two screen sizes, the
 * order of objects, outline copies, alpha passed down through canvas groups and what is left out.
 * A change to the scene shows up only in a list taken after it, so Drawn is called again.
 */
#include <gtest/gtest.h>

#include "../render/DrawList.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "support/TestWorld.h"

using namespace engine;
using render_test::Objects;
using render_test::Pass;

namespace {

// A hundredth of a pixel is allowed, since a canvas width such as 2560 / 1.5 has no exact float
// value.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-2) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-2) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-2) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-2) << what;
}

class Ui : public ::testing::Test {
protected:
    std::vector<DrawItem> Drawn() {
        world.StepFrames(1);
        return Pass(world, DrawPass::Ui);
    }
    // The items of one object that are not outline copies.
    static DrawItem Of(const std::vector<DrawItem>& items, const std::string& object) {
        // Takes the first match, so object names must be unique in the list. A missing object
        // records a failure and gives a default item, which lets the test run on.
        for (const auto& i : items)
            if (i.object == object && !i.outline) return i;
        ADD_FAILURE() << "nothing drawn for " << object;
        return {};
    }
    GameObject* Element(const std::string& name, GameObject* parent) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }
    World world{testing_support::EngineTestAssets()};
};

TEST_F(Ui, AnchorsPlaceFullScreenCentredTopAndCornerElements) {
    struct Case {
        Screen screen;
        float scale;
        Rect backdrop, title, banner, pause;
    };
    // Pause is 64 units square and 10 from the top right corner. At scale 1.5 that is 96 and 15
    // pixels: 2560 - 15 = 2545 on the right, 2545 - 96 = 2449 on the left. Title is 600 wide about
    // the centre, so it starts at 1280 - 450 = 830.
    for (const Case& c : {
             // The reference resolution itself.
             Case{{1280, 720},
                  1,
                  {{0, 0}, {1280, 720}},
                  {{340, 310}, {940, 410}},
                  {{0, 640}, {1280, 720}},
                  {{1206, 646}, {1270, 710}}},
             // A wider phone: the height is matched (x1.5), the canvas is 1706.7 units wide.
             Case{{2560, 1080},
                  1.5f,
                  {{0, 0}, {2560, 1080}},
                  {{830, 465}, {1730, 615}},
                  {{0, 960}, {2560, 1080}},
                  {{2449, 969}, {2545, 1065}}},
         }) {
        world.screen = c.screen;
        GameObject* hud = world.Instantiate("Hud");
        auto items = Drawn();
        const std::string at =
            std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
        EXPECT_FLOAT_EQ(hud->GetComponent<Canvas>()->ScaleFactor(), c.scale) << at;
        ExpectRect(Of(items, "Backdrop").screenRect, c.backdrop, "backdrop " + at);
        ExpectRect(Of(items, "Title").screenRect, c.title, "title " + at);
        ExpectRect(Of(items, "Banner").screenRect, c.banner, "banner " + at);
        ExpectRect(Of(items, "Pause").screenRect, c.pause, "pause " + at);
        ExpectRect(*UiScreenRect(*hud->FindChild("Pause")), c.pause, "asked directly " + at);
        EXPECT_FLOAT_EQ(Of(items, "Title").fontSize, 40 * c.scale) << at;
        // The old Hud has to go before the next round, or its elements would be listed beside the
        // new ones under the same names.
        world.Destroy(hud);
    }
}

TEST_F(Ui, ItemsCarryTextAndImageFieldsInHierarchyOrder) {
    world.Instantiate("Hud");
    auto items = Drawn();
    std::vector<std::string> order;
    // A ~ marks an outline copy, so the list shows that Title's four copies come before Title
    // itself.
    for (const auto& i : items) order.push_back(i.object + (i.outline ? "~" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"Backdrop", "Title~", "Title~", "Title~", "Title~",
                                               "Title", "Banner", "Pause"}));
    DrawItem backdrop = Of(items, "Backdrop");
    EXPECT_EQ(backdrop.kind, DrawKind::Rect) << "an image without a sprite is a rectangle";
    EXPECT_EQ(backdrop.color, (Color{0, 0, 0, 1}));
    DrawItem title = Of(items, "Title");
    EXPECT_EQ(title.kind, DrawKind::Text);
    // The item keeps the tags as written and says through richText that they are to be read as
    // tags.
    EXPECT_EQ(title.text, "<b>Vesperholt</b>");
    EXPECT_TRUE(title.richText);
    EXPECT_EQ(title.font, "DejaVuSerif");
    EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(Of(items, "Banner").alignment, TextAnchor::UpperCenter);
    EXPECT_FALSE(Of(items, "Banner").richText);
    DrawItem pause = Of(items, "Pause");
    EXPECT_EQ(pause.kind, DrawKind::Sprite);
    EXPECT_EQ(pause.sprite, "Square");
}

TEST_F(Ui, OutlineCopiesGoUnderTheirGraphicInTheEffectColour) {
    GameObject* hud = world.Instantiate("Hud");
    auto items = Drawn();
    std::vector<Rect> copies;
    for (const auto& i : items)
        if (i.outline) {
            copies.push_back(i.screenRect);
            EXPECT_EQ(i.text, "<b>Vesperholt</b>");
            EXPECT_EQ(i.color, (Color{0, 0, 0, 1}));
        }
    const Rect title{{340, 310}, {940, 410}};
    ASSERT_EQ(copies.size(), 4u);
    // Compared exactly, which works because whole numbers at scale 1 need no rounding: {340, 310}
    // moved by {2, -2} is {342, 308}.
    EXPECT_EQ(copies[0], title.Offset({2, -2}));
    EXPECT_EQ(copies[1], title.Offset({2, 2}));
    EXPECT_EQ(copies[2], title.Offset({-2, -2}));
    EXPECT_EQ(copies[3], title.Offset({-2, 2}));

    // The copies fade with their text, and go when the outline is switched off.
    Text* text = hud->FindChild("Title")->GetComponent<Text>();
    // The outline itself is not touched, so its copies can get 0.5 from the text alone.
    text->SetDisplayAlpha(0.5f);
    items = Drawn();
    for (const auto& i : items)
        if (i.object == "Title") {
            EXPECT_FLOAT_EQ(i.color.a, 0.5f) << (i.outline ? "copy" : "text");
        }
    hud->FindChild("Title")->GetComponent<Outline>()->SetEnabled(false);
    items = Drawn();
    for (const auto& i : items) EXPECT_FALSE(i.outline);
}

TEST_F(Ui, CanvasGroupsMultiplyEverythingBelowThem) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* outer = Element("Outer", canvas);
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    GameObject* inner = Element("Inner", outer);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = inner->AddComponent<Image>();
    image->color = {1, 1, 1, 0.8f};
    image->SetDisplayAlpha(0.5f);
    Element("Beside", canvas)->AddComponent<Text>()->text = "beside";

    auto items = Drawn();
    // Colour, display alpha, Inner's own group and Outer's group: 0.8 * 0.5 * 0.5 * 0.5 = 0.1. A
    // switched-off group drops out of the product, which leaves 0.2 further down.
    EXPECT_FLOAT_EQ(Of(items, "Inner").color.a, 0.8f * 0.5f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Of(items, "Beside").color.a, 1) << "a group reaches only below itself";

    outerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(Of(Drawn(), "Inner").color.a, 0.8f * 0.5f * 0.5f);

    outerGroup->SetEnabled(true);
    outerGroup->alpha = 0;
    EXPECT_EQ(Objects(Drawn()), (std::vector<std::string>{"Beside"})) << "alpha 0 is not drawn";
}

TEST_F(Ui, HiddenAndDisabledElementsAreNotDrawnAndCanvasesStackByOrder) {
    GameObject* front = world.CreateObject("FrontCanvas");
    // The front canvas is made first, so plain creation order would put it at the back;
    // sortingOrder has to win.
    front->AddComponent<Canvas>()->sortingOrder = 1;
    Element("OnFront", front)->AddComponent<Image>();
    GameObject* back = world.CreateObject("BackCanvas");
    back->AddComponent<Canvas>();
    Element("OnBack", back)->AddComponent<Image>();
    Element("Hidden", back)->AddComponent<Image>();
    world.Find("Hidden")->SetActive(false);
    Element("Disabled", back)->AddComponent<Text>()->SetEnabled(false);
    GameObject* closed = world.CreateObject("ClosedCanvas");
    closed->AddComponent<Canvas>();
    Element("OnClosed", closed)->AddComponent<Image>();
    // Switched off at the canvas, not at the image, so the image must be left out because of its
    // parent.
    closed->SetActive(false);

    // The world goes first, whatever the canvases' order.
    GameObject* eye = world.CreateObject("Eye");
    eye->AddComponent<Camera>();
    world.CreateObject("Floor")->AddComponent<SpriteRenderer>()->sprite = "Square";

    EXPECT_EQ(Objects(Drawn()), (std::vector<std::string>{"OnBack", "OnFront"}));
    // Drawn returns the Ui pass alone; the whole frame is needed to see Floor ahead of both
    // canvases.
    const auto& frame = RenderSystem::Of(world)->LastFrame();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.front().object, "Floor");
}

}  // namespace
