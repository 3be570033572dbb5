// The ends of a run: a ghost reaching the player (the jump scare, the game-over text, and in the
// free run the table of the three longest runs), winning the story (the thoughts before the
// ending level), and leaving the ending room (the closing text and the story from the start).
// Every path ends in a reload of the game scene, which the controller turns into the next level.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Enemy.h"
#include "platform/PrefStore.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float GAME_OVER_PAUSE = 1;    // seconds of the jump scare before the card
constexpr float CARD_FADE_IN = 0.1f;    // the black card over the scare
constexpr float TEXT_FADE_IN = 1;       // the game-over and closing texts
constexpr float TEXT_READING_TIME = 5;  // how long a text stays before the reload
constexpr float WON_CARD_FADE_IN = 2;   // the slow fade before the ending level
constexpr float JUMP_SCARE_DEPTH = 10;  // in front of the camera, before everything
constexpr const char* DEATH_TEXT_BREAKS = "\n\n\n\n\n";
constexpr const char* CLOSING_TEXT =
    "\n\n\n\n\nThank you for playing\nVesperholt\n\nAll its pictures, sounds\nand music were made\n"
    "for this game by\nthe team behind it";

// An object as the trace names it, as every other event names it.
engine::Json TraceName(const GameObject* o) {
    if (!o) return nullptr;
    return MovingObject::TraceName(*o);
}

// The game-over and closing texts go on the card here, reported as they change.
void ShowCardText(GameObject* textObject, const std::string& text) {
    auto* t = textObject ? textObject->GetComponent<engine::Text>() : nullptr;
    if (!t) return;
    t->text = text;
    engine::trace::Emit("text", engine::Json{{"object", textObject->name}, {"text", text}});
}

// Whether a text has faded in. Its colour decides as in every version of the game (an opaque
// colour passes at once), but a text whose colour is not opaque passes once its fade is done
// instead of holding the game on the card for ever.
bool TextShown(const Ref<GameObject>& o) {
    if (!o) return true;
    auto* t = o->GetComponent<engine::Text>();
    return !t || t->color.a >= 1 || t->DisplayAlpha() >= 1;
}

void SetTextAlphaNow(GameObject* o, float alpha) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->SetDisplayAlpha(alpha);
}

}  // namespace

// ---------------------------------------------------------------- the store

platform::PrefStore& GameManager::Prefs() {
    if (auto* service = GetWorld().GetSystem<platform::PrefStoreService>()) return service->store;
    if (!memoryPrefs_) memoryPrefs_ = std::make_shared<platform::PrefStore>(std::string());
    return *memoryPrefs_;
}

// ---------------------------------------------------------------- game over

void GameManager::GameOver(Enemy* attacker) {
    // A second ghost striking in the same moment must not record the run twice or start a
    // second reload.
    if (isGameOver) return;
    isGameOver = true;
    SetText(FindCached(floorText, "FloorText"), "");
    GameObject* attackerObject = attacker ? &attacker->gameObject() : nullptr;
    if (attackerObject) JumpScare(attackerObject);
    std::string text;
    if (isFreeGame) {
        const int rank = UpdateLongestRuns(static_cast<double>(timeAlive));
        text = "You ran for\n" + FormatRunTime(timeAlive) + "\n\n" + MakeLongestRuns(rank);
        // On Android the services bridge submits the run (whole seconds) and reports the
        // ten, five and two minute achievements here, in that order.
        ReportRunToServices();
    } else if (attacker && !attacker->GameOverText.empty()) {
        const int n = static_cast<int>(attacker->GameOverText.size());
        text = DEATH_TEXT_BREAKS +
               attacker->GameOverText[static_cast<std::size_t>(engine::Random::Range(0, n))];
    }
    engine::trace::Emit("game_over",
                        engine::Json{{"attacker", TraceName(attackerObject)}, {"text", text}});
    StartCoroutine(ShowGameOver(text));
}

