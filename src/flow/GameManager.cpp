/*
 * Runs the game from one scene load to the next: a single instance, kept across scenes, counts
 * levels, seeds the random generator, has the floor built and then uncovers the screen.
 * OnSceneLoaded drives this; it claims the instance if there is none, adds one to level and goes
 * on to StartGame, InitGame or DisplayEndingRoomLevel. The seed has to be set before the floor
 * builder is called. These three set doingSetup, and Update moves no ghosts until a coroutine that
 * uncovers the view clears it. Door changes are passed on to boardScript, and ghost deaths and the
 * freed door to the services bridge.
 */
#include "flow/GameManager.h"

#include <climits>
#include <cstdint>

#include "board/BoardManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "flow/FloorBuilder.h"
#include "flow/GPGDemo.h"
#include "flow/PauseScreen.h"
#include "flow/ServicesScreen.h"
#include "flow/SoundManager.h"
#include "ghosts/Enemy.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Random;
using engine::Ref;
using engine::Routine;
using engine::Vec3;

// Null until StartGameManager claims it, and null again once the holder is destroyed.
GameManager* GameManager::instance = nullptr;

namespace {
// Decodes UTF-8 into UTF-16 code units, the units the seed sum is made of. Bytes that are not
// valid UTF-8 count as one unit each, so any text still gives a seed.
std::vector<std::uint16_t> Utf16Units(const std::string& s) {
    std::vector<std::uint16_t> out;
    // The loop has no step of its own: a valid sequence advances i by its length, an invalid byte
    // by one.
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = b;
        std::size_t len = 1;
        // The lead byte gives the sequence length and the top bits of the code point. For 0xC3
        // that is length 2 and cp 3.
        if (b >= 0xF0 && b < 0xF8) {
            cp = b & 0x07u;
            len = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0Fu;
            len = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1Fu;
            len = 2;
        }
        // Refuses a sequence cut off by the end of the text, a continuation byte with no lead
        // (0x80 to 0xBF), and bytes from 0xF8 up, which the 0xE0 branch above has taken as
        // three-byte leads.
        bool ok = i + len <= s.size() && b < 0xF8 && (b < 0x80 || b >= 0xC0);
        // Each continuation byte adds six bits. For C3 A9, cp goes from 3 to 3 * 64 + 41 = 233,
        // the code of é.
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the lead byte is emitted, and the bytes after it are tried again as possible leads,
        // so one bad byte does not swallow valid text behind it.
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Code points beyond 16 bits become a surrogate pair and so take two positions in the seed
        // sum. U+1F600 leaves 0xF600, which gives D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Same order as the caches array in HideServicesButtons, which pairs the two by index; change both
// together.
const char* const kServicesButtons[] = {"Button", "RunLeaderboardButton", "AchivementsButton",
                                        "RunAchivementsButton"};
}  // namespace

// Each unit is weighted by its position, counted from 1, so the order of letters matters. "ab"
// gives 97 + 2 * 98 = 293, which is odd and stays; "ba" gives 98 + 2 * 97 = 292, which is even and
// becomes -292. Empty text gives 0.
int GameManager::SeedFromText(const std::string& utf8) {
    // 32-bit two's-complement arithmetic, done unsigned so the wrap-around is defined.
    std::uint32_t sum = 0;
    std::uint32_t position = 1;
    for (std::uint16_t unit : Utf16Units(utf8)) sum += position++ * unit;
    if (sum % 2 == 0) sum = 0u - sum;
    return static_cast<std::int32_t>(sum);
}

// ---------------------------------------------------------------- steps

void GameManager::Awake() {}

void GameManager::OnEnable() {
    // The callback captures this, so OnDisable has to remove it again; the stored id is what makes
    // that possible, with 0 meaning no subscription.
    sceneLoadedSubscription_ =
        GetWorld().SubscribeSceneLoaded([this](const std::string& scene) { OnSceneLoaded(scene); });
}

void GameManager::OnDisable() {
    if (sceneLoadedSubscription_) GetWorld().UnsubscribeSceneLoaded(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
}

void GameManager::OnDestroy() {
    // A duplicate that StartGameManager destroys also comes through here and must not clear the
    // pointer to the real instance.
    if (instance == this) instance = nullptr;
}

// The first object to call this becomes the instance, and another object calling it later destroys
// itself. A repeat call on the instance runs the setup again, but the gpgdemo test keeps it from
// adding a second bridge.
void GameManager::StartGameManager() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        // The return keeps the duplicate from going on to the setup below, including the services
        // sign-in.
        GetWorld().Destroy(&gameObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(&gameObject());
    // A seed given in the data wins; the list is used only when there is none.
    if (GameSeed.empty()) PickSeedFromList();
    floorUsedArt.clear();
    floorUsedNews.clear();
    // Keeps the ghost flags as they were at setup, because play changes them; OnSceneLoaded puts
    // them back when level becomes 1.
    whatWasIsBathroomGhostDead = isBathroomGhostDead;
    whatWasIsBedroomGhostDead = isBedroomGhostDead;
    GetWorld().app.sleepTimeout = engine::Application::NEVER_SLEEP;
    HideServicesButtons();
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        // Called only to fill the floorText cache, and done before the card around it is made
        // inactive.
        FindCached(floorText, "FloorText");
        card->SetActive(false);
    }
    // services: the bridge exists only on Android, and signs in once per program start.
    if (GetWorld().app.platform == engine::RuntimePlatform::Android && !gpgdemo) {
        gpgdemo = GPGDemo::AddTo(gameObject());
        gpgdemo->LogIn();
    }
}

// Splits at commas and keeps empty pieces: "a,,b" gives "a", "" and "b". Text without a comma
// gives one piece, even when it is empty, so the result has at least one entry, which
// PickSeedFromList relies on. Spaces and line breaks stay part of a piece.
std::vector<std::string> GameManager::SeedsInList(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = text.find(',', from);
        pieces.push_back(
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return pieces;
}

void GameManager::PickSeedFromList() {
    const std::vector<std::string> pieces = SeedsInList(GameSeedFile.text);
    GameSeed = pieces[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pieces.size())))];
}

