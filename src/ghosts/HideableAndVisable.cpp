/*
 * Passes a room's teardown on to the stalkers of an object, and shows a sprite once its collider
 * touches a floor or door; the enter and stay callbacks share one test, Reveal.
 */
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "ghosts/Adam_Searching.h"
#include "ghosts/Hideable.h"
#include "ghosts/VisableOnFloor.h"

namespace game {

void Hideable::Hide() {
    for (auto* stalker : gameObject().GetComponents<Adam_Searching>()) stalker->HideBlood();
}

void VisableOnFloor::OnTriggerEnter2D(engine::Collider2D& other) {
    Reveal(other);
}

void VisableOnFloor::OnTriggerStay2D(engine::Collider2D& other) {
    Reveal(other);
}

void VisableOnFloor::Reveal(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag != "Floor" && tag != "LeftDoor" && tag != "RightDoor" && tag != "BotDoor" &&
        tag != "TopDoor")
        return;
    // Written again on every stay callback, so any other tint or alpha lasts only until the next
    // one.
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
        sprite->color = {1, 1, 1, maxAlpha};
}

}  // namespace game
