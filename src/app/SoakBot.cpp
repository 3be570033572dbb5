#include "app/SoakBot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "effects/Throb.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "flow/GameManager.h"
#include "ghosts/Enemy.h"

namespace app {

using engine::GameObject;
using engine::KeyCode;
using engine::Vec2;
using game::BoardManager;
using game::GameManager;
using game::Player;

namespace {

// Frames, at the soak's usual 60 a second; the bot's patience does not need to follow --fps.
constexpr int TAP_EVERY = 45;             // screens are tapped this often
constexpr int STILL_LIMIT = 180;          // a walk that gets nowhere this long is given up
constexpr int GOAL_LIMIT = 1200;          // a goal not reached this long is given up
constexpr int AVOID_FOR = 900;            // a goal given up is left aside this long
constexpr int DOOR_WAIT = 90;             // standing on a door that does not take him
constexpr int PRESS_INTO_LIMIT = 120;     // pressing into a hiding place that does not open
constexpr int CALM_BEFORE_LEAVING = 150;  // no danger this long, and he leaves his hiding place
constexpr int LONGEST_HIDE = 60 * 60;     // and leaves anyway after a minute
constexpr int OPEN_CACHE_FRAMES = 30;     // open steps are looked at again this often
constexpr int STALKER_NEAR = 6;           // tiles, along both axes together
constexpr int GHOST_NEAR = 2;
constexpr float QUICK_HEARTBEAT = 0.75f;  // of the heartbeat's longest pause

const char* const HIDING_TYPES[] = {"ShowerInteraction", "StartingCupboardInteraction"};
const char* const TELEVISION_TYPES[] = {"TVInteraction", "TVInteractionEndroom",
                                        "TVStationInteraction", "TvInteractionStartroom"};

bool HasComponentNamed(const GameObject& o, const char* const* names, std::size_t count) {
    for (const auto& c : o.Components()) {
        if (!c->Type()) continue;
        for (std::size_t i = 0; i < count; ++i)
            if (c->Type()->name == names[i]) return true;
    }
    return false;
}

bool IsStalker(const game::Enemy& e) {
    return e.Type() && e.Type()->name == "Adam_Searching";
}

// Where the door at `tile` of `room` leads, as a step out of the room.
std::pair<int, int> DoorSide(const std::string& name, const std::pair<int, int>& tile, int sx,
                             int sy, int ex, int ey) {
    if (name.find("TopDoor") != std::string::npos) return {0, 1};
    if (name.find("BotDoor") != std::string::npos) return {0, -1};
    if (name.find("LeftDoor") != std::string::npos) return {-1, 0};
    if (name.find("RightDoor") != std::string::npos) return {1, 0};
    if (tile.second == ey) return {0, 1};
    if (tile.second == sy) return {0, -1};
    if (tile.first == sx) return {-1, 0};
    if (tile.first == ex) return {1, 0};
    return {0, 0};
}

bool IsDoorTileName(const std::string& name) {
    return name.find("TopDoor") != std::string::npos || name.find("BotDoor") != std::string::npos ||
           name.find("LeftDoor") != std::string::npos ||
           name.find("RightDoor") != std::string::npos;
}

std::pair<int, int> CellOf(std::pair<int, int> tile) {
    const int w = static_cast<int>(BoardManager::MAX_ROOM_SIZE.x);
    const int h = static_cast<int>(BoardManager::MAX_ROOM_SIZE.y);
    return {tile.first / w, tile.second / h};
}

KeyCode KeyOf(int x, int y) {
    if (x > 0) return KeyCode::RightArrow;
    if (x < 0) return KeyCode::LeftArrow;
    if (y > 0) return KeyCode::UpArrow;
    if (y < 0) return KeyCode::DownArrow;
    return KeyCode::None;
}

ScriptStep KeyStep(ScriptStep::Kind kind, KeyCode key) {
    ScriptStep s;
    s.kind = kind;
    s.key = key;
    return s;
}

}  // namespace

SoakBot::SoakBot(engine::World& world, const std::string& seedName)
    : world_(world), rng_(static_cast<std::uint32_t>(std::hash<std::string>{}(seedName))) {}

// ---------------------------------------------------------------- steps

std::vector<ScriptStep> SoakBot::Frames(int n) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Frames;
    s.frames = n;
    return {s};
}

