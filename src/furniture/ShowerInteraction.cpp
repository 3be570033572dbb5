/*
 * Hides and shows the player for an ordinary hiding place, switching his torch along with him; he
 * is found by tag, not through the base class's mark.
 */
#include "furniture/ShowerInteraction.h"

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void ShowerInteraction::HidePlayer() {
    engine::GameObject* p = GetWorld().FindWithTag("Player");
    if (!p) return;
    SwitchTorch(p, false);
    if (auto* player = p->GetComponent<Player>()) player->Hide();
}

void ShowerInteraction::ShowPlayer() {
    engine::GameObject* p = GetWorld().FindWithTag("Player");
    if (!p) return;
    SwitchTorch(p, true);
    if (auto* player = p->GetComponent<Player>()) player->Show();
}

void ShowerInteraction::StartIntracting() {
    HidePlayer();
}

bool ShowerInteraction::StopInteracting() {
    ShowPlayer();
    // This piece never keeps him inside.
    return true;
}

}  // namespace game
