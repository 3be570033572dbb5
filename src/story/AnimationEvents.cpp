/*
 * Looks the player up by tag at every event, so no pointer is kept between events. Showing and
 * hiding touch only the sprite renderer; the player object itself stays active.
 */
#include "story/AnimationEvents.h"

#include "actors/Torch.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

void SetPlayerSpriteShown(engine::World& world, bool shown) {
    engine::GameObject* p = world.FindWithTag("Player");
    auto* sprite = p ? p->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite) sprite->SetEnabled(shown);
}

}  // namespace

void AnimationEvents::ActivatePlayer() {
    SetPlayerSpriteShown(GetWorld(), true);
}

void AnimationEvents::HidePlayer() {
    engine::Log("HidePlayer");
    SetPlayerSpriteShown(GetWorld(), false);
}

void AnimationEvents::TurnOnTorch() {
    engine::GameObject* p = GetWorld().FindWithTag("Player");
    // Each lookup feeds the next, so a missing player, child or Torch component ends the chain
    // quietly.
    engine::GameObject* t = p ? p->FindChild("Torch") : nullptr;
    if (auto* torch = t ? t->GetComponent<Torch>() : nullptr) torch->TurnOn();
}

}  // namespace game
