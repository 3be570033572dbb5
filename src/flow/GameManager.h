// The one game controller. Made once by the scene's Loader and kept across every reload of the
// game scene; each load is one level. It holds what outlives a floor (seeds, run timer, story
// flags, lists of things already used), runs the start-of-level presentation and gives every
// registered ghost its turn each frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Rect.h"
#include "flow/GPGDemo.h"

namespace engine {
class CanvasGroup;
}
namespace platform {
class PrefStore;
}

namespace game {

class BoardManager;
class FloorBuilder;
class Enemy;
struct tile;
template <class T>
class Grid;

class GameManager : public engine::Component {
public:
    static constexpr int LEVEL_SEED_COUNT = 1000;

    static GameManager* instance;

    // --- configuration (template) ---
    float levelStartDelay = 5;
    bool isDebugMode = false;
    bool isFreeGame = false;
    engine::TextAsset GameSeedFile;
    std::string GameSeed;
    engine::AudioClipRef EndGameBackgroundSound;
    bool playerIsKillable = true;
    bool buildStartingBathroom = false;
    bool buildStartingHallway = false;
    float freeAchivementTime2 = 120;
    float freeAchivementTime3 = 300;
    float freeAchivementTime4 = 600;

    // --- level state ---
    int level = 0;
    std::vector<int> LevelSeeds = std::vector<int>(LEVEL_SEED_COUNT, 0);
    std::vector<engine::Ref<Enemy>> enemies;
    bool enemiesMoving = false;
    bool doingSetup = true;
    std::vector<int> floorUsedArt;
    std::vector<int> floorUsedNews;
    std::vector<int> gameUsedWordsOnSubsequentWakeUp;
    std::vector<int> gameUsedWordsOnStartingTVOn;
    std::vector<int> gameUsedWordsOnStartingTVOff;
    std::vector<int> gameUsedWordsOnBedroomTVOn;
    int playerFoodPoints = 1;

    // --- run timer ---
    bool isCounting = false;
    float timeAlive = 0;
    bool isfreeAchivementTime2 = false;
    bool isfreeAchivementTime3 = false;
    bool isfreeAchivementTime4 = false;
    bool worldIsGlitching = false;

    // --- story flags ---
    bool isBathroomGhostDead = false;
    bool isBedroomGhostDead = false;
    bool whatWasIsBathroomGhostDead = false;
    bool whatWasIsBedroomGhostDead = false;
    bool isGameOver = false;
    bool isGameWon = false;
    bool fell = false;
    bool died = false;
    bool hasSaidSomethingAboutFalling = false;
    bool hasSaidSomethingAboutDying = false;
    bool isDoorStuck = true;
    bool isStartingCutscene = false;
    bool isStartingFreeGameCinematic = false;
    bool hasDoneFreeGameCinematic = false;
    bool warningSplashIsFading = false;

    // --- cached scene objects ---
    FloorBuilder* boardScript = nullptr;  // the floor generator on this object
    engine::Ref<engine::GameObject> splashScreen, floorText, floorImage, warningSplash, eyes,
        topLid, botLid;
    engine::Ref<engine::GameObject> leaderboardButton, runLeaderboardButton, achievementsButton,
        runAchievementsButton;

    // --- operations other parts call ---
    void AddEnemyToList(Enemy* script);
    void StartCounting();
    void StopCounting();
    bool GetIsReadyToPlay() const { return !doingSetup; }
    int GetLevel() const { return level; }
    const std::string& GetGameSeed() const { return GameSeed; }
    void SetLevelSeeds();
    int GetLevelSeed();
    void ApplyLevelSeed();
    void ApplyGameSeed();
    // The seed the game seed text gives: position-weighted sum of its UTF-16 code units, negated
    // when even.
    static int SeedFromText(const std::string& utf8);
    // The seeds of the seed list's text: the pieces between its commas, as they stand (at least
    // one, "" for an empty list).
    static std::vector<std::string> SeedsInList(const std::string& text);

    void ChangeRoomTopDoor(engine::Vec2 doorPos);
    void ChangeRoomBotDoor(engine::Vec2 doorPos);
    void ChangeRoomLeftDoor(engine::Vec2 doorPos);
    void ChangeRoomRightDoor(engine::Vec2 doorPos);
    // The opening sequence's forced builds, forwarded to the floor generator.
    void ForceRoomLeftDoorStartingHallway(engine::Vec3 position);
    void ForceRoomRightDoorStartingHallway(engine::Vec3 position);
    void ForceRoomRightDoor(engine::Vec3 position);
    void ForceStartingRoom();
    // The floor's saved tiles and the live base objects of the shown room (path finding, blood).
    // Null before the floor generator exists.
    const Grid<tile>* GetSavedStaticObjects() const;
    const Grid<engine::Ref<engine::GameObject>>* GetLoadedObjects_0() const;

