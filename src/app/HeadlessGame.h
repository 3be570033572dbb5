// The real game in the headless engine, as the tools start it (`vesperholt floor`, `vesperholt
// run`): every game component registered, the assets loaded and checked, the generator started
// from a fixed state, the command line's field overrides given to the world, and the scene
// "floor" loaded at the level asked for. The same options always make the same game.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace game {
class BoardManager;
class GameManager;
}  // namespace game

namespace app {

// A failure with the exit code a tool ends with: 1 a data error, 2 a bad argument.
struct ToolError {
    int code;
    std::string message;
};

// The options every headless tool shares.
struct HeadlessOptions {
    std::optional<std::string> seed;  // the game seed; without it the seed list picks one
    int level = 1;                    // 1 .. LEVEL_SEED_COUNT - 1
    bool freeGame = false;
    std::vector<std::string> sets;  // Component.field=value, in order
};

// The value of the option at args[i], the argument after it, moving i onto it; ToolError 2 when
// there is none.
const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i);
// The number the whole of `text` spells, if it spells one.
std::optional<double> ReadNumber(const std::string& text);

// Reads the shared option at args[i] (--seed TEXT, --level N, --free, --set C.field=VALUE),
// moving i past its value. False when args[i] is none of them; a bad value throws ToolError 2.
bool ReadHeadlessOption(const std::vector<std::string>& args, std::size_t& i,
                        HeadlessOptions& options);

// The first line of a log that means the game could not be made as its data says (a missing
// template, a failed scene-loaded handler); empty when there is none.
std::string DataFault(const std::vector<std::string>& lines);

class HeadlessGame {
public:
    // Loads the assets (ToolError 1) and makes the world with the overrides (ToolError 2). The
    // log is kept off stderr from here on: a tool's own lines are the only ones it prints.
    // `loaded`, when given, is the game's data already loaded and checked (tests share one).
    explicit HeadlessGame(const HeadlessOptions& options, const engine::Assets* loaded = nullptr);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::World& World() { return *world_; }
    const engine::Assets& Assets() const { return *assets_; }
    const engine::LogCapture& LogLines() const { return log_; }

    // Brings the controller to the load before the asked-for level (nothing for level 1): the
    // floor is loaded once and played for a frame, then the count set back. `ending` makes the
    // next load the ending room (the load after a win), counted as `level`.
    void PrepareLevel(int level, bool ending);
    // Loads the scene "floor" (the asked-for level once PrepareLevel has run). ToolError 1 when
    // it makes no controller with a floor generator.
    void LoadFloor();
    // Throws ToolError 1 with the first data fault logged so far.
    void ThrowOnDataFault() const;

    game::GameManager& Controller() const;
    game::BoardManager& Board() const;

private:
    std::unique_ptr<engine::Assets> own_;
    const engine::Assets* assets_ = nullptr;
    engine::LogCapture log_;
    std::optional<engine::World> world_;
};

}  // namespace app