void GameManager::JumpScare(GameObject* attacker) {
    if (!attacker) return;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return;
    const float s = camera->Size();
    // A sprite one unit high fills the view at twice the half-height; one of another height is
    // scaled to fill it just the same.
    auto* r = attacker->GetComponentInChildren<engine::SpriteRenderer>();
    float unitHeight = 1;
    if (r) {
        const float scaleY = std::fabs(attacker->LossyScale().y);
        const float h = r->Bounds().Height();
        if (scaleY > 0 && h > 0) unitHeight = h / scaleY;
    }
    const float k = 2 * s / unitHeight;
    const float sx = attacker->LocalScale().x < 0 ? -k : k;
    attacker->SetLocalScale({sx, k, 0});
    for (auto* sprite : attacker->GetComponentsInChildren<engine::SpriteRenderer>())
        sprite->sortingLayerName = "Jumpscare";

    // Centre the drawn picture on the view (whatever the sprite's pivot), at the camera's x and
    // in front of it.
    const engine::Rect gui = GUIRectWithObject(attacker);
    const float screenHeight = static_cast<float>(GetWorld().screen.height);
    const Vec3 centre = camera->ScreenToWorldPoint(
        {gui.Center().x, screenHeight - gui.Center().y, JUMP_SCARE_DEPTH});
    const Vec3 eye = camera->gameObject().Position();
    GameObject* mainCamera = GetWorld().Find("Main Camera");
    const float x = mainCamera ? mainCamera->Position().x : eye.x;
    const Vec3 at = attacker->Position();
    attacker->SetPosition({at.x + (x - centre.x), at.y + (eye.y - centre.y), centre.z});
}

engine::Rect GameManager::GUIRectWithObject(GameObject* object) {
    if (!object) return {};
    auto* r = object->GetComponentInChildren<engine::SpriteRenderer>();
    const engine::Rect b =
        r ? r->Bounds() : engine::Rect::FromCenterSize(object->Position().XY(), {0, 0});
    const Vec2 c = b.Center();
    const Vec2 e = b.Size() * 0.5f;
    const float z = object->Position().z;
    bool first = true;
    engine::Rect out{};
    for (float dx : {-e.x, e.x})
        for (float dy : {-e.y, e.y}) {
            const Vec2 p = WorldToGUIPoint({c.x + dx, c.y + dy, z});
            out = first ? engine::Rect{p, p} : out.Encapsulate(p);
            first = false;
        }
    return out;
}

Vec2 GameManager::WorldToGUIPoint(Vec3 world) {
    if (!engine::World::HasCurrent()) return {};
    engine::World& w = engine::World::Current();
    engine::Camera* camera = engine::Camera::Main(w);
    if (!camera) return {};
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(w.screen.height) - screen.y};
}

Routine GameManager::ShowGameOver(std::string text) {
    co_await engine::WaitForSeconds(GAME_OVER_PAUSE);
    Ref<GameObject> card = FindCached(floorImage, "FloorImage");
    if (card) {
        card->SetActive(true);
        SetImageAlpha(card.Get(), 0);
        FadeImage(card.Get(), 1, CARD_FADE_IN);
        while (card && ImageAlpha(card.Get()) < 1) co_await engine::NextFrame();
    }
    enemies.clear();
    if (GameObject* player = GetWorld().FindWithTag("Player")) GetWorld().Destroy(player);
    StartCoroutine(ShowGameOverText(std::move(text)));
}

Routine GameManager::ShowGameOverText(std::string text) {
    Ref<GameObject> label = FindCached(floorText, "FloorText");
    SetTextAlphaNow(label.Get(), 0);
    ShowCardText(label.Get(), text);
    FadeText(label.Get(), 1, TEXT_FADE_IN);
    co_await engine::WaitUntil([&label] { return TextShown(label); });
    co_await engine::WaitForSeconds(TEXT_READING_TIME);
    isGameWon = false;
    playerFoodPoints = 1;
    isBedroomGhostDead = false;
    isBathroomGhostDead = false;
    worldIsGlitching = false;
    isfreeAchivementTime2 = isfreeAchivementTime3 = isfreeAchivementTime4 = false;
    isGameOver = false;
    if (isFreeGame) {
        isDoorStuck = true;
        isStartingFreeGameCinematic = false;
        hasDoneFreeGameCinematic = false;
    }
    died = true;
    GetWorld().ReloadScene();
}

// ---------------------------------------------------------------- testing switch

void GameManager::TickEndRunForTesting() {
    if (endRunLevel_ != level) {
        endRunLevel_ = level;
        endRunPlaying_ = 0;
    }
    if (doingSetup || isGameOver) return;
    endRunPlaying_ += GetWorld().time.deltaTime;
    if (endRunPlaying_ < endRunAfter) return;
    GameObject* mark = GetWorld().FindWithTag("Player");
    auto* player = mark ? mark->GetComponent<Player>() : nullptr;
    if (!player || player->IsDead()) return;
    if (!isCounting) timeAlive = std::max(timeAlive, endRunAfter);
    Enemy* ghost = nullptr;
    for (auto& e : enemies)
        if (e) {
            ghost = e.Get();
            break;
        }
    player->LoseFood(player->food, ghost);
}

// ---------------------------------------------------------------- the longest runs