void GameManager::OnSceneLoaded(const std::string& scene) {
    HideServicesButtons();
    // If no instance exists, the object that hears the scene load claims the role here. An object
    // that is not the instance stops at the next test, so level is counted once per load.
    if (!instance) StartGameManager();
    if (instance != this) return;
    ++level;
    engine::trace::Emit("scene", engine::Json{{"name", scene}, {"level", level}});
    if (isDebugMode)
        if (GameObject* overlay = GetWorld().Find("StaticOverlay")) overlay->SetActive(false);
    // A run starts here. The ghost flags are restored and the game seed applied before StartGame
    // has the first floor built.
    if (level == 1) {
        isBathroomGhostDead = whatWasIsBathroomGhostDead;
        isBedroomGhostDead = whatWasIsBedroomGhostDead;
        if (GameSeed.empty()) PickSeedFromList();
        ApplyGameSeed();
        StartGame();
    } else if (isGameWon) {
        if (GameObject* extras = GetWorld().Find("FloorImage/Extras")) extras->SetActive(false);
        if (SoundManager::instance && !EndGameBackgroundSound.name.empty())
            SoundManager::instance->RandomizeBackground({EndGameBackgroundSound});
        // The ending room gets a level seed too, set before its scene is built.
        Random::InitState(GetLevelSeed());
        DisplayEndingRoomLevel();
    } else {
        // Must come before InitGame: GetLevelSeed may set level back to 1, and InitGame passes
        // level to SetupScene.
        Random::InitState(GetLevelSeed());
        InitGame();
    }
}

// The cached Ref turns false once its object is gone, for instance after a scene change, and the
// name is then searched again. The result is null when nothing is found, so callers test it.
GameObject* GameManager::FindCached(Ref<GameObject>& cache, const char* name) {
    if (!cache) cache = GetWorld().Find(name);
    return cache.Get();
}

