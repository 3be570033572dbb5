/*
 * Each request is logged as a line of text and, where it has an answer, queued with a frame count
 * that Update runs down before calling back. The settings that choose an answer are read at
 * different moments: progress and score results when the request is made, a sign-in's success or
 * failure when it is delivered. AnswerSignIn bypasses the count, and both ways of answering a
 * sign-in end in Settle.
 */
#include "platform/services/SimulatedServicesClient.h"

#include <sstream>

namespace platform::services {

namespace {
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void SimulatedServicesClient::Configure(const ClientConfiguration&) {
    requests.push_back("Configure");
}
void SimulatedServicesClient::SetDebugLog(bool on) {
    requests.push_back(std::string("SetDebugLog ") + (on ? "True" : "False"));
}
void SimulatedServicesClient::Activate() {
    requests.push_back("Activate");
}

// Sets the flag before the callback runs, so IsSignedIn is already true inside it; a failed answer
// leaves an earlier sign-in standing.
void SimulatedServicesClient::Settle(const SignInResult& result, SignInDone& done) {
    if (result.success) signedIn_ = true;
    if (done) done(result);
}

void SimulatedServicesClient::SignIn(bool allowPrompt, SignInDone done) {
    requests.push_back(std::string("SignIn") + (allowPrompt ? " prompt" : ""));
    Pending p;
    p.signIn = true;
    p.signInDone = std::move(done);
    // A count of -1 never reaches zero, so a held sign-in stays queued until AnswerSignIn;
    // changing signInAnswer later does not release it.
    p.framesLeft = signInAnswer == SignInAnswer::Held ? -1 : signInDelayFrames;
    pending_.push_back(std::move(p));
}

bool SimulatedServicesClient::HasPendingSignIn() const {
    for (const auto& p : pending_)
        if (p.signIn) return true;
    return false;
}

bool SimulatedServicesClient::AnswerSignIn(const SignInResult& result) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (!it->signIn) continue;
        // The callback is moved out and its entry erased before it runs, since it may make a new
        // request that grows pending_ and invalidates the iterator.
        SignInDone done = std::move(it->signInDone);
        pending_.erase(it);
        Settle(result, done);
        return true;
    }
    return false;
}

void SimulatedServicesClient::ReportProgress(const std::string& achievement, double progress,
                                             Done done) {
    requests.push_back("ReportProgress " + achievement + " " + Number(progress));
    // Copied now, so changing progressAnswer while the report waits does not alter its answer.
    bool ok = progressAnswer;
    pending_.push_back({answerDelayFrames,
                        [done = std::move(done), ok] {
                            if (done) done(ok);
                        },
                        false,
                        {}});
}

void SimulatedServicesClient::SubmitScore(const std::string& leaderboard, std::int64_t score,
                                          const std::string& tag, Done done) {
    requests.push_back("SubmitScore " + leaderboard + " " + std::to_string(score) + " " + tag);
    bool ok = scoreAnswer;
    pending_.push_back({answerDelayFrames,
                        [done = std::move(done), ok] {
                            if (done) done(ok);
                        },
                        false,
                        {}});
}

void SimulatedServicesClient::ShowLeaderboard(const std::string& leaderboard) {
    requests.push_back("ShowLeaderboard " + leaderboard);
    if (screens_) screens_->ShowLeaderboard(leaderboard, {});
}

void SimulatedServicesClient::ShowAchievements() {
    requests.push_back("ShowAchievements");
    if (screens_) screens_->ShowAchievements({});
}

void SimulatedServicesClient::SignOut() {
    requests.push_back("SignOut");
    signedIn_ = false;
}

std::vector<std::string> SimulatedServicesClient::Reports() const {
    std::vector<std::string> out;
    for (const auto& r : requests)
        if (r.rfind("ReportProgress", 0) == 0 || r.rfind("SubmitScore", 0) == 0) out.push_back(r);
    return out;
}

void SimulatedServicesClient::Update() {
    // Answers due now are taken out first: one given during delivery waits for the next Update.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->framesLeft == 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            // With a delay of 2, two Updates count down to 0 and the third delivers; a negative
            // count is left alone.
            if (it->framesLeft > 0) --it->framesLeft;
            ++it;
        }
    }
    for (auto& p : due) {
        if (p.signIn) {
            // Anything but Failure succeeds here, including a sign-in queued with a count before
            // signInAnswer became Held.
            SignInResult result = signInAnswer == SignInAnswer::Failure
                                      ? SignInResult{false, failureStatus}
                                      : SignInResult{true, "Success"};
            Settle(result, p.signInDone);
        } else if (p.deliver) {
            p.deliver();
        }
    }
}

}  // namespace platform::services
