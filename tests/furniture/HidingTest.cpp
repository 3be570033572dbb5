// Hiding places: how a press is read (screen sections, the piece's own position, two fingers),
// entering and leaving by the wall the piece stands against, the starting room's wardrobe during
// the opening, and the trigger area that decides whether the piece listens at all.
#include <gtest/gtest.h>

#include "actors/Torch.h"
#include "engine/Log.h"
#include "furniture/FurnitureInput.h"
#include "furniture/FurnitureKit.h"
#include "furniture/ObjectInteraction.h"
#include "furniture/StartingCupboardInteraction.h"

using namespace engine;
using furniture_kit::FurnitureStage;
using game::InteractionDirection;

namespace {

// ---------------------------------------------------------------- reading a press

struct SectionCase {
    const char* what;
    // A world point, not a screen one; the tests that go through real input convert with ScreenOf
    // first.
    Vec2 tap;
    InteractionDirection expected;
};

// A tap is sorted by its distance across from the camera and then by height. At x 16.5 or 13.5,
// 1.5 from the camera, it is in the middle section and judged against the piece; at 18 or 12, 3
// away, it is in a side section. There the results fit heights taken from the camera's y of 20:
// 21.5 gives up, 20.5 right and 18.5 down.
TEST(FurnitureTouchClassify, SectionsAndThePieceBiasDecideTheDirection) {
    const Vec2 camera{15, 20};
    const Vec2 piece{15, 21.6f};  // a "Top" piece on (15, 21), leaning 0.6 into the wall
    const SectionCase cases[] = {
        {"0.4 below the centre, middle section: towards it", {15, 21.2f}, InteractionDirection::up},
        {"0.6 below the centre: away from it", {15, 21.0f}, InteractionDirection::down},
        {"wider than tall in the middle: to the right",
         {16.5f, 21.4f},
         InteractionDirection::right},
        {"wider than tall in the middle: to the left", {13.5f, 21.4f}, InteractionDirection::left},
        {"right section, high", {18, 21.5f}, InteractionDirection::up},
        {"right section, low", {18, 18.5f}, InteractionDirection::down},
        {"right section, level", {18, 20.5f}, InteractionDirection::right},
        {"left section, level", {12, 20}, InteractionDirection::left},
        {"left section, high", {11, 22}, InteractionDirection::up},
    };
    for (const SectionCase& c : cases)
        EXPECT_EQ(game::FurnitureTouch::Classify(c.tap, camera, piece), c.expected) << c.what;
}

TEST(FurnitureTouchClassify, LogsEachDecisionAsTheGameAlwaysHas) {
    LogCapture log;
    // The point is level with the camera and 3 to its right, so one call writes two lines, first
    // the section and then the direction.
    game::FurnitureTouch::Classify({18, 20}, {15, 20}, {15, 21.6f});
    game::FurnitureTouch::Classify({15, 21.2f}, {15, 20}, {15, 21.6f});
    const std::vector<std::string> expected = {
        "TwoStateObjectInteraction RIGHT SECTTION", "TwoStateObjectInteraction RIGHT",
        "TwoStateObjectInteraction MIDDLE SECTION", "TwoStateObjectInteraction UP"};
    // The whole log is compared letter for letter and in order, SECTTION included, so a changed
    // spelling or an extra line fails here.
    EXPECT_EQ(log.Lines(), expected);
}

class FurnitureTouchTest : public FurnitureStage {};

TEST_F(FurnitureTouchTest, TwoFingersDownTogetherActAtTheMidpointOfWhereTheyWentDown) {
    // The object remembers where the fingers went down, so one instance has to be kept through the
    // gesture and asked once a frame.
    game::FurnitureTouch touch;
    Input& input = Input::Of(*world);
    const Vec2 a{13, 21}, b{17, 23};
    input.BeginTouch(0, ScreenOf(a));
    input.BeginTouch(1, ScreenOf(b));
    world->StepFrames(1);
    // A zero vector is the answer for no press, which is why the tests compare with Vec2{}.
    EXPECT_EQ(touch.TouchDetection(*world), Vec2{}) << "fingers only going down are no press";
    // The starts (13, 21) and (17, 23) have their midpoint at (15, 22). Using the present
    // positions instead would give (13.5, 24) and then (14, 20.5), so the checks tell the two
    // apart.
    for (Vec2 moved : {Vec2{10, 25}, Vec2{11, 18}}) {
        input.MoveTouch(0, ScreenOf(moved));
        world->StepFrames(1);
        const Vec2 p = touch.TouchDetection(*world);
        // A small tolerance, because the points go from world to screen and back.
        EXPECT_NEAR(p.x, 15, 1e-3) << "every frame it moves, the point of the starts";
        EXPECT_NEAR(p.y, 22, 1e-3);
    }
    world->StepFrames(1);
    EXPECT_EQ(touch.TouchDetection(*world), Vec2{}) << "two fingers held still press nothing";
}

TEST_F(FurnitureTouchTest, FingersThatWentDownApartMakeNoGesture) {
    game::FurnitureTouch touch;
    Input& input = Input::Of(*world);
    input.BeginTouch(0, ScreenOf({13, 21}));
    world->StepFrames(1);
    // The answer is ignored, but the call is needed: it lets the object see the first finger go
    // down alone, a frame before the second.
    touch.TouchDetection(*world);
    input.BeginTouch(1, ScreenOf({17, 23}));
    world->StepFrames(1);
    touch.TouchDetection(*world);
    input.MoveTouch(0, ScreenOf({12, 21}));
    world->StepFrames(1);
    // The same kind of move as in the test above, a finger sliding with two down, yet no press
    // results because the fingers did not start in the same frame.
    EXPECT_EQ(touch.TouchDetection(*world), Vec2{});
}

TEST_F(FurnitureTouchTest, OnAPhoneTheMouseIsNotRead) {
    for (auto platform :
         {RuntimePlatform::LinuxPlayer, RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        world->app.platform = platform;
        // A new object for each platform, so nothing remembered from the last press can decide
        // this one.
        game::FurnitureTouch touch;
        Input::Of(*world).PressMouse(0, ScreenOf({15, 22}));
        world->StepFrames(1);
        const bool read = touch.TouchDetection(*world) != Vec2{};
        EXPECT_EQ(read, platform == RuntimePlatform::LinuxPlayer) << static_cast<int>(platform);
        // Released and stepped before the next platform, otherwise the button would still be down
        // and the next press would not be a new one.
        Input::Of(*world).ReleaseMouse(0, ScreenOf({15, 22}));
        world->StepFrames(1);
    }
}

// ---------------------------------------------------------------- entering and leaving

class Hiding : public FurnitureStage {
protected:
    // Mark on `at`, settled into the piece's area.
    game::Player* MarkAt(Vec2 at) {
        game::Player* mark = MakePlayer(at);
        // The frames let the overlap with the piece be noticed. The piece has to be made before
        // this call if a test is to read interactorOnSameSquare straight after.
        world->StepFrames(2);
        return mark;
    }
};

struct WallCase {
    const char* piece;
    Vec2 tile;
    Vec2 mark;
    // The key towards the wall and its opposite. A top piece is entered with up and left with
    // down, a left one with left and right.
    KeyCode enter, leave;
    game::Player::Direction coneIn;
};

TEST_F(Hiding, EachWallEntersTowardsItAndLeavesAwayWithTheConeLookingOut) {
    const WallCase cases[] = {
        {"TopCupboardFurnatureHideable",
         {15, 21},
         {15, 20},
         KeyCode::UpArrow,
         KeyCode::DownArrow,
         game::Player::Direction::Down},
        {"LeftCupboardFurnatureHideable",
         {14, 20},
         {15, 20},
         KeyCode::LeftArrow,
         KeyCode::RightArrow,
         game::Player::Direction::Right},
        {"RightCupboardFurnatureHideable",
         {16, 20},
         {15, 20},
         KeyCode::RightArrow,
         KeyCode::LeftArrow,
         game::Player::Direction::Left},
        {"ShowerFurnature",
         {15, 21},
         {15, 20},
         KeyCode::UpArrow,
         KeyCode::DownArrow,
         game::Player::Direction::Down},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.piece);
        // Rebuilds the whole stage, because the player, the sound source and the recorded events
        // would otherwise carry over. Anything taken from the old world is gone after this, so the
        // piece is made later.
        TearDown();
        SetUp();
        GameObject* piece = Piece(c.piece, c.tile);
        game::Player* mark = MarkAt(c.mark);
        auto* hiding = piece->GetComponent<game::ObjectInteraction>();
        ASSERT_NE(hiding, nullptr);
        // Both key checks below depend on this. Without it the piece would not be listening, and
        // the first one would pass for the wrong reason.
        EXPECT_TRUE(hiding->interactorOnSameSquare);

        Hold(c.leave, 0.1);
        EXPECT_TRUE(Anim(piece).IsInState("Idle")) << "away from it does nothing while outside";

        Hold(c.enter, 0.1);
        EXPECT_TRUE(Anim(piece).GetBool("BeingInteractedWith"));
        EXPECT_FALSE(Shown(&mark->gameObject())) << "he is inside";
        // Long enough for the entering clip to finish and the animator to settle in
        // InterationIdle, the state from which leaving is accepted.
        Seconds(0.6);
        EXPECT_TRUE(Anim(piece).IsInState("InterationIdle"));
        EXPECT_NE(Sprite(piece).find("Occupied"), std::string::npos) << "shut on him";
        GameObject* torch = mark->gameObject().FindChild("Torch");
        EXPECT_FALSE(torch->GetComponent<game::Torch>()->IsOn()) << "torch off inside";
        // The arrow that enters is also a walking key, so his body must still be exactly on the
        // tile he pressed it from.
        EXPECT_EQ(mark->BodyPosition(), c.mark) << "the press towards it is no step";
        Seconds(1.5);  // the sound manager drops an effect asked for while one still sounds

        Hold(c.leave, 0.05);
        EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
        Seconds(0.6);
        EXPECT_TRUE(Anim(piece).IsInState("Idle"));
        EXPECT_TRUE(Shown(&mark->gameObject())) << "the leaving clip shows him again";
        EXPECT_EQ(Sprite(piece), c.piece) << "the door shut behind him";
        // Coming out, his torch's click is first on the sound manager's one effects source, and
        // the manager drops the piece's sound asked for while the click sounds.
        EXPECT_EQ(PieceSounds(piece, {"cupboard", "furniture"}).size(), 1u) << "one sound going in";
        // The last clip on the manager's shared source is the torch's, which shows that the click,
        // and not the piece's leaving sound, got through.
        EXPECT_EQ(game::SoundManager::instance->efxSource->clip.name, "torch_click_on");
        std::vector<std::string> seen;  // what the run trace says of his sprite
        for (const auto& [event, fields] : events)
            if (event == "hidden" || event == "shown") seen.push_back(event);
        // Shown before he goes in, hidden on entering, shown on leaving. The events are not
        // filtered by object, so one more change of visibility reported by anything else would
        // also fail.
        EXPECT_EQ(seen, (std::vector<std::string>{"shown", "hidden", "shown"}));
    }
}

TEST_F(Hiding, ATapJustBelowATopPiecesCentreEntersIt) {
    GameObject* piece = Piece("TopCupboardFurnatureHideable", {15, 21});
    game::Player* mark = MarkAt({15, 20});
    // Runs the whole path from a screen tap to the animator, where the Classify tests above stop
    // at the direction.
    Tap({15, 21.2f});  // 0.4 below the centre at 21.6
    EXPECT_TRUE(Anim(piece).GetBool("BeingInteractedWith"));
    EXPECT_FALSE(Shown(&mark->gameObject()));
}

TEST_F(Hiding, HeCannotLeaveBeforeHeIsFullyIn) {
    GameObject* piece = Piece("TopCupboardFurnatureHideable", {15, 21});
    MarkAt({15, 20});
    Hold(KeyCode::UpArrow, 0.05);
    // Makes sure the press below really falls within the entering clip. If the clip had already
    // ended, leaving would be allowed and the last check would mean nothing.
    ASSERT_TRUE(Anim(piece).IsInState("Entering"));
    Hold(KeyCode::DownArrow, 0.05);
    EXPECT_TRUE(Anim(piece).GetBool("BeingInteractedWith")) << "still going in";
}

TEST_F(Hiding, LeavingTheAreaStopsThePieceListening) {
    GameObject* piece = Piece("TopCupboardFurnatureHideable", {15, 21});
    game::Player* mark = MarkAt({15, 20});
    auto* hiding = piece->GetComponent<game::ObjectInteraction>();
    ASSERT_TRUE(hiding->interactorOnSameSquare);
    mark->gameObject().SetPosition({18, 20, 0});  // moved off by force, not by a step
    // The area needs stepped frames to notice that he has gone; the move alone does not clear the
    // flag.
    world->StepFrames(3);
    EXPECT_FALSE(hiding->interactorOnSameSquare);
    Hold(KeyCode::UpArrow, 0.1);
    EXPECT_TRUE(Anim(piece).IsInState("Idle"));
    EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
}

TEST_F(Hiding, APieceOnNoWallNeverReacts) {
    GameObject* piece = Piece("TopCupboardFurnatureHideable", {15, 21});
    // The template is the one that works in the tests above and he stands in the same place, so
    // the tag alone makes the difference: the piece reads its wall from it.
    piece->tag = "Middle";
    MarkAt({15, 20});
    Hold(KeyCode::UpArrow, 0.1);
    EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
}

TEST_F(Hiding, AnInvisiblePlayerCannotEnter) {
    GameObject* piece = Piece("TopCupboardFurnatureHideable", {15, 21});
    game::Player* mark = MarkAt({15, 20});
    // This is the flag that hiding itself switches off. A player who is already invisible, for
    // instance inside another piece, is refused even in the right place with the right key.
    mark->gameObject().GetComponent<SpriteRenderer>()->SetEnabled(false);
    Hold(KeyCode::UpArrow, 0.1);
    EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
}

// ---------------------------------------------------------------- the starting wardrobe

TEST_F(Hiding, TheStartingWardrobeKeepsHimInDuringTheOpeningAndStartsTheClockAfter) {
    GameObject* piece = Piece("TopStartingCupboardFurnatureHideable", {15, 21});
    game::Player* mark = MarkAt({15, 20});
    // The three flags are set by hand so the later checks see a change: the opening has not begun
    // and the clock is not running until the wardrobe alters them.
    gm->isDoorStuck = true;
    gm->isStartingCutscene = false;
    gm->isCounting = false;
    Hold(KeyCode::UpArrow, 0.1);
    Seconds(0.6);
    ASSERT_TRUE(Anim(piece).IsInState("InterationIdle"));
    EXPECT_TRUE(gm->isStartingCutscene) << "hiding while the door is stuck starts the opening";

    // The same key twice on purpose: being refused once must not leave the wardrobe ready to let
    // him out on the second press.
    for (KeyCode away : {KeyCode::DownArrow, KeyCode::DownArrow}) {
        Hold(away, 0.1);
        // Straight below the camera and 4.6 under the piece's centre at 21.6, so it reads as down,
        // the touch form of the same request to leave.
        Tap({15, 17});  // a tap below him as well
        EXPECT_TRUE(Anim(piece).IsInState("InterationIdle"));
        EXPECT_TRUE(Anim(piece).GetBool("BeingInteractedWith"));
        EXPECT_FALSE(Shown(&mark->gameObject()));
    }
    // The refused attempts must not start the clock either, only a real exit.
    EXPECT_FALSE(gm->isCounting);

    // Both flags change before the key is pressed, so the same key that was refused above is now
    // accepted.
    gm->isStartingCutscene = false;  // the opening is over
    gm->isDoorStuck = false;
    Hold(KeyCode::DownArrow, 0.1);
    EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
    EXPECT_TRUE(gm->isCounting) << "coming out starts the clock";
    Seconds(0.6);
    EXPECT_TRUE(Shown(&mark->gameObject()));
}

TEST_F(Hiding, TheStartingWardrobeIsAnOrdinaryHidingPlaceOnceTheDoorIsOpen) {
    GameObject* piece = Piece("TopStartingCupboardFurnatureHideable", {15, 21});
    MarkAt({15, 20});
    gm->isDoorStuck = false;
    gm->isStartingCutscene = false;
    Hold(KeyCode::UpArrow, 0.1);
    Seconds(0.6);
    // With the door free, going in leaves the opening alone, and the first press down is then
    // enough to come out.
    EXPECT_FALSE(gm->isStartingCutscene);
    Hold(KeyCode::DownArrow, 0.1);
    EXPECT_FALSE(Anim(piece).GetBool("BeingInteractedWith"));
}

}  // namespace