void GameManager::HideServicesButtons() {
    Ref<GameObject>* caches[] = {&leaderboardButton, &runLeaderboardButton, &achievementsButton,
                                 &runAchievementsButton};
    for (int i = 0; i < 4; ++i)
        if (GameObject* b = FindCached(*caches[i], kServicesButtons[i])) b->SetActive(false);
}

// ---------------------------------------------------------------- seeds

void GameManager::ApplyGameSeed() {
    // Seeding before the draws makes the level seeds follow from the text: the same GameSeed gives
    // the same list.
    Random::InitState(SeedFromText(GameSeed));
    SetLevelSeeds();
}

void GameManager::SetLevelSeeds() {
    LevelSeeds.assign(LEVEL_SEED_COUNT, 0);
    for (int i = 0; i < LEVEL_SEED_COUNT; ++i)
        LevelSeeds[static_cast<std::size_t>(i)] = Random::Range(INT_MAX, INT_MIN);
}

// Has side effects despite its name. Valid indices end at LEVEL_SEED_COUNT - 1; when level reaches
// the count, a new list is drawn from the current random state, level becomes 1 and LevelSeeds[1]
// is returned. SetLevelSeeds must have run before the first call, which the level 1 path does
// through ApplyGameSeed.
int GameManager::GetLevelSeed() {
    if (level >= LEVEL_SEED_COUNT) {
        SetLevelSeeds();
        level = 1;
    }
    return LevelSeeds[static_cast<std::size_t>(level)];
}

void GameManager::ApplyLevelSeed() {
    // May also set level back to 1, through GetLevelSeed.
    Random::InitState(GetLevelSeed());
}

// ---------------------------------------------------------------- levels

void GameManager::StartGame() {
    // Holds back the ghosts and the Escape key in Update until OpenLid clears it after the splash
    // screen.
    doingSetup = true;
    floorUsedArt.clear();
    floorUsedNews.clear();
    enemies.clear();
    boardScript = gameObject().GetComponent<FloorBuilder>();
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        SetText(FindCached(floorText, "FloorText"), "");
        card->SetActive(false);
    }
    if (GameObject* splash = FindCached(splashScreen, "SplashScreen")) {
        splash->SetActive(true);
        if (isFreeGame) {
            if (GameObject* free = splash->FindChild("Free")) free->SetActive(true);
            if (GameObject* runs = splash->FindChild("LongestRuns"))
                SetText(runs, SplashLongestRuns());
        }
    }
    enemies.clear();
    // Level 1 gets no InitState of its own. It builds from the random state left after
    // ApplyGameSeed drew the level seeds, so a draw added between the two would change the first
    // floor.
    if (boardScript) boardScript->SetupScene(level);
    playerFoodPoints = 1;
    // Update returns early while this is set, so a new run has to clear it.
    isGameOver = false;
}

void GameManager::InitGame() {
    doingSetup = true;
    floorUsedArt.clear();
    floorUsedNews.clear();
    hasDoneFreeGameCinematic = false;
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        SetText(FindCached(floorText, "FloorText"), "");
        card->SetActive(true);
    }
    if (GameObject* s = FindCached(splashScreen, "SplashScreen")) s->SetActive(false);
    // The lookup also fills the eyes cache, which HideLevelImage tests later to turn the object on
    // again.
    if (GameObject* e = FindCached(eyes, "Eyes")) e->SetActive(false);
    if (GameObject* w = FindCached(warningSplash, "WarningSplash")) w->SetActive(false);
    // Starts the chain that ends the setup: after the delay HideLevelImage removes the card and
    // shows the eyes, HideSplashScreen starts the lids, and OpenLid clears doingSetup.
    Invoke([this] { HideLevelImage(); }, levelStartDelay, "HideLevelImage");
    enemies.clear();
    // The builder found by StartGame is kept and looked up again only if it is missing.
    if (!boardScript) boardScript = gameObject().GetComponent<FloorBuilder>();
    if (boardScript) boardScript->SetupScene(level);
}

