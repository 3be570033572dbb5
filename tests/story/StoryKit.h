// The story's set pieces on the player's stage: the real controller and sound manager, Mark from
// his template, and the set pieces made from their own templates.
#pragma once

#include <string>

#include "actors/PlayerKit.h"
#include "board/StateLoadable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"

namespace story_kit {

using engine::GameObject;
using engine::Vec2;

class StoryStage : public player_kit::Stage {
protected:
    GameObject* Make(const std::string& templateName, Vec2 at) {
        GameObject* o = world->Instantiate("Prefabs\\" + templateName, {at.x, at.y, 0});
        EXPECT_NE(o, nullptr) << templateName;
        return o;
    }
    // The same piece made again with the pairs it saved, as a room shown again would be.
    GameObject* Remake(const std::string& templateName, Vec2 at, const game::States& saved) {
        GameObject* o = Make(templateName, at);
        for (auto* s : o->GetComponents<game::StateLoadable>()) s->LoadState(saved);
        return o;
    }
    static bool Shown(GameObject* door, const char* child) {
        GameObject* c = door->FindChild(child);
        return c && c->ActiveSelf();
    }
    // A body of the given tag touching a piece's trigger area, as physics would report it.
    GameObject* Body(const std::string& tag, Vec2 at) {
        GameObject* o = world->CreateObject(tag + "Body");
        o->tag = tag;
        o->SetPosition({at.x, at.y, 0});
        o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
        return o;
    }
    template <class T>
    static void Touch(GameObject* piece, GameObject* body) {
        for (auto* c : piece->GetComponents<T>())
            c->OnTriggerEnter2D(*body->GetComponent<engine::Collider2D>());
    }
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
};

}  // namespace story_kit
