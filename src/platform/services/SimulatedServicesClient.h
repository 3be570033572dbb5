// A services client for tests and scripted runs: it answers as it is told (sign-in success,
// failure or after a number of frames; score and progress reports true or false) and writes down
// every request in order, so a test can read exactly what the game asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/ServicesClient.h"

namespace platform::services {

class SimulatedServicesClient : public ServicesClient {
public:
    enum class SignInAnswer { Success, Failure, Held };

    // --- how it answers ---
    SignInAnswer signInAnswer = SignInAnswer::Success;
    std::string failureStatus = "Canceled";
    int signInDelayFrames = 0;  // Updates to wait before the sign-in answer
    bool progressAnswer = true;
    bool scoreAnswer = true;
    int answerDelayFrames = 0;  // Updates to wait before a progress or score answer

    // Every request, in order, one line each: "SignIn prompt", "ReportProgress <id> 100",
    // "SubmitScore <board> <score> <tag>", "ShowLeaderboard <board>", "ShowAchievements",
    // "SignOut", "Configure", "SetDebugLog True", "Activate".
    std::vector<std::string> requests;

    // Answers a held sign-in (or one still waiting for its frames) now, as `result`.
    // False when no sign-in is waiting.
    bool AnswerSignIn(const SignInResult& result);
    bool HasPendingSignIn() const;
    // Only the requests that report to the services (progress and scores).
    std::vector<std::string> Reports() const;

    void Configure(const ClientConfiguration& configuration) override;
    void SetDebugLog(bool on) override;
    void Activate() override;
    void SignIn(bool allowPrompt, SignInDone done) override;
    bool IsSignedIn() const override { return signedIn_; }
    void ReportProgress(const std::string& achievement, double progress, Done done) override;
    void SubmitScore(const std::string& leaderboard, std::int64_t score, const std::string& tag,
                     Done done) override;
    void ShowLeaderboard(const std::string& leaderboard) override;
    void ShowAchievements() override;
    void SignOut() override;
    void SetScreens(ServicesScreens* screens) override { screens_ = screens; }
    void Update() override;

private:
    struct Pending {
        int framesLeft;
        std::function<void()> deliver;
        bool signIn = false;
        SignInDone signInDone;
    };
    void Settle(const SignInResult& result, SignInDone& done);

    std::vector<Pending> pending_;
    ServicesScreens* screens_ = nullptr;
    bool signedIn_ = false;
};

}  // namespace platform::services