std::vector<ScriptStep> SoakBot::Hold(int x, int y) {
    std::vector<ScriptStep> out;
    if (x != heldX_ || y != heldY_) {
        if (KeyCode old = KeyOf(heldX_, heldY_); old != KeyCode::None)
            out.push_back(KeyStep(ScriptStep::Kind::Release, old));
        if (KeyCode now = KeyOf(x, y); now != KeyCode::None)
            out.push_back(KeyStep(ScriptStep::Kind::Press, now));
        heldX_ = x;
        heldY_ = y;
    }
    std::vector<ScriptStep> frame = Frames(1);
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

std::vector<ScriptStep> SoakBot::TapScreens() {
    std::vector<ScriptStep> out = Hold(0, 0);
    if (tapCooldown_ > 0) return out;
    tapCooldown_ = TAP_EVERY;
    ScriptStep tap;
    if (GameManager::instance && engine::Camera::Main(world_)) {
        // The splash takes a tap on itself, which covers the camera's middle.
        tap.kind = ScriptStep::Kind::Tap;
        tap.point = engine::Camera::Main(world_)->gameObject().Position().XY();
    } else {
        tap.kind = ScriptStep::Kind::TapScreen;
        tap.point = {SCRIPT_SCREEN_WIDTH / 2.0f, SCRIPT_SCREEN_HEIGHT / 2.0f};
    }
    out.back() = tap;  // the tap plays its own two frames instead of the one
    return out;
}

// ---------------------------------------------------------------- reading the world

Player* SoakBot::Mark() const {
    GameObject* o = world_.FindWithTag("Player");
    return o && !o->IsDestroying() ? o->GetComponent<Player>() : nullptr;
}

SoakBot::Tile SoakBot::MarkTile(const Player& mark) const {
    const Vec2 p = mark.BodyPosition();
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

std::optional<SoakBot::Room> SoakBot::ShownRoom(const BoardManager& board) const {
    Room r;
    r.sx = static_cast<int>(std::lround(board.current_screen_start.x));
    r.sy = static_cast<int>(std::lround(board.current_screen_start.y));
    r.ex = static_cast<int>(std::lround(board.current_screen_end.x));
    r.ey = static_cast<int>(std::lround(board.current_screen_end.y));
    if (r.ex < r.sx || r.ey < r.sy) return std::nullopt;
    return r;
}

bool SoakBot::InDanger(const Player& mark, const Room& room) {
    bool danger = false;
    const Tile here = MarkTile(mark);
    if (GameManager* gm = GameManager::instance) {
        for (const auto& ref : gm->enemies) {
            const game::Enemy* e = ref.Get();
            if (!e || e->gameObject().IsDestroying() || !e->IsActiveAndEnabled()) continue;
            // Mark's own mirror companion walks with him.
            if (e->gameObject().Parent() == &mark.gameObject()) continue;
            const Vec2 p = e->BodyPosition();
            const int d = std::abs(static_cast<int>(std::lround(p.x)) - here.first) +
                          std::abs(static_cast<int>(std::lround(p.y)) - here.second);
            const bool stalker = IsStalker(*e);
            // Out of sight, waiting for its head start to end (behind the story's stuck door
            // too): nothing a player could see coming.
            if (stalker && e->isGivingHeadStart) continue;
            if (stalker ? d <= STALKER_NEAR
                        : d <= GHOST_NEAR && room.Contains({static_cast<int>(std::lround(p.x)),
                                                            static_cast<int>(std::lround(p.y))}))
                danger = true;
        }
    }
    // A quickening heartbeat is the stalker's warning before he is seen.
    if (GameObject* child = mark.gameObject().FindChild("Throb")) {
        if (auto* throb = child->GetComponent<game::Throb>()) {
            const float interval = throb->SecondsBetweenThrobs();
            if (throb->isGoing && interval < lastThrobInterval_ &&
                interval < QUICK_HEARTBEAT * throb->maxSecondsBetweenThrobs)
                throbQuickening_ = CALM_BEFORE_LEAVING;
            lastThrobInterval_ = interval;
            if (!throb->isGoing) throbQuickening_ = 0;
        }
    }
    if (throbQuickening_ > 0) {
        --throbQuickening_;
        danger = true;
    }
    return danger;
}

std::vector<SoakBot::Goal> SoakBot::Doors(const BoardManager& board, const Room& room, Tile here) {
    std::vector<Goal> doors;
    for (int x = room.sx; x <= room.ex; ++x) {
        for (int y = room.sy; y <= room.ey; ++y) {
            const game::tile* t = board.savedStaticObjects.Get(x, y);
            if (!t || !t->layer_0 || !IsDoorTileName(*t->layer_0)) continue;
            if (Tile{x, y} == here) continue;  // the door he came in by
            Goal g;
            g.tile = {x, y};
            g.kind = "door";
            doors.push_back(g);
        }
    }
    return doors;
}

std::vector<SoakBot::Goal> SoakBot::Exits(const BoardManager& board, const Room& room) const {
    std::vector<Goal> exits;
    for (int x = room.sx; x <= room.ex; ++x) {
        for (int y = room.sy; y <= room.ey; ++y) {
            const auto* live = board.loadedObjects_1.Get(x, y);
            const GameObject* o = live ? live->Get() : nullptr;
            if (!o || o->IsDestroying()) continue;
            if (o->tag == "Exit" || o->tag == "BurnedExit") {
                Goal g;
                g.tile = {x, y};
                g.kind = "exit";
                exits.push_back(g);
            }
        }
    }
    return exits;
}

std::vector<SoakBot::Goal> SoakBot::Furniture(const BoardManager& board, const Room& room,
                                              bool hiding, bool startingOnly) const {
    static const char* const STARTING[] = {"StartingCupboardInteraction"};
    std::vector<Goal> out;
    for (int x = room.sx; x <= room.ex; ++x) {
        for (int y = room.sy; y <= room.ey; ++y) {
            const auto* live = board.loadedObjects_1.Get(x, y);
            const GameObject* o = live ? live->Get() : nullptr;
            if (!o || o->IsDestroying()) continue;
            const bool fits =
                startingOnly ? HasComponentNamed(*o, STARTING, std::size(STARTING))
                : hiding     ? HasComponentNamed(*o, HIDING_TYPES, std::size(HIDING_TYPES))
                             : HasComponentNamed(*o, TELEVISION_TYPES, std::size(TELEVISION_TYPES));
            if (!fits) continue;
            // The tile in front of the piece, and the press towards it from there.
            Goal g;
            g.kind = hiding ? "hide" : "tv";
            if (o->tag == "Top") {
                g.tile = {x, y - 1};
                g.pressY = 1;
            } else if (o->tag == "Right" && hiding) {
                g.tile = {x - 1, y};
                g.pressX = 1;
            } else if (o->tag == "Left" && hiding) {
                g.tile = {x + 1, y};
                g.pressX = -1;
            } else {
                continue;
            }
            if (room.Contains(g.tile)) out.push_back(g);
        }
    }
    return out;
}

bool SoakBot::Open(const Player& mark, Tile a, Tile b) {
    const auto key = std::make_pair(a, b);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::uint32_t mask = mark.blockingLayer.value | mark.furnatureLayer.value;
    const Vec2 from{static_cast<float>(a.first), static_cast<float>(a.second)};
    const Vec2 to{static_cast<float>(b.first), static_cast<float>(b.second)};
    const bool open = !engine::Physics2D::Of(world_).Linecast(from, to, mask);
    open_[key] = open;
    return open;
}

std::optional<SoakBot::Tile> SoakBot::NextStep(const Player& mark, const Room& room, Tile from,
                                               Tile to, bool intoTarget) {
    if (from == to) return std::nullopt;
    std::map<Tile, Tile> came;
    std::deque<Tile> queue{from};
    came[from] = from;
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!queue.empty()) {
        const Tile t = queue.front();
        queue.pop_front();
        if (t == to) break;
        for (const auto& d : dirs) {
            const Tile n{t.first + d[0], t.second + d[1]};
            if (!room.Contains(n) || came.count(n)) continue;
            if (!(intoTarget && n == to) && !Open(mark, t, n)) continue;
            came[n] = t;
            queue.push_back(n);
        }
    }
    if (!came.count(to)) return std::nullopt;
    Tile t = to;
    while (came[t] != from) t = came[t];
    return t;
}

// ---------------------------------------------------------------- deciding

std::optional<SoakBot::Goal> SoakBot::ChooseGoal(const BoardManager& board, const Room& room,
                                                 Tile here, bool danger) {
    auto usable = [&](const Goal& g) { return !avoid_.count(g.tile) && g.tile != here; };
    auto pick = [&](std::vector<Goal> goals) -> std::optional<Goal> {
        goals.erase(
            std::remove_if(goals.begin(), goals.end(), [&](const Goal& g) { return !usable(g); }),
            goals.end());
        if (goals.empty()) return std::nullopt;
        return goals[std::uniform_int_distribution<std::size_t>(0, goals.size() - 1)(rng_)];
    };
    if (danger) {
        // The nearest hiding place.
        std::vector<Goal> hides = Furniture(board, room, true);
        std::optional<Goal> best;
        int bestDistance = 1 << 30;
        for (const Goal& g : hides) {
            if (avoid_.count(g.tile)) continue;
            const int d =
                std::abs(g.tile.first - here.first) + std::abs(g.tile.second - here.second);
            if (d < bestDistance) {
                bestDistance = d;
                best = g;
            }
        }
        if (best) return best;
    }
    if (visitedCells_.size() >= roomsBeforeExit_)
        if (auto exit = pick(Exits(board, room))) return exit;
    if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) {
        std::vector<Goal> tvs = Furniture(board, room, false);
        tvs.erase(std::remove_if(tvs.begin(), tvs.end(),
                                 [&](const Goal& g) { return televisionsDone_.count(g.tile); }),
                  tvs.end());
        if (auto tv = pick(tvs)) return tv;
    }
    // Doors to rooms not yet stood in first.
    std::vector<Goal> doors = Doors(board, room, here);
    std::vector<Goal> fresh;
    for (const Goal& g : doors) {
        const game::tile* t = board.savedStaticObjects.Get(g.tile.first, g.tile.second);
        const auto side = DoorSide(t && t->layer_0 ? *t->layer_0 : std::string(), g.tile, room.sx,
                                   room.sy, room.ex, room.ey);
        const Tile beyond{g.tile.first + side.first, g.tile.second + side.second};
        if (!visitedCells_.count(CellOf(beyond))) fresh.push_back(g);
    }
    if (auto door = pick(fresh)) return door;
    // The story's door will not give: once every new way is tried, the starting cupboard is
    // what lets him past it, before going back over old ground.
    if (GameManager::instance && GameManager::instance->isDoorStuck)
        if (auto hide = pick(Furniture(board, room, true, true))) return hide;
    if (auto door = pick(doors)) return door;
    // A room whose only door is the one he came in by: back through it. Facing it clears the
    // lock his arrival set, and the door takes him.
    if (const game::tile* t = board.savedStaticObjects.Get(here.first, here.second);
        t && t->layer_0 && IsDoorTileName(*t->layer_0) && !avoid_.count(here)) {
        const auto side = DoorSide(*t->layer_0, here, room.sx, room.sy, room.ex, room.ey);
        Goal back;
        back.tile = here;
        back.pressX = side.first;
        back.pressY = side.second;
        back.kind = "back";
        return back;
    }
    // Nowhere to go: a stuck door (the story's start) gives way once he has hidden.
    if (auto hide = pick(Furniture(board, room, true))) return hide;
    // Else a few steps to anywhere, and a look again from there.
    Goal wander;
    wander.tile = {
        std::uniform_int_distribution<int>(room.sx + 1, std::max(room.sx + 1, room.ex - 1))(rng_),
        std::uniform_int_distribution<int>(room.sy + 1, std::max(room.sy + 1, room.ey - 1))(rng_)};
    wander.kind = "wander";
    return usable(wander) ? std::optional<Goal>(wander) : std::nullopt;
}

