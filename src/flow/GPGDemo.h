// The bridge to the device's game services: sign-in, the runs leaderboard, the eight
// achievements and the services' own screens. The game controller adds it to its own object on
// Android only, so it lives as long as the controller and signs in once per program start.
// Answers from the client are only logged or turned into flags, on the main loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}
namespace platform::services {
class ServicesClient;
class ServicesScreens;
}  // namespace platform::services

namespace game {

class GPGDemo : public engine::Component {
public:
    // --- identifiers issued by the services console (template) ---
    std::string leaderboard;  // the runs leaderboard
    std::string achievement_escape;
    std::string achievement_the_bedroom;
    std::string achievement_the_bathroom;
    std::string achievement_the_hole;
    std::string achievement_the_run_begins;
    std::string achievement_i_can_do_this;     // two minutes survived
    std::string achievement_somethings_wrong;  // five minutes
    std::string achievement_this_isnt_real;    // ten minutes

    // --- state ---
    bool hasAuthenticated = false;  // only ever goes from false to true
    bool isAddingScoreToLeaderBoard = false;

    GPGDemo();
    ~GPGDemo() override;

    // Adds the bridge to `owner` with the settings of its template "GPGDemo" and a client from
    // the services client factory.
    static GPGDemo* AddTo(engine::GameObject& owner);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LogIn();
    void ShowLeaderboard();
    void ShowAchivements();
    void CompleteAchivement(const std::string& achivement);
    void OnCompleteAchivement1();      // escape
    void OnCompleteAchivement2();      // the bedroom
    void OnCompleteAchivement3();      // the bathroom
    void OnCompleteAchivement4();      // the hole
    void OnCompleteFreeAchivement1();  // the run begins
    void OnCompleteFreeAchivement2();  // two minutes
    void OnCompleteFreeAchivement3();  // five minutes
    void OnCompleteFreeAchivement4();  // ten minutes
    // `tag` travels with the score where the client keeps one (the run's game seed).
    void OnAddScoreToLeaderBorad(std::int64_t score, std::string tag = {});
    void OnLogOut();

    platform::services::ServicesClient* Client() const { return client_.get(); }
    // Replaces the client (tests); the new one gets the screens.
    void UseClient(std::shared_ptr<platform::services::ServicesClient> client);

private:
    engine::Routine AddScoreToLeaderBoard(std::int64_t score, std::string tag);

    std::shared_ptr<platform::services::ServicesClient> client_;
    std::unique_ptr<platform::services::ServicesScreens> screens_;
};

}  // namespace game