void GameManager::DisplayEndingRoomLevel() {
    doingSetup = true;
    for (auto* name : {"SplashScreen", "Eyes", "StaticOverlay", "WarningSplash"})
        if (GameObject* o = GetWorld().Find(name)) o->SetActive(false);
    SetText(FindCached(floorText, "FloorText"), "\n\n\n\n\nI remember now...");
    // The ending skips the eyes and lids, so this coroutine is what clears doingSetup here.
    StartCoroutine(HideLevelImageWithFade());
    enemies.clear();
    if (!boardScript) boardScript = gameObject().GetComponent<FloorBuilder>();
    if (boardScript) boardScript->SetupEndingRoomScene();
}

void GameManager::HideLevelImage() {
    if (GameObject* card = FindCached(floorImage, "FloorImage")) card->SetActive(false);
    if (eyes) {
        eyes->SetActive(true);
        if (instance) instance->HideSplashScreen();
    }
}

void GameManager::HideSplashScreen() {
    // While a warning is found, a call only starts its fade and returns. The lids and the music
    // wait for a later call that finds none.
    GameObject* warning = GetWorld().Find("WarningSplash");
    if (warning) {
        warningSplash = warning;
        // The flag keeps repeated calls during the fade from starting a second one.
        if (!warningSplashIsFading) StartCoroutine(FadeWarningSpash());
        return;
    }
    if (splashScreen) splashScreen->SetActive(false);
    StartCoroutine(OpenLid("TopLid"));
    StartCoroutine(OpenLid("BottomLid"));
    if (SoundManager::instance) SoundManager::instance->PlayMusic();
}

Routine GameManager::FadeWarningSpash() {
    warningSplashIsFading = true;
    Ref<GameObject> title = GetWorld().Find("WarningSplash/WarningTitle");
    Ref<GameObject> text = GetWorld().Find("WarningSplash/WarningText");
    // The warning's "Tap or press any key" goes with its words, not with the backdrop after.
    Ref<GameObject> hint = GetWorld().Find("WarningSplash/WarningHint");
    FadeText(title.Get(), 0, 0.5f);
    FadeText(text.Get(), 0, 0.5f);
    FadeText(hint.Get(), 0, 0.5f);
    // Also ends when the text object is gone, so the coroutine cannot wait forever on a destroyed
    // object. Capturing text by reference works because it lives in the coroutine's frame while it
    // is suspended.
    co_await engine::WaitUntil([&text] { return !text || TextAlpha(text.Get()) <= 0; });
    // The backdrop starts from full opacity and fades only after the words have gone.
    SetImageAlpha(warningSplash.Get(), 1);
    FadeImage(warningSplash.Get(), 0, 0.5f);
    co_await engine::WaitUntil(
        [this] { return !warningSplash || ImageAlpha(warningSplash.Get()) <= 0; });
    if (warningSplash) warningSplash->SetActive(false);
    warningSplashIsFading = false;
}

namespace {
// A lid on the screen is laid out by its RectTransform, so that is the scale the eye sees
// shrink; an object without one is scaled as an object.
Vec3 LidScale(const GameObject& lid) {
    // SetLidScale makes the same choice of RectTransform or object; the loop in OpenLid needs both
    // to use one scale, or it would never see its own progress.
    const auto* rect = lid.GetComponent<engine::RectTransform>();
    return rect ? rect->scale : lid.LocalScale();
}
void SetLidScale(GameObject& lid, Vec3 s) {
    if (auto* rect = lid.GetComponent<engine::RectTransform>()) {
        rect->scale = s;
        return;
    }
    lid.SetLocalScale(s);
}
}  // namespace

