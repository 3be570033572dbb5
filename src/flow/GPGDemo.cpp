/*
 * Connects the game to the device's services client and lets screens, achievements and scores
 * through only once sign-in has succeeded. AddTo attaches the component and applies its template's
 * identifiers, Awake makes the screens and the client, and Start configures and activates that
 * client. LogIn's answer sets hasAuthenticated, the flag the requests depend on: a screen or
 * achievement asked for earlier is dropped, while one score waits for the flag in a coroutine.
 * Update passes each frame on to the client, and OnDestroy takes the screens away from it.
 */
#include "flow/GPGDemo.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "flow/ServicesScreen.h"
#include "platform/services/ServicesClient.h"

namespace game {

using engine::Log;
using platform::services::ServicesClient;

namespace {
const char* Bool(bool b) {
    return b ? "True" : "False";
}
}  // namespace

GPGDemo::GPGDemo() = default;
GPGDemo::~GPGDemo() = default;

GPGDemo* GPGDemo::AddTo(engine::GameObject& owner) {
    auto* bridge = owner.AddComponent<GPGDemo>();
    // Added from code, so the template's settings are applied by hand, as a build would.
    const engine::ObjectDef* def = owner.GetWorld().GetAssets().templates.Find("GPGDemo");
    // Without a template the bridge is still returned, with its identifiers left empty.
    if (!def) {
        Log("GPGDemo: no template \"GPGDemo\"; the services have no identifiers");
        return bridge;
    }
    // A template may hold other components too. Only the setters of its GPGDemo entry are run,
    // since setters made for another type would not fit this object.
    for (const auto& component : def->components)
        if (component.type && component.type->name == "GPGDemo")
            for (const auto& set : component.setters) set(*bridge);
    return bridge;
}

void GPGDemo::Awake() {
    // The screens must exist before UseClient, which hands the client a plain pointer to them.
    screens_ = std::make_unique<GameServicesScreens>(GetWorld());
    UseClient(platform::services::MakeClient());
}

void GPGDemo::UseClient(std::shared_ptr<ServicesClient> client) {
    // The old client is shared and may live on, so it loses the screens pointer before it is let
    // go.
    if (client_) client_->SetScreens(nullptr);
    client_ = std::move(client);
    if (client_) client_->SetScreens(screens_.get());
}

void GPGDemo::Start() {
    if (!client_) return;
    client_->Configure(platform::services::ClientConfiguration::Default());
    client_->SetDebugLog(true);
    client_->Activate();
}

void GPGDemo::Update() {
    if (client_) client_->Update();
}

void GPGDemo::OnDestroy() {
    // screens_ is freed with this object while others may still hold the client, so the client
    // must not keep the pointer.
    if (client_) client_->SetScreens(nullptr);
}

void GPGDemo::LogIn() {
    if (!client_) return;
    // The answer may outlive the bridge; it only touches a bridge that is still there.
    engine::Ref<GPGDemo> self(this);
    client_->SignIn(true, [self](const platform::services::SignInResult& result) {
        GPGDemo* bridge = self.Get();
        if (!result.success) {
            Log("GPGDemo LogIn failed: " + result.status);
            return;
        }
        Log("GPGDemo LogIn succeeded");
        if (bridge) bridge->hasAuthenticated = true;
    });
}

void GPGDemo::ShowLeaderboard() {
    if (!hasAuthenticated || !client_) return;
    Log("GameCentreSocialApi ShowLeaderboard");
    client_->ShowLeaderboard(leaderboard);
}

void GPGDemo::ShowAchivements() {
    if (!hasAuthenticated || !client_) return;
    // The same line as the leaderboard's, as the game has always written it.
    Log("GameCentreSocialApi ShowLeaderboard");
    client_->ShowAchievements();
}

void GPGDemo::CompleteAchivement(const std::string& achivement) {
    Log("CompleteAchivement Start");
    if (hasAuthenticated && client_) {
        // Written before the client answers, so the trace records a report that was sent, not one
        // that was accepted.
        engine::trace::Emit("achievement", engine::Json{{"id", achivement}});
        client_->ReportProgress(achivement, 100.0, [achivement](bool ok) {
            Log("CompleteAchivement " + achivement + ": " + Bool(ok));
        });
    } else {
        // Dropped, not kept for later: an achievement is reported when its event happens.
        Log("Not Authenticated");
    }
    Log("CompleteAchivement Done");
}

// The handlers from here on differ only in the template identifier they pass. GameManager's
// setters call the first three.
void GPGDemo::OnCompleteAchivement1() {
    CompleteAchivement(achievement_escape);
}
void GPGDemo::OnCompleteAchivement2() {
    CompleteAchivement(achievement_the_bedroom);
}
void GPGDemo::OnCompleteAchivement3() {
    CompleteAchivement(achievement_the_bathroom);
}
void GPGDemo::OnCompleteAchivement4() {
    CompleteAchivement(achievement_the_hole);
}
void GPGDemo::OnCompleteFreeAchivement1() {
    CompleteAchivement(achievement_the_run_begins);
}
void GPGDemo::OnCompleteFreeAchivement2() {
    CompleteAchivement(achievement_i_can_do_this);
}
void GPGDemo::OnCompleteFreeAchivement3() {
    CompleteAchivement(achievement_somethings_wrong);
}
void GPGDemo::OnCompleteFreeAchivement4() {
    CompleteAchivement(achievement_this_isnt_real);
}

// If 10 and then 12 are offered before sign-in, 10 is the score that is sent.
void GPGDemo::OnAddScoreToLeaderBorad(std::int64_t score, std::string tag) {
    Log("OnAddScoreToLeaderBorad Start");
    // One score waits for sign-in at a time; a later one offered meanwhile is dropped.
    if (!isAddingScoreToLeaderBoard) StartCoroutine(AddScoreToLeaderBoard(score, std::move(tag)));
    Log("OnAddScoreToLeaderBorad Done");
}

engine::Routine GPGDemo::AddScoreToLeaderBoard(std::int64_t score, std::string tag) {
    Log("AddScoreToLeaderBoard waiting: " + std::to_string(score));
    // Set before the wait, so that an offer made during it is turned away.
    isAddingScoreToLeaderBoard = true;
    // Signed in already: the score goes at once, before the run's achievements that follow it.
    if (!hasAuthenticated) co_await engine::WaitUntil([this] { return hasAuthenticated; });
    if (client_) {
        engine::trace::Emit("score", engine::Json{{"value", score}});
        engine::Ref<GPGDemo> self(this);
        client_->SubmitScore(leaderboard, score, tag, [self](bool ok) {
            Log(std::string("AddScoreToLeaderBoard answer: ") + Bool(ok));
            if (!ok) {
                Log("AddScoreToLeaderBoard failed");
                return;
            }
            // This achievement depends on the score being accepted; a failed submission returns
            // above without reporting it.
            if (GPGDemo* bridge = self.Get()) bridge->OnCompleteFreeAchivement1();
        });
    }
    // Cleared once the score is handed over, not when the answer arrives, so another score can be
    // offered while this answer is still due.
    isAddingScoreToLeaderBoard = false;
    Log("AddScoreToLeaderBoard done");
}

void GPGDemo::OnLogOut() {
    if (client_) client_->SignOut();
}

}  // namespace game
