// The furniture tests' stage: the player's stage (the real controller, sound manager, camera at
// (15, 20) and Mark) with pieces made from the game's own templates, placed as the floor
// generator places them, and the run trace caught for the sounds and words they report.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "actors/PlayerKit.h"
#include "engine/Trace.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace furniture_kit {

using engine::GameObject;
using engine::Vec2;

class FurnitureStage : public player_kit::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        events.clear();
        sink_ = std::make_unique<engine::trace::ScopedSink>(
            [this](std::string_view event, const engine::Json& fields) {
                events.emplace_back(std::string(event), fields);
            });
    }
    void TearDown() override {
        sink_.reset();
        Stage::TearDown();
    }

    // A piece from its template on tile `at`; pieces against the top wall lean into it as the
    // floor generator sets them.
    GameObject* Piece(const std::string& name, Vec2 at) {
        GameObject* o = world->Instantiate("Prefabs\\" + name, {at.x, at.y, 0});
        EXPECT_NE(o, nullptr) << name;
        if (o && o->tag == "Top") o->SetPosition(o->Position() + engine::Vec3{0, 0.6f, 0});
        return o;
    }

    static engine::Animator& Anim(GameObject* o) { return *o->GetComponent<engine::Animator>(); }
    static bool Shown(GameObject* o) {
        auto* r = o->GetComponent<engine::SpriteRenderer>();
        return r && r->Enabled();
    }
    static std::string Sprite(GameObject* o) {
        return o->GetComponent<engine::SpriteRenderer>()->sprite;
    }

    // The clips of the "sound" events from `source` whose names start with `clip`, in order.
    // The sound manager's effects are all "sfx", Mark's torch clicks among them; a piece's
    // own source reports under the piece's name.
    std::vector<std::string> Sounds(const std::string& source, const std::string& clip = "") const {
        std::vector<std::string> out;
        for (const auto& [event, fields] : events) {
            if (event != "sound" || fields.value("source", "") != source) continue;
            std::string name = fields.value("clip", "");
            if (name.rfind(clip, 0) == 0) out.push_back(std::move(name));
        }
        return out;
    }
    // A piece's sounds: those on its own source and those it asked of the sound manager
    // (named starting with one of `clips`), in order.
    std::vector<std::string> PieceSounds(const GameObject* piece,
                                         std::initializer_list<const char*> clips) const {
        std::vector<std::string> out;
        for (const auto& [event, fields] : events) {
            if (event != "sound") continue;
            const std::string source = fields.value("source", "");
            std::string name = fields.value("clip", "");
            bool asked = false;
            for (const char* c : clips) asked = asked || name.rfind(c, 0) == 0;
            if (source == piece->name || (source == "sfx" && asked)) out.push_back(std::move(name));
        }
        return out;
    }
    std::vector<std::string> Texts(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& [event, fields] : events)
            if (event == "text" && fields.value("object", "") == object)
                out.push_back(fields.value("text", ""));
        return out;
    }

    void Tap(Vec2 worldPoint) {
        TapAt(worldPoint);
        world->StepFrames(1);
    }
    void Hold(engine::KeyCode key, double seconds) {
        Press(key);
        Seconds(seconds);
        Release(key);
        world->StepFrames(1);
    }

    std::vector<std::pair<std::string, engine::Json>> events;

private:
    std::unique_ptr<engine::trace::ScopedSink> sink_;
};

}  // namespace furniture_kit