Routine GameManager::OpenLid(const char* name) {
    // Any name other than "TopLid" uses the botLid cache. The pointer is kept by the coroutine, so
    // callers should pass string literals, as HideSplashScreen does.
    Ref<GameObject>& cache = std::string_view(name) == "TopLid" ? topLid : botLid;
    if (!cache) cache = GetWorld().Find(name);
    Ref<GameObject> lid = cache;
    if (lid) {
        Vec3 s = LidScale(*lid);
        const Vec3 target{s.x, 1, s.z};
        FadeImage(lid.Get(), 0, 5);
        while (lid && !(LidScale(*lid) == target)) {
            Vec3 cur = LidScale(*lid);
            // Moves y towards 1 at 10 units a second. From y = 2 at 60 frames a second a step is
            // about 0.167, and the fifth reaches 1.167.
            Vec3 next = engine::MoveTowards(cur, target, 10 * GetWorld().time.deltaTime);
            next.z = cur.z;
            SetLidScale(*lid, next);
            // The limit is a squared distance, so the loop ends within about 0.22 of the target.
            // At y = 1.167 the square is 0.028, and the lid stays at that scale.
            if ((next - target).SqrLength() < 0.05f) break;
            co_await engine::NextFrame();
        }
    }
    // Both lids run this; the first to finish ends the setup, and the other finds the flag already
    // cleared and logs nothing. A missing lid gets here at once.
    if (doingSetup) Log("GameManager: the eyes are open");
    doingSetup = false;
}

// Each fade runs on its own, so the alpha is polled before the next step: text in, pause, text
// out, then the card. A missing object ends its wait, so doingSetup is cleared in that case too.
Routine GameManager::HideLevelImageWithFade() {
    Ref<GameObject> text = FindCached(floorText, "FloorText");
    FadeText(text.Get(), 1, 1);
    co_await engine::WaitUntil([&text] { return !text || TextAlpha(text.Get()) >= 1; });
    co_await engine::WaitForSeconds(levelStartDelay);
    FadeText(text.Get(), 0, 1);
    co_await engine::WaitUntil([&text] { return !text || TextAlpha(text.Get()) <= 0; });
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        Ref<GameObject> c = card;
        FadeImage(card, 0, 1);
        co_await engine::WaitUntil([&c] { return !c || ImageAlpha(c.Get()) <= 0; });
        if (c) c->SetActive(false);
    }
    doingSetup = false;
}

// ---------------------------------------------------------------- per frame

void GameManager::Update() {
    ShowServicesButtons();
    // Placed ahead of the early return below, so the time also grows during setup.
    if (isCounting) {
        timeAlive += GetWorld().time.deltaTime;
        // The largest limit is tested first and one flag is set per frame. With limits of 120, 300
        // and 600, a time of 310 sets isfreeAchivementTime3, and exactly 300 does not yet.
        if (timeAlive > freeAchivementTime4) {
            isfreeAchivementTime4 = true;
            worldIsGlitching = true;
        } else if (timeAlive > freeAchivementTime3) {
            isfreeAchivementTime3 = true;
        } else if (timeAlive > freeAchivementTime2) {
            isfreeAchivementTime2 = true;
        }
    }
    if (endRunAfter > 0) TickEndRunForTesting();
    // Also blocks the Escape handling below, so the key does nothing here during setup or after
    // the game is over.
    if (enemiesMoving || doingSetup || isGameOver) return;
    // services: Escape on a services screen closes the screen, not the game.
    engine::World& world = GetWorld();
    if (engine::Input::Of(world).GetKeyDown(engine::KeyCode::Escape) &&
        !ServicesScreen::HoldsInput(world) && !PauseScreen::HoldsInput(world)) {
        // A phone's back key leaves at once; a desktop's Escape first holds the game on the
        // pause screen, whose own Escape then leaves.
        const auto platform = world.app.platform;
        const bool phone = platform == engine::RuntimePlatform::Android ||
                           platform == engine::RuntimePlatform::IPhonePlayer;
        // On a phone, || stops before Open is called. Elsewhere the game quits only if Open
        // returns false.
        if (phone || !PauseScreen::Open(world)) world.app.Quit();
    }
    // Nobody moves while the pause screen holds the game.
    if (PauseScreen::HoldsInput(world)) return;
    MoveEnemies();
}

void GameManager::MoveEnemies() {
    enemiesMoving = true;
    // Walks by index and reads size() again each step, so the loop stays valid if a ghost's move
    // changes the list.
    for (std::size_t i = 0; i < enemies.size();) {
        Enemy* e = enemies[i].Get();
        if (!e) {
            // Removing in place keeps the walk on the ghost that moved into this entry.
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!e->isWaitingToMove) e->MoveEnemy();
        ++i;
    }
    enemiesMoving = false;
}