int GameManager::UpdateLongestRuns(double thisrun) {
    double r[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::string stored = Prefs().Get(HISCORE_KEYS[i], playerPrefsPassword);
        // A value that is not a number counts as no entry; the next record overwrites it.
        if (!stored.empty() && !platform::ParseNumber(stored, r[i])) r[i] = 0;
    }
    if (thisrun > r[0]) {
        UpdateLongestRun(thisrun, HISCORE_KEYS[0]);
        UpdateLongestRun(r[0], HISCORE_KEYS[1]);
        UpdateLongestRun(r[1], HISCORE_KEYS[2]);
        return 1;
    }
    if (thisrun > r[1]) {
        UpdateLongestRun(thisrun, HISCORE_KEYS[1]);
        UpdateLongestRun(r[1], HISCORE_KEYS[2]);
        return 2;
    }
    if (thisrun > r[2]) {
        UpdateLongestRun(thisrun, HISCORE_KEYS[2]);
        return 3;
    }
    return 0;
}

void GameManager::UpdateLongestRun(double run, const std::string& key) {
    if (run == 0) return;
    platform::PrefStore& store = Prefs();
    store.Set(key + "_seed", GameSeed, playerPrefsPassword);
    store.Set(key + "_level", std::to_string(level), playerPrefsPassword);
    store.Set(key + "_date", platform::LocalIsoDateTime(std::time(nullptr)), playerPrefsPassword);
    store.Set(key, platform::FormatNumber(run), playerPrefsPassword);
    store.Save();
}

std::string GameManager::MakeLongestRuns(int rank) {
    std::string table;
    for (int i = 0; i < 3; ++i) {
        if (rank == i + 1) table += "NEW: ";
        table += MakeLongestRun(HISCORE_KEYS[i]);
    }
    return table.empty() ? table : "Longest runs\n" + table;
}

std::string GameManager::MakeLongestRun(const std::string& key) {
    const std::string stored = Prefs().Get(key, playerPrefsPassword);
    double seconds = 0;
    if (stored.empty() || !platform::ParseNumber(stored, seconds)) return {};
    return FormatRunTime(seconds) + "\n";
}

std::string GameManager::SplashLongestRuns() {
    std::string table = MakeLongestRuns(0);
    return table.empty() ? "No runs yet" : table;
}

std::string GameManager::FormatRunTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto ms = static_cast<long long>(std::llround(seconds * 1000.0));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", (ms / 60000) % 60, (ms / 1000) % 60);
    return buf;
}

// ---------------------------------------------------------------- winning and the closing

void GameManager::GameWon() {
    isGameOver = true;
    isGameWon = true;
    // On Android the services bridge reports the hole achievement here.
    ReportGameWonToServices();
    engine::trace::Emit("game_won");
    GameObject* label = FindCached(floorText, "FloorText");
    SetText(label, "");
    SetTextAlphaNow(label, 0);
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        card->SetActive(true);
        SetImageAlpha(card, 0);
        FadeImage(card, 1, WON_CARD_FADE_IN);
    }
    StartCoroutine(ShowThoughtsBeforeGameWonText());
}

Routine GameManager::ShowThoughtsBeforeGameWonText() {
    if (GameObject* extras = GetWorld().Find("FloorImage/Extras")) extras->SetActive(false);
    Ref<GameObject> card = FindCached(floorImage, "FloorImage");
    co_await engine::WaitUntil([&card] { return !card || ImageAlpha(card.Get()) >= 1; });
    enemies.clear();
    if (GameObject* player = GetWorld().FindWithTag("Player")) GetWorld().Destroy(player);
    GetWorld().ReloadScene();
}

void GameManager::GameWonEnd() {
    isGameOver = true;
    isGameWon = true;
    engine::trace::Emit("game_won_end");
    if (GameObject* card = FindCached(floorImage, "FloorImage")) {
        card->SetActive(true);
        SetImageAlpha(card, 0);
        FadeImage(card, 1, CARD_FADE_IN);
    }
    StartCoroutine(GameWonEndText());
}

Routine GameManager::GameWonEndText() {
    Ref<GameObject> label = FindCached(floorText, "FloorText");
    SetTextAlphaNow(label.Get(), 0);
    ShowCardText(label.Get(), CLOSING_TEXT);
    FadeText(label.Get(), 1, TEXT_FADE_IN);
    co_await engine::WaitUntil([&label] { return TextShown(label); });
    co_await engine::WaitForSeconds(TEXT_READING_TIME);
    if (SoundManager::instance) SoundManager::instance->stopBackground();
    level = 0;
    isGameOver = false;
    isGameWon = false;
    playerFoodPoints = 1;
    isBedroomGhostDead = false;
    isBathroomGhostDead = false;
    isDoorStuck = true;
    GetWorld().ReloadScene();
}

}  // namespace game
