// The local services client's two screens, drawn by the game in its own look: the runs
// leaderboard (best first, with the date and the seed of each run) and the eight achievements
// (locked ones greyed). A screen is made from the template "ServicesScreen", holds the game
// still while it is up (time scale 0) and closes on a tap or Escape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "platform/services/ServicesClient.h"

namespace engine {
class World;
}

namespace game {

// One achievement as the screen lists it.
struct AchievementListing {
    std::string id;  // as the services know it
    std::string title;
    std::string description;
    bool operator==(const AchievementListing&) const = default;
};

class ServicesScreen : public engine::Component {
public:
    // --- template ---
    std::string leaderboardTitle = "Longest runs";
    std::string achievementsTitle = "Achievements";
    std::string noRunsText = "No runs yet.";
    engine::Color lockedColor{0.36f, 0.36f, 0.39f, 1};  // a locked achievement's lines
    std::vector<AchievementListing> achievements;       // in the order shown

    void ShowLeaderboard(const std::vector<platform::services::ScoreEntry>& entries);
    void ShowAchievements(const std::vector<platform::services::UnlockedAchievement>& unlocked);
    void Close();

    // The body texts the screens show (rich text), for the screens and their tests.
    std::string LeaderboardText(const std::vector<platform::services::ScoreEntry>& entries) const;
    std::string AchievementsText(
        const std::vector<platform::services::UnlockedAchievement>& unlocked) const;
    // "m:ss" of a run in whole seconds ("h:mm:ss" past an hour).
    static std::string RunTime(std::int64_t seconds);

    // A screen is up, or one closed this frame: the key or tap that closed it belongs to it.
    static bool HoldsInput(engine::World& world);

    void OnEnable() override;
    void Update() override;
    void OnPointerClick() override;
    void OnDestroy() override;

private:
    void Fill(const std::string& title, const std::string& body);
    void Resume();

    float savedTimeScale_ = 1;
    bool holding_ = false;
};

// Makes and fills the screens for a client that draws through the game. One screen at a time:
// asking again while one is up refills it.
class GameServicesScreens : public platform::services::ServicesScreens {
public:
    explicit GameServicesScreens(engine::World& world) : world_(world) {}
    void ShowLeaderboard(const std::string& leaderboard,
                         const std::vector<platform::services::ScoreEntry>& entries) override;
    void ShowAchievements(
        const std::vector<platform::services::UnlockedAchievement>& unlocked) override;

    ServicesScreen* Current() const { return screen_.Get(); }

private:
    ServicesScreen* Open();

    engine::World& world_;
    engine::Ref<ServicesScreen> screen_;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::AchievementListing> {
    static const char* Name() { return "achievement"; }
    static game::AchievementListing Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const game::AchievementListing& a) {
        return Json{{"id", a.id}, {"title", a.title}, {"description", a.description}};
    }
};
}  // namespace engine
