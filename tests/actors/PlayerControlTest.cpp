// Reading taps by screen section, keys, turning before stepping, the vision cone's orientation,
// bumping into the set-piece doors and the free game's scripted opening.
#include <functional>
#include "actors/ArcCollider2D.h"
#include "actors/PlayerKit.h"
#include "actors/Torch.h"
#include "effects/TypeWriterEffect.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Light2D.h"
#include "engine/ui/Text.h"

using namespace engine;
using game::Player;
using Dir = game::Player::Direction;
using player_kit::Stage;
using player_kit::START;

namespace {

// Adds ways to tap and to read his facing as a word, so a table of cases can name the direction it
// expects.
class PlayerControl : public Stage {
protected:
    // The direction he turned to after one frame, starting from facing nothing.
    std::string TurnAfterTap(Player* mark, Vec2 tap) {
        TapAt(tap);
        // One frame is enough for the turn to show but too short for a step. The caller clears the
        // facing first, or a dropped tap would read as the old direction.
        world->StepFrames(1);
        return Facing(mark);
    }
    static std::string Facing(Player* mark) {
        // The first match in this order is returned, and "none" when all four are false.
        for (auto [d, name] : {std::pair{Dir::Up, "up"}, std::pair{Dir::Down, "down"},
                               std::pair{Dir::Left, "left"}, std::pair{Dir::Right, "right"}})
            if (mark->IsFacing(d)) return name;
        return "none";
    }
    // Clears the four facing bools, so that the next tap has to set one itself and a tap that is
    // ignored reads as "none".
    void FaceNothing(Player* mark) {
        for (const char* b : {"MarkUp", "MarkDown", "MarkLeft", "MarkRight"})
            AnimatorOf(mark).SetBool(b, false);
    }
};

TEST_F(PlayerControl, TapsBySectionAndTheDoorBiases) {
    Player* mark = MakePlayer();
    const Vec2 c = START;  // the camera looks at where he stands
    struct Case {
        const char* what;
        Vec2 tap;
        bool inDoor;
        // A pointer to one of the player's lock flags, so the table can choose it; null locks
        // nothing.
        bool Player::*lock;
        const char* turned;
    };
    // The side sections begin 3 units from the centre, and their horizontal band reaches 1 unit up
    // and down, edge included: (4, 1) reads right, (4, 1.5) reads up. In the middle the larger
    // offset wins and a tie is horizontal. In a door the reading leans towards the locked side:
    // with the bottom locked the line between down and up lies somewhere from 0.2 to 0.4 above
    // him, not at zero.
    const Case cases[] = {
        {"right section, middle band", {c.x + 4, c.y}, false, nullptr, "right"},
        {"exactly at the right border", {c.x + 3, c.y}, false, nullptr, "right"},
        {"left section", {c.x - 4, c.y + 0.5f}, false, nullptr, "left"},
        {"side section top edge is horizontal", {c.x + 4, c.y + 1}, false, nullptr, "right"},
        {"side section above the band", {c.x + 4, c.y + 1.5f}, false, nullptr, "up"},
        {"side section below the band", {c.x - 4, c.y - 1.5f}, false, nullptr, "down"},
        {"middle, mostly vertical", {c.x + 1, c.y + 2}, false, nullptr, "up"},
        {"middle, a tie is horizontal", {c.x - 1, c.y + 1}, false, nullptr, "left"},
        {"door, bottom locked: 0.2 above reads down",
         {c.x, c.y + 0.2f},
         true,
         &Player::botMovementLocked,
         "down"},
        {"door, bottom locked: 0.4 above reads up",
         {c.x, c.y + 0.4f},
         true,
         &Player::botMovementLocked,
         "up"},
        {"door, top locked: 0.2 below reads up",
         {c.x, c.y - 0.2f},
         true,
         &Player::topMovementLocked,
         "up"},
        {"door, right locked: always horizontal",
         {c.x + 0.1f, c.y + 2},
         true,
         &Player::rightMovementLocked,
         "right"},
        {"door, left locked: 0.2 right reads left",
         {c.x + 0.2f, c.y - 2},
         true,
         &Player::leftMovementLocked,
         "left"},
        {"door, top locked: a side tap sideways is dropped",
         {c.x + 4, c.y},
         true,
         &Player::topMovementLocked,
         "none"},
        {"door, left locked: a side tap upwards is dropped",
         {c.x - 4, c.y + 2},
         true,
         &Player::leftMovementLocked,
         "none"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FaceNothing(mark);
        mark->isInDoor = k.inDoor;
        if (k.lock) mark->*k.lock = true;
        EXPECT_EQ(TurnAfterTap(mark, k.tap), k.turned);
        // One player serves the whole table, so the door state and the lock are taken back before
        // the next case.
        mark->isInDoor = false;
        if (k.lock) mark->*k.lock = false;
        Seconds(0.2);  // the turn is over; nothing else was asked for
        ASSERT_EQ(mark->BodyPosition(), START) << "a tap only turns a player facing elsewhere";
    }
}

TEST_F(PlayerControl, ATapLogsTheDoorStateAndItsSection) {
    Player* mark = MakePlayer();
    // Just this flag is set, so the four locks have to be logged as False.
    mark->isInDoor = true;
    LogCapture log;
    TapAt({START.x + 4, START.y});
    world->StepFrames(1);
    // The texts are matched letter by letter, "RIGHT SECTTION" included, so a changed spelling in
    // the log has to be changed here as well.
    for (const char* line :
         {"isInDoor:True", "topMovementLocked: False", "leftMovementLocked: False",
          "rightMovementLocked: False", "botMovementLocked: False", "RIGHT SECTTION", "RIGHT"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(PlayerControl, TwoFingersGiveNoTapAndTheMouseTapsOnlyOffPhones) {
    Player* mark = MakePlayer();
    Input& input = Input::Of(*world);
    // Both fingers go down before the same frame and lift before the next, so at no frame is there
    // a single touch that could count as a tap.
    input.BeginTouch(0, ScreenOf({START.x + 4, START.y}));
    input.BeginTouch(1, ScreenOf({START.x - 4, START.y}));
    world->StepFrames(1);
    input.EndTouch(0, ScreenOf({START.x + 4, START.y}));
    input.EndTouch(1, ScreenOf({START.x - 4, START.y}));
    world->StepFrames(1);
    EXPECT_EQ(mark->TouchDetection(), Vec2{});
    EXPECT_EQ(Facing(mark), "none") << "two lifted fingers turned nothing";

    for (auto [platform, turns] :
         {std::pair{RuntimePlatform::LinuxPlayer, true}, std::pair{RuntimePlatform::Android, false},
          std::pair{RuntimePlatform::IPhonePlayer, false}}) {
        FaceNothing(mark);
        // The platform is switched on the running world, so the same player and the same press are
        // read under each in turn.
        world->app.platform = platform;
        input.PressMouse(0, ScreenOf({START.x + 4, START.y}));
        world->StepFrames(1);
        input.ReleaseMouse(0, ScreenOf({START.x + 4, START.y}));
        // Checked after the frame of the press and before the release is processed: off phones the
        // press itself turns him.
        EXPECT_EQ(mark->IsFacing(Dir::Right), turns) << static_cast<int>(platform);
        // Outlasts the turn, which counts as moving, so the next platform starts with a player who
        // can react.
        Seconds(0.2);
    }
}

TEST_F(PlayerControl, HoldingAKeyTurnsFirstAndStepsOnceTheTurnIsOver) {
    Player* mark = MakePlayer();
    Press(KeyCode::RightArrow);
    world->StepFrames(1);
    EXPECT_TRUE(mark->IsFacing(Dir::Right));
    EXPECT_TRUE(mark->isMoving) << "turning counts as moving for 0.07 s";
    EXPECT_EQ(mark->BodyPosition(), START);
    // Together with the first frame this is four frames, about 0.067 s, just short of the 0.07 s
    // turn.
    world->StepFrames(3);  // 0.05 s: still turning
    EXPECT_EQ(mark->BodyPosition(), START);
    Seconds(0.1);
    EXPECT_GT(mark->BodyPosition().x, START.x) << "the step follows the turn";
    // Let go in mid-step: the step still runs on to the next tile, (16, 20), and no second one
    // follows.
    Release(KeyCode::RightArrow);
    Seconds(0.5);
    EXPECT_EQ(mark->BodyPosition(), Vec2(16, 20));
    EXPECT_EQ(mark->movement_history.back(), Vec2(16, 20)) << "the trail ghosts follow";
    // Either clip may be picked for a step, so the two counts are added and must come to one.
    EXPECT_EQ(world->GetSystem<AudioSystem>()->CountPlays("footstep1") +
                  world->GetSystem<AudioSystem>()->CountPlays("footstep2"),
              1);
}

// Each floor sounds of itself under his feet; a tile that says nothing gets his own steps.
TEST_F(PlayerControl, AStepSoundsOfTheFloorItLandsOn) {
    struct Case {
        const char* floorTemplate;  // null: no floor tile there
        const char* steps;          // what the clip's name begins with
    };
    for (const Case& c :
         {Case{"Prefabs\\Floor", "footstep"}, Case{"Prefabs\\FloorBathroom", "footstep_tile"},
          Case{"Prefabs\\FloorBedroomHaunted", "footstep_carpet"},
          Case{"Prefabs\\FloorBurnedroom", "footstep_burned"},
          Case{"Prefabs\\FloorEndroom", "footstep_burned"}, Case{nullptr, "footstep"}}) {
        SCOPED_TRACE(c.floorTemplate ? c.floorTemplate : "no floor");
        // A fresh stage for each floor, so no tile and no logged sound of the case before is left
        // to count.
        TearDown();
        SetUp();
        if (c.floorTemplate) {
            // One tile to the right, where the step ends; the sound belongs to that tile and not
            // to the one he leaves.
            ASSERT_NE(world->Instantiate(c.floorTemplate, {START.x + 1, START.y, 0}), nullptr);
        }
        MakePlayer();
        Press(KeyCode::RightArrow);
        Seconds(0.25);
        Release(KeyCode::RightArrow);
        Seconds(0.3);
        std::vector<std::string> steps;
        // Searching backwards from position 0 can match at the very start alone, so this is a test
        // for the prefix.
        for (const PlayEvent& e : world->GetSystem<AudioSystem>()->PlayLog())
            if (e.clip.rfind("footstep", 0) == 0) steps.push_back(e.clip);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].rfind(c.steps, 0), 0u) << steps[0];
        // "footstep" also begins the tile, carpet and burned names, so the prefix check alone
        // would let any of them pass for the plain sound. Here the two plain clips are required
        // where they are expected and ruled out on the other floors.
        const bool boards = std::string(c.steps) == "footstep";
        EXPECT_EQ(steps[0] == "footstep1" || steps[0] == "footstep2", boards) << steps[0];
    }
}

// Facing and stepping are decided apart: with both keys held he ends up looking up while he moves
// right.
TEST_F(PlayerControl, RightAndUpTogetherEndFacingUpThenStepRight) {
    Player* mark = MakePlayer();
    Press(KeyCode::RightArrow);
    Press(KeyCode::UpArrow);
    world->StepFrames(1);
    EXPECT_TRUE(mark->IsFacing(Dir::Up)) << "the vertical turn comes last";
    Seconds(0.5);
    Release(KeyCode::RightArrow);
    Release(KeyCode::UpArrow);
    // Lets a step still under way finish before the position is read.
    Seconds(0.3);
    EXPECT_TRUE(mark->IsFacing(Dir::Up));
    // The keys are held long enough for more than one step, so no exact tile is asked for; the row
    // must stay as it was.
    EXPECT_GT(mark->BodyPosition().x, START.x) << "a horizontal request wins the step";
    EXPECT_EQ(mark->BodyPosition().y, START.y);
}

TEST_F(PlayerControl, NoInputWhileHiddenChangingRoomOrControlled) {
    Player* mark = MakePlayer();
    struct Case {
        const char* what;
        // Called with true to bring the condition about and with false to lift it, so that each
        // case is tried on its own.
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"hidden",
         [&](bool on) { mark->gameObject().GetComponent<SpriteRenderer>()->SetEnabled(!on); }},
        {"changing room", [&](bool on) { mark->changingRoom = on; }},
        {"controlled", [&](bool on) { mark->isBeingControlled = on; }},
        {"dead", [&](bool on) { mark->food = on ? 0 : 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the key goes down, so there is no frame in which the press could be taken.
        c.set(true);
        Press(KeyCode::LeftArrow);
        // Several times the length of a turn, so a key that did get through would show.
        Seconds(0.5);
        Release(KeyCode::LeftArrow);
        EXPECT_FALSE(mark->IsFacing(Dir::Left));
        EXPECT_EQ(mark->BodyPosition(), START);
        c.set(false);
        // A frame with the condition lifted and the key up, before the next case begins.
        world->StepFrames(1);
    }
}

TEST_F(PlayerControl, TheConeTurnsWithHisFacing) {
    Player* mark = MakePlayer();
    GameObject* vision = mark->gameObject().FindChild("Vision");
    ASSERT_NE(vision, nullptr);
    EXPECT_EQ(vision->tag, "Vision");
    auto* arc = vision->GetComponent<game::ArcCollider2D>();
    auto* edge = vision->GetComponent<EdgeCollider2D>();
    EXPECT_EQ(arc->offsetRotation, 230) << "set up to look down before any turn";
    // 25 rim points of three each, plus the centre at both ends of the slice: 77.
    EXPECT_EQ(edge->Points().size(), 3u * 25u + 2u);
    // As a trigger the cone notices what it overlaps without pushing against it.
    EXPECT_TRUE(edge->isTrigger);

    struct Case {
        KeyCode key;
        Dir dir;
        float rotation;
    };
    // Down comes last because the reach measured after the loop needs him looking down.
    for (const Case& c :
         {Case{KeyCode::UpArrow, Dir::Up, 180}, Case{KeyCode::LeftArrow, Dir::Left, -90},
          Case{KeyCode::RightArrow, Dir::Right, 90}, Case{KeyCode::DownArrow, Dir::Down, 1}}) {
        Press(c.key);
        world->StepFrames(1);
        Release(c.key);
        EXPECT_TRUE(mark->IsFacing(c.dir));
        EXPECT_EQ(vision->LocalRotationZ(), c.rotation);
        // Longer than the 0.07 s turn, so the next key is not pressed while he still counts as
        // moving.
        Seconds(0.1);
    }
    // The down cone reaches below him: its far points are under his feet, 5 tiles deep.
    float lowest = 0;
    // Starts at 0, his own height, so a cone pointing upwards would leave it there and fail the
    // check below.
    for (Vec2 p : edge->WorldPoints()) lowest = std::min(lowest, p.y - START.y);
    EXPECT_NEAR(lowest, -5, 0.01);

    EXPECT_TRUE(vision->GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_TRUE(vision->GetComponent<Light2D>()->Enabled());
    mark->gameObject().GetComponent<SpriteRenderer>()->SetEnabled(false);  // hiding
    // The cone's renderer and light follow his sprite in the frame update, not at the moment he is
    // hidden.
    world->StepFrames(1);
    EXPECT_FALSE(vision->GetComponent<SpriteRenderer>()->Enabled()) << "the cone hides with him";
    EXPECT_FALSE(vision->GetComponent<Light2D>()->Enabled());

    // The forced turns take effect within the call; no frame is stepped before either check.
    mark->ForceVisionDirection(Dir::Up);
    EXPECT_EQ(vision->LocalRotationZ(), 180);
    EXPECT_TRUE(mark->IsFacing(Dir::Down)) << "only the cone turned";
    mark->ForceDirection(Dir::Left);
    EXPECT_EQ(vision->LocalRotationZ(), -90);
    EXPECT_TRUE(mark->IsFacing(Dir::Left));
    EXPECT_FALSE(mark->IsFacing(Dir::Down));
}

class PlayerBumps : public Stage {
protected:
    std::string SaidAfterBumpingInto(const std::string& name) {
        // Starts over for each name, so words said at an earlier door cannot be taken for this
        // one's.
        TearDown();
        SetUp();
        // The tile just left of where he stands, on the layer that stops him.
        Tile(name, "Untagged", "BlockingLayer", {14, 20}, false);
        Player* mark = MakePlayer();
        // Facing the door already, he spends the key press on walking into it and not on turning.
        mark->ForceDirection(Dir::Left);
        Press(KeyCode::LeftArrow);
        Seconds(0.2);
        Release(KeyCode::LeftArrow);
        return mark->gameObject()
            .FindChild("NewWords")
            ->GetComponent<game::TypeWriterEffect>()
            ->fullText;
    }
};

// The four tiles differ in name alone, so the name decides the words. The match ignores case and
// does not need the "(Clone)" ending, and an unknown name says nothing.
TEST_F(PlayerBumps, TheSetPieceDoorsAnswerInWords) {
    EXPECT_EQ(SaidAfterBumpingInto("TopDoorStartingHallway(Clone)"), "I won't go back!");
    EXPECT_EQ(SaidAfterBumpingInto("LeftDoorStartingHallway(Clone)"), "It's stuck");
    EXPECT_EQ(SaidAfterBumpingInto("botdoorstartinghallway"), "It's stuck") << "any case";
    EXPECT_EQ(SaidAfterBumpingInto("PlainWall"), "");
}

TEST_F(PlayerBumps, TheStuckBedroomDoorSaysEachOfItsLinesOnce) {
    Tile("BotDoorStartingBedroom(Clone)", "BotDoor", "BlockingLayer", {15, 19}, false);
    // A fixed seed makes the picks the same on every run.
    Random::InitState(7);
    Player* mark = MakePlayer();
    mark->WordsOnDoorStuck = {"one", "two"};
    auto* words = mark->gameObject().FindChild("NewWords")->GetComponent<game::TypeWriterEffect>();
    mark->ForceDirection(Dir::Down);
    std::vector<std::string> said;
    Press(KeyCode::DownArrow);
    // The key stays down so that he keeps bumping. The bound is 3600 frames, a minute, because
    // picks may land on a blanked line and be wasted. A line stays up for many frames, so it is
    // recorded once, when it differs from the last one.
    for (int i = 0; i < 60 * 60 && said.size() < 2; ++i) {
        world->StepFrames(1);
        // A pick that lands on a blanked line says nothing worth recording.
        if (words->isSayingSomething && !words->fullText.empty() &&
            (said.empty() || said.back() != words->fullText))
            said.push_back(words->fullText);
    }
    Release(KeyCode::DownArrow);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0], said[1]) << "a line said is blanked in the table";
    // Spent lines are emptied in place, so the table keeps its two entries.
    EXPECT_EQ(mark->WordsOnDoorStuck, (std::vector<std::string>{"", ""}));
}

TEST_F(PlayerControl, HidingSilencesHimAndComingOutLetsHimTalk) {
    Player* mark = MakePlayer();
    auto* words = mark->gameObject().FindChild("NewWords")->GetComponent<game::TypeWriterEffect>();
    mark->Hide();
    EXPECT_TRUE(words->stop);
    // The return value tells whether he took the line; while he is hidden it is refused outright.
    EXPECT_FALSE(words->SaySomthing("hello"));
    mark->Show();
    EXPECT_FALSE(words->stop);
    EXPECT_TRUE(words->SaySomthing("hello"));
}

TEST_F(PlayerControl, TheFreeGameOpeningRunsOnceAndHandsBackControl) {
    // Set before he is created, since the check for his sprite comes before the first frame.
    gm->isFreeGame = true;
    GameObject* run = world->CreateObject("Run");
    // Starts disabled, so finding it enabled at the end shows that the opening switched it on.
    run->AddComponent<Text>()->SetEnabled(false);
    floor->arrival["RightDoor"] = {20, 20};
    Player* mark = world->Instantiate("Prefabs\\Mark", {15, 20, 0})->GetComponent<Player>();
    EXPECT_TRUE(mark->IsSpriteVisible()) << "the free game shows him at once";
    world->StepFrames(1);
    // Raised first, so the end of the script can be seen to put back the value it found.
    gm->playerIsKillable = true;
    mark->TriggerFreeCinematic();
    EXPECT_TRUE(mark->isBeingControlled);
    EXPECT_FALSE(gm->playerIsKillable);
    Press(KeyCode::UpArrow);
    Seconds(1);
    Release(KeyCode::UpArrow);
    EXPECT_FALSE(mark->IsFacing(Dir::Up)) << "input is ignored while the script drives him";

    // The script has been waiting for this flag. Counted from here, he faces left by 1.1 s, has
    // the torch on by 2.1 s, has turned right and asked for the room change by 5.6 s, is free
    // again by 5.9 s and stands one step into the new room by 6.4 s.
    gm->isStartingFreeGameCinematic = true;
    Seconds(1.1);
    EXPECT_TRUE(mark->IsFacing(Dir::Left));
    Seconds(1);
    auto* torch = mark->gameObject().FindChild("Torch")->GetComponent<game::Torch>();
    EXPECT_TRUE(torch->IsOn());
    Seconds(3.5);
    EXPECT_TRUE(mark->IsFacing(Dir::Right));
    // Exactly one room change may be asked for, and the call is read only once it is known to
    // exist.
    ASSERT_EQ(floor->calls.size(), 1u);
    EXPECT_EQ(floor->calls[0].door, "RightDoor");
    EXPECT_EQ(floor->calls[0].at, START) << "the change goes from where he stands";
    Seconds(0.3);
    EXPECT_FALSE(mark->isBeingControlled);
    EXPECT_TRUE(gm->isCounting);
    EXPECT_TRUE(run->GetComponent<Text>()->Enabled());
    EXPECT_FALSE(gm->isStartingFreeGameCinematic);
    // This flag keeps the hallway's top door from starting its part again, and the cleared
    // isDoorStuck after it is what the left and bottom doors look at to become passable.
    EXPECT_TRUE(gm->hasDoneFreeGameCinematic);
    EXPECT_FALSE(gm->isDoorStuck);
    EXPECT_TRUE(gm->playerIsKillable) << "killable again, as before";
    Seconds(0.5);
    // The room change puts him at (20, 20), the arrival point given above, and the step takes him
    // on to (21, 20).
    EXPECT_EQ(mark->BodyPosition(), Vec2(21, 20)) << "one step into the new room";

    // With the start flag up again, nothing but the player's own memory of the first run can
    // refuse the second.
    gm->isStartingFreeGameCinematic = true;
    mark->TriggerFreeCinematic();
    EXPECT_FALSE(mark->isBeingControlled) << "once per player";
}

}  // namespace
