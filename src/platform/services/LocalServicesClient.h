// A game-services client that needs no network and no account: it signs in on the first request
// and keeps the leaderboards (best runs, with their date and seed) and the unlocked achievements
// (with their date) in one file in the user's data folder, written whole at every change. Its
// screens are drawn by the game (ServicesScreens). A damaged file is logged and kept aside, and
// the client starts empty; nothing the player earned is ever written over a file it could not
// read.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/ServicesClient.h"

namespace platform::services {

class LocalServicesClient : public ServicesClient {
public:
    static constexpr const char* FILE_NAME = "services.json";
    // Runs kept per leaderboard.
    static constexpr std::size_t KEPT_SCORES = 10;

    using Today = std::function<std::string()>;  // the local date, YYYY-MM-DD

    // `folder` is the user's data folder; empty keeps everything in memory (headless tools).
    explicit LocalServicesClient(std::string folder, Today today = LocalDate);

    void Configure(const ClientConfiguration& configuration) override;
    void SetDebugLog(bool on) override { debugLog_ = on; }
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

    // What is kept, for the screens and the tests. Reads the file first if not yet read.
    std::vector<ScoreEntry> Scores(const std::string& leaderboard);
    std::vector<UnlockedAchievement> Unlocked();
    std::string Path() const;

    static std::string LocalDate();

private:
    struct Records {
        std::map<std::string, std::vector<ScoreEntry>> leaderboards;
        std::map<std::string, std::string> achievements;  // id -> date
    };

    void EnsureLoaded();
    bool Save(const Records& records);
    void Answer(std::function<void()> answer) { answers_.push_back(std::move(answer)); }
    void Note(const std::string& line) const;

    std::string folder_;
    Today today_;
    ClientConfiguration configuration_;
    ServicesScreens* screens_ = nullptr;
    Records records_;
    std::deque<std::function<void()>> answers_;
    bool loaded_ = false;
    bool signedIn_ = false;
    bool debugLog_ = false;
};

}  // namespace platform::services
