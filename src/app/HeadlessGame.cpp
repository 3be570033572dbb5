#include "app/HeadlessGame.h"

#include "app/StartScene.h"

#include <cmath>
#include <stdexcept>

#include "app/GameRegistry.h"
#include "board/BoardManager.h"
#include "effects/EffectRandom.h"
#include "engine/DataError.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace app {

using game::GameManager;

namespace {

int ReadLevel(const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    if (!n || *n != std::floor(*n) || *n < 1 || *n >= GameManager::LEVEL_SEED_COUNT)
        throw ToolError{2, "--level: expected a whole number from 1 to " +
                               std::to_string(GameManager::LEVEL_SEED_COUNT - 1) + ", got " + v};
    return static_cast<int>(*n);
}

// The singletons belong to the world that made them; a tool's world starts with none.
void ForgetSingletons() {
    GameManager::instance = nullptr;
    game::SoundManager::instance = nullptr;
}

}  // namespace

const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw ToolError{2, args[i] + " needs a value"};
    return args[++i];
}

std::optional<double> ReadNumber(const std::string& text) {
    std::size_t used = 0;
    double n = 0;
    try {
        n = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(n)) return std::nullopt;
    return n;
}

bool ReadHeadlessOption(const std::vector<std::string>& args, std::size_t& i,
                        HeadlessOptions& options) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& { return OptionValue(args, i); };
    if (a == "--seed") {
        options.seed = value();
        if (options.seed->empty()) throw ToolError{2, "--seed needs a value"};
    } else if (a == "--level") {
        options.level = ReadLevel(value());
    } else if (a == "--free") {
        options.freeGame = true;
    } else if (a == "--set") {
        const std::string& v = value();
        if (v.find('=') == std::string::npos)
            throw ToolError{2, "--set expects Component.field=value, got \"" + v + "\""};
        options.sets.push_back(v);
    } else {
        return false;
    }
    return true;
}

std::string DataFault(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.rfind("Instantiate: no template", 0) == 0 ||
            line.rfind("scene-loaded handler failed", 0) == 0)
            return line;
    return {};
}

HeadlessGame::HeadlessGame(const HeadlessOptions& options, const engine::Assets* loaded)
    : assets_(loaded) {
    engine::SetLogEcho(false);
    game::RegisterGameComponents();
    if (!assets_) {
        own_ = std::make_unique<engine::Assets>();
        try {
            own_->Load(engine::Assets::DefaultRoot());
            RequireGameScene(*own_);
        } catch (const engine::DataError& e) {
            throw ToolError{1, e.what()};
        }
        assets_ = own_.get();
    }
    ForgetSingletons();
    // Without --seed the controller picks one from its list with the generator: start it from a
    // fixed state so the pick, like everything after it, is the same on every run.
    engine::Random::InitState(0);
    game::EffectRandom::Reset();
    world_.emplace(*assets_);
    // Overrides reach every component of their type made from data in this world, the
    // controller's among them, before any of its steps run.
    std::vector<std::string> assignments = options.sets;
    if (options.seed)
        assignments.push_back("GameManager.GameSeed=" + engine::Json(*options.seed).dump());
    if (options.freeGame) assignments.push_back("GameManager.isFreeGame=true");
    for (const std::string& a : assignments)
        if (std::string error; !world_->AddFieldOverride(a, &error))
            throw ToolError{2, "--set: " + error};
}

HeadlessGame::~HeadlessGame() {
    world_.reset();
    ForgetSingletons();
}

void HeadlessGame::PrepareLevel(int level, bool ending) {
    if (level <= 1 && !ending) return;
    LoadFloor();
    // The game plays a frame or more before the next level; the generator's start step has run
    // by then.
    world_->Step(world_->frameTime);
    GameManager& gm = Controller();
    // After a win the next load is the ending room; it counts as the level after.
    gm.level = ending ? level : level - 1;
    gm.isGameWon = ending;
    // A later floor of the story comes after the opening, whose cut-scene freed the starting
    // room's door for good; the free run sticks it again for every floor's own opening.
    if (!gm.isFreeGame) gm.isDoorStuck = false;
}

void HeadlessGame::LoadFloor() {
    world_->LoadSceneNow("floor");
    if (!GameManager::instance) throw ToolError{1, "the scene \"floor\" made no game controller"};
    if (!GameManager::instance->gameObject().GetComponent<game::BoardManager>())
        throw ToolError{1, "the game controller has no BoardManager"};
}

void HeadlessGame::ThrowOnDataFault() const {
    if (std::string fault = DataFault(log_.Lines()); !fault.empty()) throw ToolError{1, fault};
}

GameManager& HeadlessGame::Controller() const {
    if (!GameManager::instance) throw ToolError{1, "the game controller is gone"};
    return *GameManager::instance;
}

game::BoardManager& HeadlessGame::Board() const {
    auto* board = Controller().gameObject().GetComponent<game::BoardManager>();
    if (!board) throw ToolError{1, "the game controller has no BoardManager"};
    return *board;
}

}  // namespace app