std::vector<ScriptStep> SoakBot::Walk(const Player& mark, const Room& room, Tile here) {
    const Goal& g = *goal_;
    if (here == g.tile) {
        framesStill_ = 0;
        if (g.kind == "tv") {
            if (modeFrames_ >= 4) {
                televisionsDone_.insert(g.tile);
                ++televisions_;
                goal_.reset();
                return Hold(0, 0);
            }
            return Hold(g.pressX, g.pressY);
        }
        if (g.kind == "hide") {
            if (++framesOnGoal_ > PRESS_INTO_LIMIT) {
                avoid_[g.tile] = AVOID_FOR;
                goal_.reset();
                return Hold(0, 0);
            }
            return Hold(g.pressX, g.pressY);
        }
        if (g.kind == "wander") {
            goal_.reset();
            return Hold(0, 0);
        }
        if (g.kind == "back") {
            if (++framesOnGoal_ > DOOR_WAIT) {
                avoid_[g.tile] = AVOID_FOR;
                goal_.reset();
                return Hold(0, 0);
            }
            // A press turns him to the door; let go, and the door takes him.
            return framesOnGoal_ < 3 ? Hold(g.pressX, g.pressY) : Hold(0, 0);
        }
        // A door or an exit acts by itself once he stands on it.
        if (++framesOnGoal_ > DOOR_WAIT) {
            avoid_[g.tile] = AVOID_FOR;
            goal_.reset();
        }
        return Hold(0, 0);
    }
    if (mode_ == Mode::Television) modeFrames_ = 0;
    // A door is walked into even when it holds, as a player tries it: the stuck one rattles,
    // and the walk is given up once it gets nowhere.
    const std::optional<Tile> next = NextStep(mark, room, here, g.tile, g.kind == "door");
    if (!next || ++framesOnGoal_ > GOAL_LIMIT || framesStill_ > STILL_LIMIT) {
        avoid_[g.tile] = AVOID_FOR;
        goal_.reset();
        return Hold(0, 0);
    }
    return Hold(next->first - here.first, next->second - here.second);
}