// ---------------------------------------------------------------- operations

void GameManager::AddEnemyToList(Enemy* script) {
    // A ghost listed twice would take two turns a frame.
    if (!script) return;
    // Entries of destroyed ghosts do not match and are left for MoveEnemies to remove.
    for (const auto& e : enemies)
        if (e == script) return;
    enemies.emplace_back(script);
}

void GameManager::StartCounting() {
    isCounting = true;
    timeAlive = 0;
}

void GameManager::StopCounting() {
    // timeAlive keeps its value, so it can still be read after the run; StartCounting resets it.
    isCounting = false;
}

// The door calls do nothing until StartGame or a later level has found a builder.
void GameManager::ChangeRoomTopDoor(engine::Vec2 d) {
    if (boardScript) boardScript->ChangeRoomTopDoor(d);
}
void GameManager::ChangeRoomBotDoor(engine::Vec2 d) {
    if (boardScript) boardScript->ChangeRoomBotDoor(d);
}
void GameManager::ChangeRoomLeftDoor(engine::Vec2 d) {
    if (boardScript) boardScript->ChangeRoomLeftDoor(d);
}
void GameManager::ChangeRoomRightDoor(engine::Vec2 d) {
    if (boardScript) boardScript->ChangeRoomRightDoor(d);
}

namespace {
// The operations below belong to BoardManager and not to the FloorBuilder interface. The cast
// gives null for no builder or another kind of builder, and they then do nothing.
BoardManager* BoardOf(FloorBuilder* builder) {
    return dynamic_cast<BoardManager*>(builder);
}
}  // namespace

void GameManager::ForceRoomLeftDoorStartingHallway(Vec3 p) {
    if (auto* b = BoardOf(boardScript)) b->ForceRoomLeftDoorStartingHallway(p);
}
void GameManager::ForceRoomRightDoorStartingHallway(Vec3 p) {
    if (auto* b = BoardOf(boardScript)) b->ForceRoomRightDoorStartingHallway(p);
}
void GameManager::ForceRoomRightDoor(Vec3 p) {
    if (auto* b = BoardOf(boardScript)) b->ForceRoomRightDoor(p.XY());
}
void GameManager::ForceStartingRoom() {
    if (auto* b = BoardOf(boardScript)) b->ForceStartingRoom();
}
// Returns a pointer to the board's own grid, not a copy, or null without a BoardManager; callers
// must test it and not keep it beyond the board's life.
const Grid<tile>* GameManager::GetSavedStaticObjects() const {
    auto* b = BoardOf(boardScript);
    return b ? &b->GetSavedStaticObjects() : nullptr;
}
const Grid<Ref<GameObject>>* GameManager::GetLoadedObjects_0() const {
    auto* b = BoardOf(boardScript);
    return b ? &b->GetLoadedObjects_0() : nullptr;
}

// Reports only a death. OnSceneLoaded restores the field directly and so bypasses the report.
void GameManager::SetIsBathroomGhostDead(bool dead) {
    isBathroomGhostDead = dead;
    if (dead)
        if (GPGDemo* services = Services()) services->OnCompleteAchivement3();  // services
}

void GameManager::SetIsBedroomGhostDead(bool dead) {
    Log(std::string("SetIsBedroomGhostDead ") + (dead ? "True" : "False"));
    isBedroomGhostDead = dead;
    if (dead)
        if (GPGDemo* services = Services()) services->OnCompleteAchivement2();  // services
}

// Reports when the door comes free, so here it is false that triggers the achievement.
void GameManager::setIsDoorStuck(bool stuck) {
    isDoorStuck = stuck;
    if (!stuck)
        if (GPGDemo* services = Services()) services->OnCompleteAchivement1();  // services
}

// True once both ghosts are dead, or once Update has seen timeAlive pass freeAchivementTime4; one
// dead ghost is not enough.
bool GameManager::isWorldGlitching() const {
    return (isBedroomGhostDead && isBathroomGhostDead) || worldIsGlitching;
}

}  // namespace game
