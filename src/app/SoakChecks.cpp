#include "app/SoakChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Enemy.h"

namespace app {

using engine::GameObject;
using game::GameManager;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The engine's lines that say it was misused, as each names itself (Log.h: misuse logs a line
// and goes on with a neutral value). Each is a fault the game must not make.
constexpr std::string_view MISUSE_PREFIXES[] = {
    "StartCoroutine: ", "Invoke: ",       "Input.GetTouch: ", "LayerMask: no layer named ",
    "Animator of ",     "AddComponent: ", "SetParent: ",      "Physics2D: this world had no",
    "CrossFadeAlpha: ", "AudioSource",    "LoadScene: ",      "LoadSceneAsync: "};

// "[x, y]". Made with snprintf: g++ 12 at -O3 warns falsely (-Wrestrict) on a chain of
// string concatenations starting from a literal.
std::string TileText(int x, int y) {
    char text[48];
    std::snprintf(text, sizeof text, "[%d, %d]", x, y);
    return text;
}

std::string Position(engine::Vec2 p) {
    return TileText(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// Cutting a door into a room renames, in the saved grid, every hallway picture wall the scan
// passes to a plain "TopWall" (its first seven letters), on purpose: the room shows its
// pictures until it is next built from the grid. Only that rename is let through.
bool PictureWallCutShort(const std::string& saved, const std::string& shown) {
    return saved == "TopWall" && shown.rfind("TopWallHallwayArt", 0) == 0;
}

}  // namespace

std::string LoggedFault(std::string_view line) {
    if (StartsWith(line, "Instantiate: no template")) return "a template failed to load";
    if (Has(line, ": no sprite \"")) return "a sprite failed to load";
    if (Has(line, ": no sound named ") || Has(line, ": no clip; set one first"))
        return "a sound failed to load";
    if (Has(line, " Implmented")) return "a room template lacks a tile";
    for (std::string_view prefix : MISUSE_PREFIXES)
        if (StartsWith(line, prefix)) return "an error was logged";
    return {};
}

SoakChecks::SoakChecks(engine::World& world, std::string seed)
    : world_(world), seed_(std::move(seed)) {}

void SoakChecks::Fault(const std::string& what) {
    ++faults_;
    // The same fault frame after frame is one fault in the figures and one line.
    if (repeats_[what]++ > 0) return;
    if (static_cast<int>(printed_.size()) >= MOST_PRINTED) return;
    printed_.push_back("seed " + seed_ + " frame " + std::to_string(frame_) + ": " + what);
}

void SoakChecks::OnLog(std::string_view line) {
    // Failures come again as "error" events, which say the same line.
    if (StartsWith(line, "Instantiate: no template")) return;
    if (std::string kind = LoggedFault(line); !kind.empty()) Fault(kind + ": " + std::string(line));
}

void SoakChecks::OnEvent(std::string_view event, const engine::Json& fields) {
    if (event != "error") return;
    const std::string message =
        fields.is_object() && fields.contains("message") && fields.at("message").is_string()
            ? fields.at("message").get<std::string>()
            : std::string("(no message)");
    const std::string kind = LoggedFault(message);
    Fault((kind.empty() ? std::string("an error was logged") : kind) + ": " + message);
}

void SoakChecks::AfterFrame(std::uint64_t frame) {
    frame_ = frame;
    CheckClocks();
    CheckSingletons();
    CheckRoutines();
    if (!GameManager::instance) return;
    CheckGhosts();
    CheckMark();
    CheckShownRoom();
}

void SoakChecks::CheckMark() {
    GameObject* o = world_.FindWithTag("Player");
    game::Player* mark = o ? o->GetComponent<game::Player>() : nullptr;
    auto* board = GameManager::instance->gameObject().GetComponent<game::BoardManager>();
    if (!mark || !board || o->IsDestroying()) return;
    const engine::Vec2 at = mark->BodyPosition();
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    const game::tile* t = board->savedStaticObjects.Get(x, y);
    if (t && game::Enemy::IsWall(t->layer_0))
        Fault("Mark stands inside the wall " + *t->layer_0 + " at " + Position(at));
    const std::uint32_t mask = mark->blockingLayer.value | mark->furnatureLayer.value;
    const engine::Vec2 centre{static_cast<float>(x), static_cast<float>(y)};
    for (engine::Collider2D* c : engine::Physics2D::Of(world_).OverlapPointAll(centre, mask)) {
        if (c->isTrigger || !c->IsActiveAndEnabled()) continue;
        const GameObject& holder = c->gameObject();
        if (&holder == o || holder.Parent() == o || holder.IsDestroying()) continue;
        Fault("Mark stands inside " + holder.name + " at " + Position(at));
    }
}

void SoakChecks::CheckShownRoom() {
    GameObject* o = world_.FindWithTag("Player");
    game::Player* mark = o ? o->GetComponent<game::Player>() : nullptr;
    auto* board = GameManager::instance->gameObject().GetComponent<game::BoardManager>();
    // Between the rooms of a change the old room is still standing.
    if (!board || (mark && mark->changingRoom)) return;
    const int sx = static_cast<int>(std::lround(board->current_screen_start.x));
    const int sy = static_cast<int>(std::lround(board->current_screen_start.y));
    const int ex = static_cast<int>(std::lround(board->current_screen_end.x));
    const int ey = static_cast<int>(std::lround(board->current_screen_end.y));
    for (int x = sx; x <= ex; ++x) {
        for (int y = sy; y <= ey; ++y) {
            game::tile* t = board->savedStaticObjects.Get(x, y);
            if (!t) continue;
            for (int layer = 0; layer < 2; ++layer) {
                const std::optional<std::string>& saved = t->Layer(layer);
                const auto& grid = layer == 0 ? board->loadedObjects_0 : board->loadedObjects_1;
                const auto* live = grid.Get(x, y);
                const GameObject* shown = live ? live->Get() : nullptr;
                if (shown && shown->IsDestroying()) shown = nullptr;
                const std::string where =
                    " at " + TileText(x, y) + " layer " + std::to_string(layer);
                if (saved && !shown) {
                    Fault("the shown room lacks the saved " + *saved + where);
                } else if (!saved && shown) {
                    Fault("the shown room has " + shown->name + " where nothing is saved" + where);
                } else if (saved && shown && shown->name != *saved + "(Clone)" &&
                           !PictureWallCutShort(*saved, shown->name)) {
                    Fault("the shown room has " + shown->name + " where " + *saved + " is saved" +
                          where);
                }
            }
        }
    }
}

void SoakChecks::CheckGhosts() {
    GameManager& gm = *GameManager::instance;
    std::vector<const game::Enemy*> seen;
    bool empty = false;
    for (const auto& ref : gm.enemies) {
        const game::Enemy* e = ref.Get();
        if (!e) {
            empty = true;
            continue;
        }
        if (e->gameObject().IsDestroying())
            Fault("the ghost registry holds " + e->gameObject().name + ", which is destroyed");
        if (std::find(seen.begin(), seen.end(), e) != seen.end())
            Fault("the ghost registry holds " + e->gameObject().name + " twice");
        seen.push_back(e);
    }
    // An entry whose ghost went at this frame's end is dropped at the next turn; one that
    // outlives several turns is held on to.
    const bool turns = !gm.doingSetup && !gm.isGameOver;
    emptyGhostFrames_ = empty && turns ? emptyGhostFrames_ + 1 : 0;
    if (emptyGhostFrames_ > 2) Fault("the ghost registry keeps the entry of a ghost that is gone");
}

void SoakChecks::CheckSingletons() {
    int controllers = 0, soundManagers = 0;
    for (GameObject* o : world_.AllObjects()) {
        if (o->IsDestroying()) continue;
        controllers += static_cast<int>(o->GetComponents<GameManager>().size());
        soundManagers += static_cast<int>(o->GetComponents<game::SoundManager>().size());
    }
    const bool inGame = world_.ActiveScene() == "floor";
    if (controllers > 1 || (inGame && controllers != 1))
        Fault(std::to_string(controllers) + " game controllers in the scene " +
              world_.ActiveScene());
    if (soundManagers > 1 || (inGame && soundManagers != 1))
        Fault(std::to_string(soundManagers) + " sound managers in the scene " +
              world_.ActiveScene());
}

void SoakChecks::CheckRoutines() {
    std::vector<const engine::Component*> live;
    for (GameObject* o : world_.AllObjects())
        for (const auto& c : o->Components()) live.push_back(c.get());
    std::sort(live.begin(), live.end());
    for (const engine::Component* owner : world_.Routines().Owners())
        if (!std::binary_search(live.begin(), live.end(), owner))
            Fault("a routine is left to run on a component that is gone");
}

void SoakChecks::CheckClocks() {
    if (world_.time.time < lastGameTime_) Fault("game time ran backwards");
    lastGameTime_ = world_.time.time;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (gm != timerOf_ || gm->level != timerLevel_) {
        timerOf_ = gm;
        timerLevel_ = gm->level;
        lastTimeAlive_ = gm->timeAlive;
        return;
    }
    // StartCounting begins a run afresh from 0; any other fall is the clock going back.
    const bool restarted = gm->timeAlive <= world_.time.deltaTime + 1e-6f;
    if (gm->timeAlive < lastTimeAlive_ && !restarted)
        Fault("the run timer ran backwards, from " + std::to_string(lastTimeAlive_) + " to " +
              std::to_string(gm->timeAlive));
    lastTimeAlive_ = gm->timeAlive;
}

}  // namespace app
