// The soak's autoplay bot: plays the game as a player would, one frame at a time, through the
// scripted runs' input steps (RunScript.h) and nothing else. It reads the world only to decide:
//
//   - screens: the start screen, the warning and the splash are tapped away;
//   - exploring: Mark walks, by a breadth-first path over the shown room's tiles (a step is
//     open when a line cast between the two tiles meets no wall or furniture, as his own steps
//     are), to a door whose room he has not stood in on this floor, else to another door; a
//     door or path that does not give within a few seconds is left aside for a while;
//   - televisions: now and then he stands below one and presses up;
//   - danger: when a ghost (the stalker above all) is close, or the heartbeat quickens, he
//     goes to the room's nearest hiding place and presses into it; once no ghost is close and
//     the heartbeat is calm for a while he presses out again;
//   - exits: in the free run at once, in the story once a few rooms of the floor are seen;
//   - a stuck start (the story's door will not open): once no new door is left he hides in
//     the starting cupboard, stays in while the opening plays, and goes on when it lets him out.
//   - the stalker counts as near only while it can be seen: not while it waits out of sight
//     for its head start to end (behind the stuck door, after a death).
//
// Deaths, game overs and reloads are the game's own: the bot just goes on when Mark is back.
// Its choices are drawn from a generator of its own, seeded by the seed's name, so a soak of a
// seed plays the same way every time.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/RunScript.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class BoardManager;
class Player;
}  // namespace game

namespace app {

class SoakBot {
public:
    SoakBot(engine::World& world, const std::string& seedName);

    // The steps to play before the next frame: key presses and releases, then exactly one step
    // that plays frames (one frame, or a tap's two).
    std::vector<ScriptStep> Decide();

    int Hides() const { return hides_; }
    int TelevisionsSwitched() const { return televisions_; }

private:
    using Tile = std::pair<int, int>;
    enum class Mode { Explore, GoHide, Hidden, Leaving, Television };

    struct Room {
        int sx = 0, sy = 0, ex = 0, ey = 0;  // the shown room's corner tiles, inclusive
        bool Contains(Tile t) const {
            return t.first >= sx && t.first <= ex && t.second >= sy && t.second <= ey;
        }
    };
    struct Goal {
        Tile tile;         // where Mark must stand
        int pressX = 0;    // then the key to press there (0, 0: none; a door or exit acts
        int pressY = 0;    // by itself)
        std::string kind;  // "door", "exit", "hide", "tv"
    };

    std::vector<ScriptStep> Frames(int n);
    std::vector<ScriptStep> Hold(int x, int y);  // holds one direction (0, 0: none) for a frame
    std::vector<ScriptStep> TapScreens();

    // Reading the world.
    game::Player* Mark() const;
    Tile MarkTile(const game::Player& mark) const;
    std::optional<Room> ShownRoom(const game::BoardManager& board) const;
    bool InDanger(const game::Player& mark, const Room& room);
    std::vector<Goal> Doors(const game::BoardManager& board, const Room& room, Tile here);
    std::vector<Goal> Exits(const game::BoardManager& board, const Room& room) const;
    std::vector<Goal> Furniture(const game::BoardManager& board, const Room& room, bool hiding,
                                bool startingOnly = false) const;
    // The first step of a shortest open path from `from` to `to` inside the room, or none;
    // `intoTarget`: the last step, onto `to` itself, counts as open whatever stands there.
    std::optional<Tile> NextStep(const game::Player& mark, const Room& room, Tile from, Tile to,
                                 bool intoTarget = false);
    bool Open(const game::Player& mark, Tile a, Tile b);

    std::optional<Goal> ChooseGoal(const game::BoardManager& board, const Room& room, Tile here,
                                   bool danger);
    std::vector<ScriptStep> Walk(const game::Player& mark, const Room& room, Tile here);

    engine::World& world_;
    std::mt19937 rng_;
    int hides_ = 0;
    int televisions_ = 0;

    Mode mode_ = Mode::Explore;
    std::optional<Goal> goal_;
    int heldX_ = 0, heldY_ = 0;
    int tapCooldown_ = 0;
    int framesOnGoal_ = 0;  // frames spent going for the goal
    int framesStill_ = 0;   // frames Mark has not changed tile while he should walk
    int modeFrames_ = 0;    // frames in the current mode
    int calmFrames_ = 0;    // frames without danger, while hidden
    Tile lastTile_{-1, -1};
    std::uint64_t floorLoads_ = 0;  // scene loads seen, to forget a floor's rooms
    std::string lastScene_;
    const void* lastController_ = nullptr;
    int lastLevel_ = -1;
    std::size_t roomsBeforeExit_ = 4;             // an exit is taken once he has seen so many
    std::set<std::pair<int, int>> visitedCells_;  // room cells Mark stood in on this floor
    std::map<Tile, int> avoid_;                   // goal tiles left aside: frames still to wait
    std::set<Tile> televisionsDone_;
    float lastThrobInterval_ = 0;
    int throbQuickening_ = 0;  // frames left of a heartbeat that sped up
    // The open-step cache of the shown room, refreshed every so often (doors open, ghosts go).
    std::map<std::pair<Tile, Tile>, bool> open_;
    int openAge_ = 0;
    Room openRoom_{};
};

}  // namespace app
