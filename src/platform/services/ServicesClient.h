// The game's side of an online game-services client: sign-in, one kind of progress report for
// achievements, score submissions to leaderboards, and the client's two screens. Everything the
// game relies on from such a client is here, so a device's own client, the local one and the
// tests' simulated one are interchangeable.
//
// Answers arrive through the callbacks, never from inside the request: a client keeps them until
// its Update, which the bridge calls once per frame on the main loop, so an answer may come on a
// later frame but always on the game's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::services {

// The answer to a sign-in: `success`, or a failure with the client's own status word.
struct SignInResult {
    bool success = false;
    std::string status;  // "Success" on success; the client's wording otherwise
};

// One kept run of a leaderboard.
struct ScoreEntry {
    std::int64_t score = 0;
    std::string tag;   // what the game attached to the score (the run's seed)
    std::string date;  // local date the client kept it, YYYY-MM-DD
    bool operator==(const ScoreEntry&) const = default;
};

struct UnlockedAchievement {
    std::string id;
    std::string date;  // local date of the unlock, YYYY-MM-DD
    bool operator==(const UnlockedAchievement&) const = default;
};

// How a client without screens of its own asks the game to draw them.
class ServicesScreens {
public:
    virtual ~ServicesScreens() = default;
    // `entries` best first.
    virtual void ShowLeaderboard(const std::string& leaderboard,
                                 const std::vector<ScoreEntry>& entries) = 0;
    virtual void ShowAchievements(const std::vector<UnlockedAchievement>& unlocked) = 0;
};

// What the client is set up with before it is made active. The defaults are the client's.
struct ClientConfiguration {
    static ClientConfiguration Default() { return {}; }
    bool requestServerAuthCode = false;  // the game keeps nothing on a server of its own
};

class ServicesClient {
public:
    using SignInDone = std::function<void(const SignInResult&)>;
    using Done = std::function<void(bool)>;

    virtual ~ServicesClient() = default;

    virtual void Configure(const ClientConfiguration& configuration) = 0;
    virtual void SetDebugLog(bool on) = 0;
    // Makes this the client the game's services requests go to.
    virtual void Activate() = 0;
    // The client may prompt the player once when `allowPrompt` is set.
    virtual void SignIn(bool allowPrompt, SignInDone done) = 0;
    virtual bool IsSignedIn() const = 0;
    // Progress is a percentage; 100 unlocks.
    virtual void ReportProgress(const std::string& achievement, double progress, Done done) = 0;
    // `tag` is kept with the score where the client can keep one.
    virtual void SubmitScore(const std::string& leaderboard, std::int64_t score,
                             const std::string& tag, Done done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
    virtual void ShowAchievements() = 0;
    virtual void SignOut() = 0;
    // Where a client that draws through the game finds its screens; null takes them away.
    virtual void SetScreens(ServicesScreens* screens) = 0;
    // Delivers the answers that are due. Called once per frame by the bridge.
    virtual void Update() = 0;
};

// Which client the game's bridge gets. The app installs one that keeps its data in the user's
// data folder; without a factory the bridge gets a local client that keeps nothing on disk.
using ClientFactory = std::function<std::shared_ptr<ServicesClient>()>;
void SetClientFactory(ClientFactory factory);
std::shared_ptr<ServicesClient> MakeClient();

}  // namespace platform::services
