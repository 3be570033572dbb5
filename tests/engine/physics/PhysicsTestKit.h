// Helpers for the physics tests: objects with colliders made in code, and a component that writes
// down every trigger callback its object hears, with the frame it came in.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Project.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"

namespace physics_test {

inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Writes "frame Self:Kind(Other)" for each callback.
class Recorder : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("Enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("Stay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("Exit", other); }

private:
    void Note(const char* kind, engine::Collider2D& other) {
        Heard().push_back(std::to_string(GetWorld().time.frameCount) + " " + gameObject().name +
                          ":" + kind + "(" + other.gameObject().name + ")");
    }
};

// Runs a hook from the game's side of the frame: Update, or a trigger callback.
class Hook : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void(engine::Collider2D&)> onEnter;
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        if (onEnter) onEnter(other);
    }
};

inline engine::BoxCollider2D* AddBox(engine::World& world, const std::string& name, engine::Vec2 at,
                                     const char* layer = "BlockingLayer", bool trigger = false) {
    engine::GameObject* o = world.CreateObject(name);
    o->layer = engine::LayerMask::NameToLayer(layer);
    o->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = trigger;
    return box;
}

inline std::uint32_t Mask(const char* layer) {
    return engine::LayerMask::GetMask({layer});
}

}  // namespace physics_test
