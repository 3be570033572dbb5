/*
 * Drives the UI with a simulated mouse and touches, and counts what the buttons hear. A test hands
 * pointer events to Input, then StepFrames lets the UI find the element under them and call
 * OnPointerUp or OnPointerClick on the Taps component there. The tests cover which element is hit,
 * what lets a tap through, what press and release must share, touches side by side and whether
 * Input reports the pointer as taken. The fixture builds a new world for each test, so counts
 * start at zero.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Taps : public Component {
public:
    int clicks = 0;
    int ups = 0;
    bool hideOnClick = false;
    void OnPointerClick() override {
        ++clicks;
        // Switches the object off from inside its own callback, while the event is still being
        // delivered.
        if (hideOnClick) gameObject().SetActive(false);
    }
    void OnPointerUp() override { ++ups; }
};

// Two overlapping buttons on a 1280 x 720 canvas: Back (100..300, 100..300), then Front
// (200..400, 200..400) drawn over it, with a label child that has no handler of its own.
class Pointer : public ::testing::Test {
public:
    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        back = Button("Back", {100, 100});
        front = Button("Front", {200, 200});
        GameObject* label = world.CreateObject("Label", front);
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = "Go";
        world.StepFrames(1);
    }

    GameObject* Button(const std::string& name, Vec2 min) {
        GameObject* o = world.CreateObject(name, canvas);
        auto* rt = o->AddComponent<RectTransform>();
        // With anchors and pivot in the lower left corner, anchoredPosition is the button's lower
        // left corner: {100, 100} plus the size of 200 gives 100..300 on both axes.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = {200, 200};
        o->AddComponent<Image>();
        o->AddComponent<Taps>();
        return o;
    }

    // Press and release are seen in different frames, so the pressed element has to be remembered
    // from one to the next.
    void MouseTap(Vec2 down, Vec2 up) {
        in.PressMouse(0, down);
        world.StepFrames(1);
        in.ReleaseMouse(0, up);
        world.StepFrames(1);
    }
    void MouseTap(Vec2 at) { MouseTap(at, at); }

    int Clicks(GameObject* o) { return o->GetComponent<Taps>()->clicks; }
    int Ups(GameObject* o) { return o->GetComponent<Taps>()->ups; }

    World world{testing_support::EngineTestAssets()};
    Input& in = Input::Of(world);
    GameObject* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

TEST_F(Pointer, ATapReachesTheTopmostElementOnly) {
    // (250, 250) lies in the overlap, 200..300 on both axes; (150, 150) lies in Back alone.
    MouseTap({250, 250});
    EXPECT_EQ(Clicks(front), 1);
    EXPECT_EQ(Ups(front), 1);
    EXPECT_EQ(Clicks(back), 0) << "covered by Front";
    EXPECT_EQ(Ups(back), 0);

    MouseTap({150, 150});
    EXPECT_EQ(Clicks(back), 1);
    MouseTap({600, 600});
    EXPECT_EQ(Clicks(back) + Clicks(front), 2) << "nothing there";
}

TEST_F(Pointer, TapsGoThroughWhatCannotTakeThem) {
    struct Case {
        const char* what;
        std::function<void(Pointer&)> change;
        std::function<void(Pointer&)> undo;
    };
    // The label stretches over the whole of Front and hands its taps up to it, so a case that
    // changes the image has to change the label too, or Front would still get the tap.
    const Case cases[] = {
        {"hidden", [](Pointer& p) { p.front->SetActive(false); },
         [](Pointer& p) { p.front->SetActive(true); }},
        {"image and label not raycast targets",
         [](Pointer& p) {
             p.front->GetComponent<Image>()->raycastTarget = false;
             p.front->FindChild("Label")->GetComponent<Text>()->raycastTarget = false;
         },
         [](Pointer& p) {
             p.front->GetComponent<Image>()->raycastTarget = true;
             p.front->FindChild("Label")->GetComponent<Text>()->raycastTarget = true;
         }},
        {"under a group that lets taps through",
         [](Pointer& p) { p.front->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [](Pointer& p) { p.world.Destroy(p.front->GetComponent<CanvasGroup>()); }},
        {"image and label disabled",
         [](Pointer& p) {
             p.front->GetComponent<Image>()->SetEnabled(false);
             p.front->FindChild("Label")->GetComponent<Text>()->SetEnabled(false);
         },
         [](Pointer& p) {
             p.front->GetComponent<Image>()->SetEnabled(true);
             p.front->FindChild("Label")->GetComponent<Text>()->SetEnabled(true);
         }},
    };
    int expected = 0;
    for (const Case& c : cases) {
        c.change(*this);
        MouseTap({250, 250});
        EXPECT_EQ(Clicks(back), ++expected) << c.what << ": Back takes it";
        EXPECT_EQ(Clicks(front), 0) << c.what;
        c.undo(*this);
        // Gives the undo a frame to take effect before the next case, which matters for the
        // destroyed group.
        world.StepFrames(1);
    }
    MouseTap({250, 250});
    EXPECT_EQ(Clicks(front), 1) << "all undone";
}

TEST_F(Pointer, ALabelPassesTheTapToItsButton) {
    UiSystem& ui = *UiSystem::Of(world);
    // The centre of Front, where the label is on top. ElementAt names what is hit; PointerTargetAt
    // goes on up to the object that has a handler.
    EXPECT_EQ(ui.ElementAt({300, 300}), front->FindChild("Label"));
    EXPECT_EQ(ui.PointerTargetAt({300, 300}), front);
    EXPECT_TRUE(ui.IsPointerOverUi({300, 300}));
    EXPECT_FALSE(ui.IsPointerOverUi({900, 300}));
}

TEST_F(Pointer, UpGoesToThePressedElementAndAClickNeedsBothEndsOnIt) {
    MouseTap({250, 250}, {600, 600});
    EXPECT_EQ(Ups(front), 1) << "released elsewhere: up, but no click";
    EXPECT_EQ(Clicks(front), 0);

    MouseTap({600, 600}, {250, 250});
    EXPECT_EQ(Ups(front), 1) << "pressed on nothing: no target";
    EXPECT_EQ(Clicks(front), 0);

    MouseTap({250, 250}, {150, 150});
    // One up from the first tap and one from this one; the release in between, over Front but
    // pressed on nothing, added none.
    EXPECT_EQ(Ups(front), 2);
    EXPECT_EQ(Clicks(front) + Clicks(back), 0) << "released over another button";

    // A press and release within one frame is a tap too.
    in.PressMouse(0, {250, 250});
    in.ReleaseMouse(0, {250, 250});
    world.StepFrames(1);
    EXPECT_EQ(Clicks(front), 1);
}

TEST_F(Pointer, TouchesTapLikeTheMouse) {
    in.BeginTouch(7, {250, 250});
    world.StepFrames(1);
    // The finger moved by ten in x and y while down; both ends are inside Front, so it is still a
    // click.
    in.EndTouch(7, {260, 260});
    world.StepFrames(1);
    EXPECT_EQ(Clicks(front), 1);

    in.BeginTouch(8, {250, 250});
    in.EndTouch(8, {250, 250});
    world.StepFrames(1);
    EXPECT_EQ(Clicks(front), 2) << "a touch that begins and ends in one frame";

    in.BeginTouch(9, {250, 250});
    world.StepFrames(1);
    // Cancelling gives neither up nor click, so both counts stay at the two from the taps before.
    in.CancelTouch(9);
    world.StepFrames(1);
    EXPECT_EQ(Clicks(front), 2) << "a cancelled touch does nothing";
    EXPECT_EQ(Ups(front), 2);

    // Two fingers at once, each on its own button.
    in.BeginTouch(1, {250, 250});
    in.BeginTouch(2, {150, 150});
    world.StepFrames(1);
    // Lifted in the opposite order to the presses, so the pressed element must be kept by touch id
    // and not as one shared value.
    in.EndTouch(2, {150, 150});
    in.EndTouch(1, {250, 250});
    world.StepFrames(1);
    EXPECT_EQ(Clicks(front), 3);
    EXPECT_EQ(Clicks(back), 1);
}

TEST_F(Pointer, OnlyShownEnabledHandlersHearAndAHandlerMayHideItsButton) {
    Taps* second = front->AddComponent<Taps>();
    second->SetEnabled(false);
    front->GetComponent<Taps>()->hideOnClick = true;
    MouseTap({250, 250});
    EXPECT_EQ(Clicks(front), 1);
    EXPECT_EQ(second->clicks, 0) << "a disabled component hears nothing";
    EXPECT_FALSE(front->ActiveSelf());
    MouseTap({250, 250});
    EXPECT_EQ(Clicks(back), 1) << "the hidden button no longer covers Back";

    // Hidden between press and release: nothing.
    front->SetActive(true);
    front->GetComponent<Taps>()->hideOnClick = false;
    world.StepFrames(1);
    in.PressMouse(0, {250, 250});
    world.StepFrames(1);
    front->SetActive(false);
    in.ReleaseMouse(0, {250, 250});
    world.StepFrames(1);
    EXPECT_EQ(Ups(front), 1);
    EXPECT_EQ(Clicks(front), 1);
}

}  // namespace

namespace {

TEST_F(Pointer, APointerThatFindsAnElementIsTakenForTheFrame) {
    struct Case {
        Vec2 at;
        bool taken;
    };
    for (const Case& c : {Case{{250, 250}, true}, Case{{900, 600}, false}}) {
        in.PressMouse(0, c.at);
        world.StepFrames(1);
        EXPECT_EQ(in.PointerTaken(Input::MOUSE_POINTER), c.taken) << c.at.x;
        in.ReleaseMouse(0, c.at);
        world.StepFrames(1);
        // The release frame counts as taken as well, though the button is already up; one frame
        // later the mark is gone.
        EXPECT_EQ(in.PointerTaken(Input::MOUSE_POINTER), c.taken) << c.at.x << " coming up";
        world.StepFrames(1);
        EXPECT_FALSE(in.PointerTaken(Input::MOUSE_POINTER)) << "only for its frames";
    }
    // A button that hides itself when clicked still took the tap that hid it.
    front->GetComponent<Taps>()->hideOnClick = true;
    in.BeginTouch(3, {250, 250});
    in.EndTouch(3, {250, 250});
    world.StepFrames(1);
    EXPECT_FALSE(front->ActiveInHierarchy());
    // Asked after the click has hidden the button, so the answer cannot come from a new look at
    // what lies under the finger.
    EXPECT_TRUE(in.PointerTaken(3));
}

}  // namespace