std::vector<ScriptStep> SoakBot::Decide() {
    if (tapCooldown_ > 0) --tapCooldown_;
    for (auto it = avoid_.begin(); it != avoid_.end();)
        it = --it->second <= 0 ? avoid_.erase(it) : std::next(it);

    GameManager* gm = GameManager::instance;
    if (!gm) return TapScreens();  // the start screen
    if (gm != lastController_ || gm->level != lastLevel_) {
        // A new level: a new floor, or the same one built again.
        lastController_ = gm;
        lastLevel_ = gm->level;
        visitedCells_.clear();
        avoid_.clear();
        televisionsDone_.clear();
        // Some floors are left soon, some explored at length.
        roomsBeforeExit_ = std::uniform_int_distribution<std::size_t>(2, 12)(rng_);
        goal_.reset();
        mode_ = Mode::Explore;
        open_.clear();
    }
    if (gm->doingSetup) return TapScreens();
    Player* mark = Mark();
    auto* board = gm->gameObject().GetComponent<BoardManager>();
    if (!mark || !board || mark->IsDead() || gm->isGameOver || mark->changingRoom ||
        mark->isBeingControlled || mark->isForceMoving)
        return Hold(0, 0);
    const std::optional<Room> room = ShownRoom(*board);
    if (!room) return Hold(0, 0);

    if (openRoom_.sx != room->sx || openRoom_.sy != room->sy || ++openAge_ > OPEN_CACHE_FRAMES) {
        open_.clear();
        openAge_ = 0;
        openRoom_ = *room;
    }
    const Tile here = MarkTile(*mark);
    if (here != lastTile_) {
        lastTile_ = here;
        framesStill_ = 0;
    } else {
        ++framesStill_;
    }
    if (!mark->isMoving) visitedCells_.insert(CellOf(here));
    const bool danger = InDanger(*mark, *room);
    ++modeFrames_;

    switch (mode_) {
        case Mode::Hidden: {
            // The story's opening plays while he hides; he stays in until it is over.
            calmFrames_ = danger || gm->isStartingCutscene ? 0 : calmFrames_ + 1;
            if (mark->IsSpriteVisible()) {
                // Let out by the game (a cut-scene ended, the piece went away).
                mode_ = Mode::Explore;
                goal_.reset();
                return Hold(0, 0);
            }
            if (calmFrames_ > CALM_BEFORE_LEAVING || modeFrames_ > LONGEST_HIDE) {
                mode_ = Mode::Leaving;
                modeFrames_ = 0;
            }
            return Hold(0, 0);
        }
        case Mode::Leaving: {
            if (mark->IsSpriteVisible()) {
                mode_ = Mode::Explore;
                goal_.reset();
                return Hold(0, 0);
            }
            const int x = goal_ ? -goal_->pressX : 0, y = goal_ ? -goal_->pressY : -1;
            // Pressed on and off, as a player pressing again when the first press did nothing.
            if ((modeFrames_ / 60) % 2 == 1) return Hold(0, 0);
            return Hold(x, y);
        }
        default:
            break;
    }

    if (!mark->IsSpriteVisible()) {
        if (mode_ == Mode::GoHide && goal_) {
            // The press took him in. Seen here, before an unseen Mark is taken for one in bed.
            ++hides_;
            mode_ = Mode::Hidden;
            modeFrames_ = 0;
            calmFrames_ = 0;
            return Hold(0, 0);
        }
        // In bed before the wake-up (or inside a television's switch): a press wakes him.
        goal_.reset();
        return (modeFrames_ / 10) % 2 ? Hold(0, -1) : Hold(0, 0);
    }
    if (danger && (!goal_ || goal_->kind != "hide")) goal_.reset();
    if (!goal_) {
        goal_ = ChooseGoal(*board, *room, here, danger);
        framesOnGoal_ = 0;
        framesStill_ = 0;  // time spent in bed or hidden is no walk that got nowhere
        modeFrames_ = 0;
        mode_ = goal_ && goal_->kind == "hide" ? Mode::GoHide
                : goal_ && goal_->kind == "tv" ? Mode::Television
                                               : Mode::Explore;
        if (!goal_) return Hold(0, 0);
    }
    return Walk(*mark, *room, here);
}

}  // namespace app