    void SetIsBathroomGhostDead(bool dead);
    void SetIsBedroomGhostDead(bool dead);
    bool GetIsBathroomGhostDead() const { return isBathroomGhostDead; }
    bool GetIsBedroomGhostDead() const { return isBedroomGhostDead; }
    void setIsDoorStuck(bool stuck);
    bool isWorldGlitching() const;
    bool HasWinConditionBeenMet() const { return isBedroomGhostDead && isBathroomGhostDead; }
    void HideSplashScreen();

    // --- game services (Android only; elsewhere each is a no-op) ---
    engine::Ref<GPGDemo> gpgdemo;  // the bridge, added at the first start on Android
    void ShowLeaderboard();
    void ShowAchivements();
    // The services' part of a free-game game over: the run's score (whole seconds of
    // timeAlive), then the ten-, five- and two-minute achievements the run passed.
    void ReportRunToServices();
    // The services' part of winning the story: the hole achievement.
    void ReportGameWonToServices();

    // Shared fade of a canvas group: the alpha moves by 1.0 per `duration`, at the end of each
    // frame, and lands on `endAlpha`.
    static engine::Routine FadeCanvas(engine::Ref<engine::CanvasGroup> group, float startAlpha,
                                      float endAlpha, float duration);

    // --- steps ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void OnSceneLoaded(const std::string& scene);
    void StartGameManager();
    void StartGame();
    void InitGame();
    void DisplayEndingRoomLevel();
    void HideLevelImage();
    void MoveEnemies();

    // Presentation helpers: the UI element of a scene object, each a no-op when it is missing.
    static void SetText(engine::GameObject* object, const std::string& text);
    static void FadeText(engine::GameObject* object, float alpha, float duration);
    static float TextAlpha(engine::GameObject* object);
    static void SetImageAlpha(engine::GameObject* object, float alpha);
    static void FadeImage(engine::GameObject* object, float alpha, float duration);
    static float ImageAlpha(engine::GameObject* object);

    // ---- the end of a run: game over, winning, the closing and the longest runs
    // ---- (GameManagerEnding.cpp)
    // The preference store's password; template data, never logged or shown.
    std::string playerPrefsPassword;
    // The three longest runs' keys, longest first; each has "_seed", "_level" and "_date"
    // companions.
    static constexpr const char* HISCORE_KEYS[3] = {"Hiscore1", "Hiscore2", "Hiscore3"};

    // Testing switch (`--set GameManager.endRunAfter=42.5`): each level's run ends by itself
    // this many seconds after the eyes open, through the player's real death (to the first
    // registered ghost, if any), with at least that run time. 0, the default, is off.
    float endRunAfter = 0;
    void TickEndRunForTesting();

    // A ghost reached the player (or, with no attacker, he left a free run through the exit).
    void GameOver(Enemy* attacker);
    // Puts the attacker in front of the camera, filling the view's height.
    void JumpScare(engine::GameObject* attacker);
    void GameWon();
    void GameWonEnd();
    // The screen rectangle (origin top left, y down) of an object's drawn bounds; empty when it
    // draws nothing.
    static engine::Rect GUIRectWithObject(engine::GameObject* object);
    // The main camera's screen point of `world`, with y counted from the top.
    static engine::Vec2 WorldToGUIPoint(engine::Vec3 world);
    // Puts a run into the table when it beats one; its rank 1..3, or 0.
    int UpdateLongestRuns(double thisrun);
    void UpdateLongestRun(double run, const std::string& key);
    // The table with "NEW: " before the line of `rank`; "" when no run is stored.
    std::string MakeLongestRuns(int rank);
    std::string MakeLongestRun(const std::string& key);
    // What the free run's start splash shows: the table, or "No runs yet".
    std::string SplashLongestRuns();
    // "mm:ss" of a run: minutes and seconds within the hour, the duration rounded to the
    // millisecond first.
    static std::string FormatRunTime(double seconds);
    // The store the runs are kept in: the world's (the app's, in the user's data folder), or one
    // in memory when the world has none.
    platform::PrefStore& Prefs();

private:
    engine::Routine ShowGameOver(std::string text);
    engine::Routine ShowGameOverText(std::string text);
    engine::Routine ShowThoughtsBeforeGameWonText();
    engine::Routine GameWonEndText();
    std::shared_ptr<platform::PrefStore> memoryPrefs_;
    int endRunLevel_ = -1;      // the level the testing clock below belongs to
    double endRunPlaying_ = 0;  // game seconds of that level played since the eyes opened
    // ---- end of the block

    void HideServicesButtons();
    void ShowServicesButtons();
    // The bridge when the game runs on Android and has one; null otherwise.
    GPGDemo* Services() const;
    engine::GameObject* FindCached(engine::Ref<engine::GameObject>& cache, const char* name);
    void PickSeedFromList();
    engine::Routine FadeWarningSpash();
    engine::Routine OpenLid(const char* name);
    engine::Routine HideLevelImageWithFade();

    int sceneLoadedSubscription_ = 0;
};

}  // namespace game
