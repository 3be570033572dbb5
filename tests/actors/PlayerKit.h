// A small stage for the player's scenario tests: the scene "player_stage" (the real controller
// without its floor generator, the sound manager and a camera; tests/data/player), a hand-built
// room of tiles around the camera, and a stand-in for the floor generator that writes down each
// room change and puts the player on the far door, as the real one does through TeleportMark.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/FloorBuilder.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "support/GameAssets.h"

namespace player_kit {

using engine::GameObject;
using engine::Vec2;

class FakeFloorBuilder : public engine::Component, public game::FloorBuilder {
public:
    struct Call {
        std::string door;
        Vec2 at;
    };
    std::vector<Call> calls;
    // Where the player lands after leaving through a door of each kind.
    std::map<std::string, Vec2> arrival;

    void SetupScene(int) override {}
    void SetupEndingRoomScene() override {}
    void ChangeRoomTopDoor(Vec2 d) override { Record("TopDoor", d); }
    void ChangeRoomBotDoor(Vec2 d) override { Record("BotDoor", d); }
    void ChangeRoomLeftDoor(Vec2 d) override { Record("LeftDoor", d); }
    void ChangeRoomRightDoor(Vec2 d) override { Record("RightDoor", d); }

private:
    void Record(const std::string& door, Vec2 d) {
        calls.push_back({door, d});
        auto it = arrival.find(door);
        if (it == arrival.end()) return;
        if (GameObject* p = GetWorld().FindWithTag("Player"))
            for (auto* player : p->GetComponents<game::Player>()) player->TeleportMark(it->second);
    }
};

// The stage's camera looks at (15, 20); the player starts there, in the middle of the screen, so
// taps are easy to place by section.
inline constexpr Vec2 START{15, 20};

// The game's assets with the stage's template and scene added.
const engine::Assets& StageAssets();

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
        world = std::make_unique<engine::World>(StageAssets());
        world->LoadSceneNow("player_stage");
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        floor = gm->gameObject().AddComponent<FakeFloorBuilder>();
        gm->boardScript = floor;
    }
    void TearDown() override {
        world.reset();
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
    }

    // Mark from his template, shown (as the wake-up would) and settled for a frame.
    game::Player* MakePlayer(Vec2 at = START) {
        GameObject* mark = world->Instantiate("Prefabs\\Mark", {at.x, at.y, 0});
        EXPECT_NE(mark, nullptr);
        if (!mark) return nullptr;
        mark->GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
        world->StepFrames(1);
        return mark->GetComponent<game::Player>();
    }

    GameObject* Tile(const std::string& name, const std::string& tag, const char* layer, Vec2 at,
                     bool trigger) {
        GameObject* o = world->CreateObject(name);
        o->tag = tag;
        o->layer = engine::LayerMask::NameToLayer(layer);
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = trigger ? Vec2{0.9f, 0.9f} : Vec2{1, 1};
        box->isTrigger = trigger;
        return o;
    }
    GameObject* Wall(Vec2 at, const std::string& name = "Wall") {
        return Tile(name, "Wall", "BlockingLayer", at, false);
    }
    GameObject* Door(const std::string& name, const std::string& tag, Vec2 at) {
        return Tile(name, tag, "PassableDoor", at, true);
    }

    // Two rooms one above the other: his room's top door at (15, 21) leads to the bottom door
    // of the room above at (15, 23).
    void TwoRooms() {
        Door("TopDoor(Clone)", "TopDoor", {15, 21});
        Door("BotDoor(Clone)", "BotDoor", {15, 23});
        floor->arrival["TopDoor"] = {15, 23};
        floor->arrival["BotDoor"] = {15, 21};
    }

    void Press(engine::KeyCode key) { engine::Input::Of(*world).PressKey(key); }
    void Release(engine::KeyCode key) { engine::Input::Of(*world).ReleaseKey(key); }
    // A finger down and up at a world point, seen next frame as one ended touch.
    void TapAt(Vec2 worldPoint, int finger = 0) {
        Vec2 s = ScreenOf(worldPoint);
        engine::Input::Of(*world).BeginTouch(finger, s);
        engine::Input::Of(*world).EndTouch(finger, s);
    }
    Vec2 ScreenOf(Vec2 worldPoint) {
        engine::Camera* camera = engine::Camera::Main(*world);
        return camera->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0}).XY();
    }
    void Seconds(double s) { world->RunSeconds(s); }
    static engine::Animator& AnimatorOf(game::Player* p) {
        return *p->gameObject().GetComponent<engine::Animator>();
    }

    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    FakeFloorBuilder* floor = nullptr;
};

}  // namespace player_kit
