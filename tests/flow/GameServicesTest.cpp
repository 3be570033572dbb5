/*
 * Checks how the game controller talks to an online games service: signing in, submitting scores,
 * reporting achievements and opening their screens. A client factory is installed before the floor
 * scene loads, and the bridge on the controller gets its client from it. Run and story events go
 * from the controller through the bridge to that client, and the tests read the result from the
 * trace, the log and the client's list of requests. Answers arrive in later frames, so the world
 * has to be stepped between a request and its effect. A second fixture swaps in a local client
 * whose screens the game draws itself, and the closing tests cover template data and time text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "flow/GPGDemo.h"
#include "flow/GameManager.h"
#include "flow/OnClickLeaderboard.h"
#include "flow/ServicesScreen.h"
#include "platform/services/LocalServicesClient.h"
#include "platform/services/SimulatedServicesClient.h"
#include "support/GameAssets.h"
#include "support/ScratchAssets.h"

using namespace engine;
using game::GameManager;
using game::GPGDemo;
using platform::services::SimulatedServicesClient;

namespace {

// Scene names of the buttons that open a services screen. The first two belong to the leaderboard
// and appear only in a free game; the other two open the achievements in both modes.
const char* const BUTTONS[] = {"Button", "RunLeaderboardButton", "AchivementsButton",
                               "RunAchivementsButton"};

// Fixture with a simulated client whose answers and delays a test can set. Each factory call hands
// out the same client and is counted, so a test can tell whether a bridge asked for one again.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::instance = nullptr;
        client = std::make_shared<SimulatedServicesClient>();
        clientsMade = 0;
        // The factory is global and has to be in place before a scene load creates the bridge.
        platform::services::SetClientFactory([this] {
            ++clientsMade;
            return client;
        });
        world = std::make_unique<World>(testing_support::GameAssets());
        // Set before any scene is loaded, because the controller adds the bridge on Android and
        // not on the desktop platforms or the iPhone.
        world->app.platform = RuntimePlatform::Android;
    }
    void TearDown() override {
        world.reset();
        GameManager::instance = nullptr;
        // The installed lambda captures this fixture, so it has to be removed before the fixture
        // is destroyed.
        platform::services::SetClientFactory(nullptr);
    }
    GameManager* LoadFloor(bool freeGame = false) {
        if (freeGame) {
            std::string error;
            EXPECT_TRUE(world->AddFieldOverride("GameManager.isFreeGame=true", &error)) << error;
        }
        world->LoadSceneNow("floor");
        return GameManager::instance;
    }
    // Null when there is no controller, when it has no bridge, and after its bridge has been
    // destroyed.
    GPGDemo* Bridge() const {
        return GameManager::instance ? GameManager::instance->gpgdemo.Get() : nullptr;
    }
    // The trace's services events, as "score 700" and "achievement escape".
    std::vector<std::string> events;
    // The score is dumped as a JSON number, giving "score 700"; the identifier is read as a
    // string, since a dump would keep its quotes.
    trace::ScopedSink sink{[this](std::string_view event, const Json& fields) {
        if (event == "score") events.push_back("score " + fields["value"].dump());
        if (event == "achievement")
            events.push_back("achievement " + fields["id"].get<std::string>());
    }};
    // Shared with the bridge, so the test steers and inspects the very client the game is using.
    std::shared_ptr<SimulatedServicesClient> client;
    int clientsMade = 0;
    std::unique_ptr<World> world;
};

TEST_F(Services, OnAndroidTheBridgeSignsInBeforeItsStartAndThenShowsTheButtons) {
    for (bool freeGame : {false, true}) {
        SCOPED_TRACE(freeGame ? "free game" : "story");
        TearDown();
        SetUp();
        // The answer comes three frames late: after one frame the buttons must still be missing,
        // and after five in all they must be there.
        client->signInDelayFrames = 3;
        LogCapture log;
        GameManager* gm = LoadFloor(freeGame);
        ASSERT_NE(Bridge(), nullptr);
        EXPECT_EQ(gm->gameObject().GetComponent<GPGDemo>(), Bridge()) << "on the controller";
        EXPECT_EQ(Bridge()->leaderboard, "runs") << "identifiers come from the template";
        EXPECT_EQ(Bridge()->achievement_this_isnt_real, "this_isnt_real");
        // The sign-in request is already out when the load returns, before any frame has run. The
        // configuration calls follow in the first frame.
        EXPECT_EQ(client->requests, std::vector<std::string>{"SignIn prompt"});
        world->StepFrames(1);
        EXPECT_EQ(client->requests, (std::vector<std::string>{"SignIn prompt", "Configure",
                                                              "SetDebugLog True", "Activate"}));
        for (const char* b : BUTTONS) EXPECT_EQ(world->Find(b), nullptr) << b;
        world->StepFrames(4);
        EXPECT_TRUE(Bridge()->hasAuthenticated);
        EXPECT_TRUE(log.Contains("GPGDemo LogIn succeeded"));
        EXPECT_EQ(world->Find("Button") != nullptr, freeGame);
        EXPECT_EQ(world->Find("RunLeaderboardButton") != nullptr, freeGame);
        EXPECT_NE(world->Find("AchivementsButton"), nullptr);
        EXPECT_NE(world->Find("RunAchivementsButton"), nullptr);

        // A reload keeps the bridge and its sign-in: no second bridge, no second request.
        world->ReloadScene();
        world->StepFrames(2);
        // The controller survives the reload and must not be given another bridge. One factory
        // call in total shows that the first client is still in use.
        EXPECT_EQ(gm->gameObject().GetComponents<GPGDemo>().size(), 1u);
        EXPECT_EQ(clientsMade, 1);
        EXPECT_NE(world->Find("AchivementsButton"), nullptr) << "shown again on the new level";
    }
}

TEST_F(Services, OtherPlatformsHaveNoBridgeAndReportNothing) {
    for (RuntimePlatform p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer,
                              RuntimePlatform::OSXPlayer, RuntimePlatform::IPhonePlayer}) {
        TearDown();
        SetUp();
        world->app.platform = p;
        GameManager* gm = LoadFloor(true);
        gm->timeAlive = 700;
        // Every milestone and story event is raised, so the empty lists below cannot be due to
        // there having been nothing to report.
        gm->isfreeAchivementTime2 = gm->isfreeAchivementTime3 = gm->isfreeAchivementTime4 = true;
        gm->setIsDoorStuck(false);
        gm->SetIsBedroomGhostDead(true);
        gm->SetIsBathroomGhostDead(true);
        gm->ReportRunToServices();
        gm->ReportGameWonToServices();
        gm->ShowLeaderboard();
        gm->ShowAchivements();
        world->StepFrames(5);
        EXPECT_EQ(gm->gpgdemo.Get(), nullptr);
        EXPECT_EQ(gm->gameObject().GetComponent<GPGDemo>(), nullptr);
        // The factory was never called, so no client is even created on these platforms.
        EXPECT_EQ(clientsMade, 0);
        EXPECT_TRUE(client->requests.empty());
        EXPECT_TRUE(events.empty());
        for (const char* b : BUTTONS) EXPECT_EQ(world->Find(b), nullptr) << b;
    }
}

TEST_F(Services, TheFreeRunsGameOverIsWhatReportsTheRun) {
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    ASSERT_TRUE(Bridge()->hasAuthenticated);
    // Drops whatever was traced while loading and signing in, so the list below holds only what
    // the game over raised.
    events.clear();
    gm->timeAlive = 700.9f;
    gm->isfreeAchivementTime2 = gm->isfreeAchivementTime3 = gm->isfreeAchivementTime4 = true;
    gm->GameOver(nullptr);
    gm->GameOver(nullptr);  // a second death in the same frame reports nothing more
    EXPECT_EQ(events, (std::vector<std::string>{"score 700", "achievement this_isnt_real",
                                                "achievement somethings_wrong",
                                                "achievement i_can_do_this"}));
}

TEST_F(Services, AFreeRunSubmitsItsWholeSecondsThenItsMilestonesThenRunBegins) {
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    ASSERT_TRUE(Bridge()->hasAuthenticated);
    // With answers held back two frames, the test can tell what is sent at once from what waits
    // for the score to be confirmed.
    client->answerDelayFrames = 2;
    events.clear();
    LogCapture log;
    gm->timeAlive = 700.9f;
    gm->isfreeAchivementTime2 = gm->isfreeAchivementTime3 = gm->isfreeAchivementTime4 = true;
    gm->ReportRunToServices();
    // The score comes first, cut from 700.9 to 700, then the milestones from the longest to the
    // shortest, all within the one call.
    EXPECT_EQ(events, (std::vector<std::string>{"score 700", "achievement this_isnt_real",
                                                "achievement somethings_wrong",
                                                "achievement i_can_do_this"}));
    const std::vector<std::string> firstLines(log.Lines().begin(), log.Lines().begin() + 7);
    // The score's own lines are complete before the first achievement starts.
    // "AddScoreToLeaderBoard done" marks the end of the submission, not the client's answer, which
    // is logged some frames later.
    EXPECT_EQ(firstLines, (std::vector<std::string>{
                              "OnAddScoreToLeaderBorad Start", "AddScoreToLeaderBoard waiting: 700",
                              "AddScoreToLeaderBoard done", "OnAddScoreToLeaderBorad Done",
                              "CompleteAchivement Start", "CompleteAchivement Done",
                              "CompleteAchivement Start"}));
    world->StepFrames(4);
    EXPECT_TRUE(log.Contains("AddScoreToLeaderBoard answer: True"));
    EXPECT_EQ(events.back(), "achievement the_run_begins") << "only once the client confirmed";
    // The game seed travels with the score, and each achievement is reported as 100 percent
    // complete.
    EXPECT_EQ(client->Reports(),
              (std::vector<std::string>{
                  "SubmitScore runs 700 " + gm->GameSeed, "ReportProgress this_isnt_real 100",
                  "ReportProgress somethings_wrong 100", "ReportProgress i_can_do_this 100",
                  "ReportProgress the_run_begins 100"}));

    // Shorter runs: only the milestones passed, and the seconds truncated.
    struct Case {
        float time;
        // Whether the two and five minute milestones were passed. The flags are set by hand, as
        // the clock is not run here.
        bool two, five;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{125.9f, true, false, {"score 125", "achievement i_can_do_this"}},
          Case{310.0f,
               true,
               true,
               {"score 310", "achievement somethings_wrong", "achievement i_can_do_this"}},
          Case{59.99f, false, false, {"score 59"}}}) {
        // Lets the previous score be answered first. A score still pending would make the bridge
        // drop the next one, and a late "the_run_begins" would land in the wrong list.
        world->StepFrames(4);
        events.clear();
        gm->timeAlive = c.time;
        gm->isfreeAchivementTime4 = false;
        gm->isfreeAchivementTime3 = c.five;
        gm->isfreeAchivementTime2 = c.two;
        gm->ReportRunToServices();
        EXPECT_EQ(events, c.expected) << c.time;
    }
}

TEST_F(Services, AFailedScoreIsOnlyLoggedAndEarnsNoRunBegins) {
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    // The client takes the score but answers false, which withholds the achievement that follows a
    // confirmed score.
    client->scoreAnswer = false;
    LogCapture log;
    gm->timeAlive = 30;
    gm->ReportRunToServices();
    world->StepFrames(3);
    EXPECT_TRUE(log.Contains("AddScoreToLeaderBoard answer: False"));
    EXPECT_TRUE(log.Contains("AddScoreToLeaderBoard failed"));
    // The submission is the only report: no retry, and no progress for "the_run_begins".
    EXPECT_EQ(client->Reports(), std::vector<std::string>{"SubmitScore runs 30 " + gm->GameSeed});
}

TEST_F(Services, StoryEventsReportTheirAchievements) {
    GameManager* gm = LoadFloor();
    world->StepFrames(2);
    struct Case {
        std::function<void()> event;
        std::vector<std::string> expected;
    };
    // Each setter is called with both values, since only one direction earns anything: the door
    // coming unstuck, and a ghost dying. Setting the other value must stay silent.
    for (const Case& c :
         {Case{[&] { gm->setIsDoorStuck(false); }, {"achievement escape"}},
          Case{[&] { gm->setIsDoorStuck(true); }, {}},
          Case{[&] { gm->SetIsBedroomGhostDead(true); }, {"achievement the_bedroom"}},
          Case{[&] { gm->SetIsBedroomGhostDead(false); }, {}},
          Case{[&] { gm->SetIsBathroomGhostDead(true); }, {"achievement the_bathroom"}},
          Case{[&] { gm->SetIsBathroomGhostDead(false); }, {}},
          Case{[&] { gm->ReportGameWonToServices(); }, {"achievement the_hole"}},
          // Each time its event happens; the client decides about repeats.
          Case{[&] { gm->setIsDoorStuck(false); }, {"achievement escape"}}}) {
        events.clear();
        c.event();
        EXPECT_EQ(events, c.expected);
    }
    LogCapture log;
    world->StepFrames(1);
    // The client's answer arrives a frame after the report, so it is logged only once the world
    // has been stepped.
    EXPECT_TRUE(log.Contains("CompleteAchivement escape: True"));
}

TEST_F(Services, AnAchievementWhileSignedOutIsDroppedForGood) {
    // Held leaves the sign-in open until the test calls AnswerSignIn, which gives a window where
    // the bridge exists but is not authenticated.
    client->signInAnswer = SimulatedServicesClient::SignInAnswer::Held;
    GameManager* gm = LoadFloor();
    world->StepFrames(2);
    LogCapture log;
    gm->setIsDoorStuck(false);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"CompleteAchivement Start", "Not Authenticated",
                                        "CompleteAchivement Done"}));
    ASSERT_TRUE(client->AnswerSignIn({true, "Success"}));
    // Ten frames are ample for a queued report to go out, so an empty list means the achievement
    // was dropped. A score behaves differently and waits for the sign-in.
    world->StepFrames(10);
    EXPECT_TRUE(Bridge()->hasAuthenticated);
    EXPECT_TRUE(client->Reports().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Services, TwoGameOversBeforeSignInSubmitOnlyTheFirstScore) {
    client->signInAnswer = SimulatedServicesClient::SignInAnswer::Held;
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    LogCapture log;
    // 130.5 is submitted as 130, which also tells this score from the 200 that follows.
    gm->timeAlive = 130.5f;
    gm->ReportRunToServices();
    world->StepFrames(3);
    gm->timeAlive = 200;
    gm->ReportRunToServices();
    // The flag marks a score waiting to go out. While it is set another score is not taken, so the
    // first one stays and the second is lost.
    EXPECT_TRUE(Bridge()->isAddingScoreToLeaderBoard);
    EXPECT_TRUE(log.Contains("AddScoreToLeaderBoard waiting: 130"));
    EXPECT_FALSE(log.Contains("AddScoreToLeaderBoard waiting: 200")) << "the second is dropped";
    world->StepFrames(3);
    EXPECT_TRUE(client->Reports().empty()) << "nothing before sign-in";

    // A failed sign-in leaves the score waiting; a later one lets it go.
    ASSERT_TRUE(client->AnswerSignIn({false, "Canceled"}));
    world->StepFrames(2);
    EXPECT_TRUE(log.Contains("GPGDemo LogIn failed: Canceled"));
    EXPECT_FALSE(Bridge()->hasAuthenticated);
    for (const char* b : BUTTONS) EXPECT_EQ(world->Find(b), nullptr) << b;
    // A new attempt is needed after a failure. The score has been waiting all along and goes out
    // once this one succeeds.
    Bridge()->LogIn();
    client->AnswerSignIn({true, "Success"});
    world->StepFrames(4);
    EXPECT_FALSE(Bridge()->isAddingScoreToLeaderBoard);
    EXPECT_EQ(client->Reports(), (std::vector<std::string>{"SubmitScore runs 130 " + gm->GameSeed,
                                                           "ReportProgress the_run_begins 100"}));
    EXPECT_EQ(events, (std::vector<std::string>{"score 130", "achievement the_run_begins"}));
}

TEST_F(Services, TheButtonsOpenTheScreensOnceSignedIn) {
    client->signInAnswer = SimulatedServicesClient::SignInAnswer::Held;
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    LogCapture log;
    // Both taps come before the sign-in is answered and must not reach the client.
    gm->ShowLeaderboard();
    gm->ShowAchivements();
    EXPECT_FALSE(log.Contains("GameCentreSocialApi ShowLeaderboard")) << "nothing before sign-in";
    client->AnswerSignIn({true, "Success"});
    world->StepFrames(2);

    // A real tap on each button, wherever the canvas puts it.
    for (const char* name : BUTTONS) {
        GameObject* button = world->Find(name);
        ASSERT_NE(button, nullptr) << name;
        auto* ui = UiSystem::Of(*world);
        // A negative x means not found yet. The scan starts at 0, so any hit ends both loops.
        Vec2 at{-1, -1};
        // Probes the 1280 by 720 screen every 8 pixels for a point where this button would receive
        // the pointer. A button hidden behind something else is never the target, so it fails the
        // check below.
        for (float x = 0; x < 1280 && at.x < 0; x += 8)
            for (float y = 0; y < 720 && at.x < 0; y += 8)
                if (ui->PointerTargetAt({x, y}) == button) at = {x, y};
        ASSERT_GE(at.x, 0) << name << " can be tapped";
        log.Clear();
        client->requests.clear();
        // Press and release are both given before a single frame, which has to be enough to count
        // as a click.
        Input::Of(*world).PressMouse(0, at);
        Input::Of(*world).ReleaseMouse(0, at);
        world->StepFrames(1);
        // "Button" has to be named apart, because it opens the leaderboard without having the word
        // in its name.
        const bool board = std::string(name).find("Leaderboard") != std::string::npos ||
                           std::string(name) == "Button";
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                                   board ? "Click ShowLeaderboard" : "Click ShowAchivements",
                                   board ? "GameManager ShowLeaderboard on Android"
                                         : "GameManager ShowAchivements on Android",
                                   "GameCentreSocialApi ShowLeaderboard"}))
            << name;
        EXPECT_EQ(client->requests,
                  std::vector<std::string>{board ? "ShowLeaderboard runs" : "ShowAchievements"})
            << name;
        // Close the screen the simulated client asked the game to draw.
        if (auto* screen = world->FindObjectOfType<game::ServicesScreen>()) screen->Close();
        // Gives the closed screen a frame to go, so it cannot cover the next button during its
        // scan.
        world->StepFrames(1);
    }
}

TEST_F(Services, WithoutABridgeAServicesTapAddsOneAndSignsIn) {
    GameManager* gm = LoadFloor();
    world->StepFrames(2);
    world->Destroy(Bridge());
    // The bridge is expected to be gone after one more frame, which is why the next check comes
    // after a step.
    world->StepFrames(1);
    ASSERT_EQ(Bridge(), nullptr);
    client->requests.clear();
    // A tap without a bridge adds one on the spot and asks for a sign-in. That prompt is the only
    // request, so the screen itself is not asked for yet.
    gm->ShowAchivements();
    ASSERT_NE(Bridge(), nullptr);
    EXPECT_EQ(client->requests, std::vector<std::string>{"SignIn prompt"})
        << "the screen waits for the sign-in";
}

// The local client behind the bridge, as a desktop plays it: the screens are the game's own.
class LocalScreens : public Services {
protected:
    // The base sets up the world and its own factory first, then this one replaces it. That is
    // early enough, because no scene has been loaded and so no bridge has asked for a client. The
    // base TearDown removes this factory too.
    void SetUp() override {
        Services::SetUp();
        // The client takes its date from this function, so the dates on the screens are fixed and
        // can be compared.
        local = std::make_shared<platform::services::LocalServicesClient>(
            "", [] { return std::string("2026-12-24"); });
        platform::services::SetClientFactory([this] { return local; });
    }
    // Text of the open screen, or an empty string when none is open, so a missing screen shows up
    // as a failed comparison and not as a crash.
    std::string Body() const {
        auto* screen = world->FindObjectOfType<game::ServicesScreen>();
        if (!screen) return "";
        return screen->gameObject().FindChild("Body")->GetComponent<Text>()->text;
    }
    std::string Title() const {
        auto* screen = world->FindObjectOfType<game::ServicesScreen>();
        return screen ? screen->gameObject().FindChild("Title")->GetComponent<Text>()->text : "";
    }
    std::shared_ptr<platform::services::LocalServicesClient> local;
};

TEST_F(LocalScreens, LeaderboardListsTheRunsAndHoldsTheGameUntilEscape) {
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    // The angle brackets test the escaping: the screen's text uses colour tags, so brackets in a
    // seed must not be read as markup.
    gm->GameSeed = "dusk<b>";
    gm->timeAlive = 700.2f;
    gm->ReportRunToServices();
    gm->timeAlive = 61;
    // The first score has to be answered before the second is reported, or the second would be
    // dropped.
    world->StepFrames(2);
    gm->ReportRunToServices();
    world->StepFrames(2);
    gm->doingSetup = false;  // playing: Escape would otherwise quit
    gm->ShowLeaderboard();
    EXPECT_EQ(Title(), "LONGEST RUNS");
    const std::string body = Body();
    // 700.2 s is cut to 700, which is 11 min 40 s. The brackets of the seed come out as the single
    // angle quotes, written here as UTF-8 bytes. The literal is split before the b because a hex
    // escape would otherwise take that letter in as another digit.
    EXPECT_NE(body.find(" 1.     11:40   2026-12-24   seed dusk\xE2\x80\xB9"
                        "b\xE2\x80\xBA"),
              std::string::npos)
        << body;
    // Second place goes to the run of 61 s, shown as 1:01.
    EXPECT_NE(body.find(" 2.      1:01"), std::string::npos) << body;
    EXPECT_EQ(world->time.timeScale, 0) << "the game holds while the screen is up";
    gm->ShowAchivements();
    EXPECT_EQ(Title(), "ACHIEVEMENTS") << "one screen at a time, refilled";

    // The same key would quit the game during play, so the open screen has to use up the press.
    // The screen needs one more frame to be gone, and then time runs again.
    Input::Of(*world).PressKey(KeyCode::Escape);
    Input::Of(*world).ReleaseKey(KeyCode::Escape);
    world->StepFrames(1);
    EXPECT_FALSE(world->app.quitRequested) << "Escape closed the screen, not the game";
    world->StepFrames(1);
    EXPECT_EQ(world->FindObjectOfType<game::ServicesScreen>(), nullptr);
    EXPECT_EQ(world->time.timeScale, 1);
}

TEST_F(LocalScreens, AchievementsGreyTheLockedOnesAndATapCloses) {
    GameManager* gm = LoadFloor();
    world->StepFrames(2);
    // Two of the eight achievements are earned here, so the list shows both kinds.
    gm->setIsDoorStuck(false);
    gm->SetIsBathroomGhostDead(true);
    world->StepFrames(2);
    gm->ShowAchivements();
    const std::string body = Body();
    // Cuts the text from the title to the end of its line. On a last line without a line break the
    // search gives npos, and substr then simply takes what is left.
    auto line = [&](const std::string& title) {
        auto at = body.find(title);
        EXPECT_NE(at, std::string::npos) << title << " in\n" << body;
        return at == std::string::npos ? std::string() : body.substr(at, body.find('\n', at) - at);
    };
    EXPECT_NE(line("Escape").find("2026-12-24"), std::string::npos);
    EXPECT_NE(line("The Bathroom").find("2026-12-24"), std::string::npos);
    for (const char* locked : {"The Bedroom", "The Hole", "The Run Begins", "I Can Do This",
                               "Something's Wrong", "This Isn't Real"}) {
        EXPECT_NE(line(locked).find("locked"), std::string::npos) << locked;
        const auto at = body.find(locked);
        // Inside a span of the locked colour that has not closed yet.
        const auto open = body.rfind("<color=", at);
        ASSERT_NE(open, std::string::npos) << locked;
        // 17 is the length of the tag "<color=#5c5c63ff>", so exactly the tag is compared.
        EXPECT_EQ(body.compare(open, 17, "<color=#5c5c63ff>"), 0) << locked;
        // The last closing tag before the title has to lie before the opening one; otherwise the
        // span would already have ended and the title would not be grey.
        const auto close = body.rfind("</color>", at);
        EXPECT_TRUE(close == std::string::npos || close < open) << locked;
    }
    const auto escape = body.find("Escape");
    // No colour tag at all may come before this title, which holds because it is first in the list
    // and unlocked.
    EXPECT_EQ(body.rfind("<color=", escape), std::string::npos) << "unlocked ones are not greyed";

    auto* ui = UiSystem::Of(*world);
    // The middle of the screen. The target is checked before the next frame, while the services
    // screen is still up to receive the tap.
    Input::Of(*world).PressMouse(0, {640, 360});
    Input::Of(*world).ReleaseMouse(0, {640, 360});
    EXPECT_NE(ui->PointerTargetAt({640, 360}), nullptr);
    world->StepFrames(2);
    EXPECT_EQ(world->FindObjectOfType<game::ServicesScreen>(), nullptr) << "a tap closed it";
    EXPECT_EQ(world->time.timeScale, 1);
}

// The bridge's identifiers and the screen's list come from separate settings. An identifier found
// only in the bridge would be reported but never shown, so the two are compared entry by entry.
TEST(ServicesData, EveryBridgeIdentifierIsOneTheScreenLists) {
    World world(testing_support::GameAssets());
    GameObject* holder = world.CreateObject("holder");
    GPGDemo* bridge = GPGDemo::AddTo(*holder);
    const std::vector<std::string> ids = {
        bridge->achievement_escape,           bridge->achievement_the_bedroom,
        bridge->achievement_the_bathroom,     bridge->achievement_the_hole,
        bridge->achievement_the_run_begins,   bridge->achievement_i_can_do_this,
        bridge->achievement_somethings_wrong, bridge->achievement_this_isnt_real};
    EXPECT_FALSE(bridge->leaderboard.empty());
    GameObject* screenObject = world.Instantiate("ServicesScreen");
    ASSERT_NE(screenObject, nullptr);
    auto* screen = screenObject->GetComponent<game::ServicesScreen>();
    ASSERT_NE(screen, nullptr);
    // The sizes are asserted first because the loop indexes both lists with one counter.
    ASSERT_EQ(screen->achievements.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(screen->achievements[i].id, ids[i]) << "listed in the bridge's order";
}

TEST(ServicesData, BadSettingsFailAtLoadNamingTheFileKeyAndValue) {
    testing_support::GameAssets();  // every game component type registered
    struct Case {
        const char* components;
        const char* expected;
    };
    // One fault per case: an unknown function name, an entry without a title, a key that does not
    // exist, and a title of the wrong type. Each message has to point at the place, as in
    // "achievements[0].icon".
    for (const Case& c :
         {Case{R"({"OnClickLeaderboard": {"onClick": "ShowLeaderbord"}})",
               "OnClickLeaderboard.onClick: \"ShowLeaderbord\": expected \"ShowLeaderboard\""},
          Case{R"({"ServicesScreen": {"achievements": [{"id": "escape"}]}})",
               "needs an id and a title"},
          Case{R"({"ServicesScreen": {"achievements": [{"id": "a", "title": "A", "icon": 3}]}})",
               "achievements[0].icon: 3: unknown key"},
          Case{R"({"ServicesScreen": {"achievements": [{"id": "a", "title": 7}]}})",
               "achievements[0].title: 7: expected a string"}}) {
        // A new folder for each case, so that the template of one cannot cause the message of the
        // next.
        testing_support::ScratchAssets folder;
        folder.Write("templates/bad.json",
                     std::string(R"({"Bad": {"components": )") + c.components + "}}");
        const std::string message = folder.Load();
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST(ServicesScreenText, RunTimes) {
    struct Case {
        std::int64_t seconds;
        const char* shown;
    };
    // Minutes are not padded, and an hour part appears from 3600 s on: 125 is 2:05, 700 is 11:40
    // and 3600 is 1:00:00. This differs from the game over text, which pads the minutes and leaves
    // out hours. Negative times show as 0:00.
    for (const Case& c : {Case{0, "0:00"}, Case{59, "0:59"}, Case{125, "2:05"}, Case{700, "11:40"},
                          Case{3600, "1:00:00"}, Case{-3, "0:00"}})
        EXPECT_EQ(game::ServicesScreen::RunTime(c.seconds), c.shown) << c.seconds;
}

}  // namespace
