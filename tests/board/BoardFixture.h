// Shared fixtures of the floor-generation tests: the real assets plus a few test templates, a
// component that keeps a counter across room changes and hears the room-change event, a player
// stand-in that accepts teleports, and worlds with a floor loaded the way the game loads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/StateLoadable.h"
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace board_test {

// Keeps `value` across its room being taken down; notes what it hears and when it was loaded.
class SavedThing : public engine::Component, public game::StateLoadable {
public:
    std::string prefab = "SavedThing";
    int value = 0;
    int loads = 0;
    bool started = false;
    bool startedBeforeLoad = false;
    std::vector<engine::Vec2> heard;

    std::string PrefabName() const override { return prefab; }
    bool LoadState(const game::States& states) override;
    game::States SaveState() override;
    void OnEnable() override;
    void Start() override { started = true; }
    void OnDestroy() override;

    // What every SavedThing went through, in order: "enable@x,y", "save@x,y" and
    // "heard@x,y x,y" (its own tile, then the door it heard of).
    static std::vector<std::string>& Journal();

private:
    int subscription_ = 0;
};

// Stands in for the player's component: a teleport puts the object on the tile at once.
class Teleported : public engine::Component, public game::TeleportTarget {
public:
    void TeleportMark(engine::Vec2 position) override { gameObject().SetPosition(position); }
};

// The real assets with tests/data/board/templates added; the test components are registered.
const engine::Assets& BoardAssets();

// A world with the controller and its floor generator made from the real templates.
class FloorWorld {
public:
    // `overrides` are "Component.field=value" as the floor tool takes them.
    explicit FloorWorld(const std::vector<std::string>& overrides = {});
    ~FloorWorld();
    FloorWorld(const FloorWorld&) = delete;
    FloorWorld& operator=(const FloorWorld&) = delete;

    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::BoardManager* board = nullptr;
    std::uint32_t markBlocking = 0;  // the layers the player's steps are stopped by

    // Leaves the shown room through its door on a side ('T', 'B', 'L', 'R') as the player does,
    // then steps a frame. False when the room has no door there.
    bool Walk(char side);
    std::string Layer0(int x, int y) const;
    std::string Layer1(int x, int y) const;
    engine::Vec2 PlayerPosition() const;
};

// Where the shown room's door whose name holds `name` stands, or (-1, -1).
engine::Vec2 FindDoor(const game::BoardManager& b, const char* name);

// Empty when the player, just put on the arrival door by walking out through `side` ('T', 'B',
// 'L', 'R'), can take one step into the new room: he stands on a door of the side he came in by,
// the tile just inside is the room's floor, and no wall or furniture stops a step onto it.
// Otherwise what stops him.
std::string WhyNoStepIn(const FloorWorld& f, char side);

// A world with only the controller and the floor generator on one object and a camera; no
// floor is set up.
class BareBoard {
public:
    BareBoard();
    ~BareBoard();
    BareBoard(const BareBoard&) = delete;
    BareBoard& operator=(const BareBoard&) = delete;

    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::BoardManager* board = nullptr;
    engine::GameObject* camera = nullptr;
};

// Draws `n` integer draws with bounds [a, b) from a copy of the generator's state and returns
// the state they leave, to compare draw counts without disturbing the sequence.
engine::Random::State StateAfterDraws(int n, int a, int b);

}  // namespace board_test
