/*
 * Lets the player hide in a piece of furniture and come out again. The trigger callbacks record
 * who stands in the area; Update then checks that he is at rest, finds the rule for the piece's
 * tag, reads the pressed direction and calls Enter or Leave. Those two test the animator's state
 * first, and the subclass hooks StartIntracting and StopInteracting do the actual hiding and
 * showing.
 */
#include "furniture/ObjectInteraction.h"

#include "actors/Player.h"
#include "actors/Torch.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "furniture/FurnitureSound.h"

namespace game {

namespace {

// One wall's directions. For "Top", pressing up enters and turns the cone Down into the room;
// pressing down leaves and turns it Up.
struct WallRule {
    const char* tag;
    InteractionDirection enters, leaves;
    Player::Direction coneIn, coneOut;  // the cone looks out into the room while he hides
};

constexpr WallRule RULES[] = {
    {"Top", InteractionDirection::up, InteractionDirection::down, Player::Direction::Down,
     Player::Direction::Up},
    {"Right", InteractionDirection::right, InteractionDirection::left, Player::Direction::Left,
     Player::Direction::Right},
    {"Left", InteractionDirection::left, InteractionDirection::right, Player::Direction::Right,
     Player::Direction::Left},
};

const WallRule* RuleFor(const std::string& tag) {
    for (const WallRule& r : RULES)
        if (tag == r.tag) return &r;
    return nullptr;
}

bool SpriteVisible(engine::GameObject* o) {
    auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    return r && r->Enabled();
}

}  // namespace

void ObjectInteraction::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
}

Player* ObjectInteraction::MarksPlayer() const {
    return mark ? mark->GetComponent<Player>() : nullptr;
}

void ObjectInteraction::SwitchTorch(engine::GameObject* player, bool on) {
    if (!player) return;
    engine::GameObject* t = player->FindChild("Torch");
    Torch* torch = t ? t->GetComponent<Torch>() : nullptr;
    if (!torch) return;
    if (on)
        torch->TurnOn();
    else
        torch->TurnOff();
}

void ObjectInteraction::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != "Player") return;
    mark = &o;
    // The first player is kept for good, while mark is taken anew on each entry.
    if (!interactor) interactor = &o;
    interactorOnSameSquare = true;
}

void ObjectInteraction::OnTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag != "Player") return;
    if (!interactor) interactor = &o;
    // Repeated while he stays, so the flag comes back if it was cleared with him still inside the
    // area.
    interactorOnSameSquare = true;
}

void ObjectInteraction::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().tag == "Player") interactorOnSameSquare = false;
}

void ObjectInteraction::Update() {
    if (!interactorOnSameSquare) return;
    Player* player = MarksPlayer();
    // A player in mid-step or held still by the game cannot enter or leave.
    if (!player || player->isMoving || player->stopMoving) return;
    const WallRule* rule = RuleFor(gameObject().tag);
    if (!rule) return;
    const InteractionDirection d = touch_.GetDirection(GetWorld(), gameObject().Position().XY());
    if (d == InteractionDirection::none) return;
    if (d == rule->enters)
        Enter(*player, static_cast<int>(rule->coneIn));
    else if (d == rule->leaves)
        Leave(static_cast<int>(rule->coneOut));
}

void ObjectInteraction::Enter(Player& player, int coneDirection) {
    engine::Animator* anim = animator_.Get();
    // A player whose sprite is already off cannot enter. When interactor and mark are the same
    // object, this also stops a second press from entering again before the animator has left
    // "Idle".
    if (!anim || !anim->IsInState("Idle") || !SpriteVisible(mark.Get())) return;
    RandomizeSfxFrom(interactionClips);
    anim->SetBool("BeingInteractedWith", true);
    if (auto* r = interactor ? interactor->GetComponent<engine::SpriteRenderer>() : nullptr)
        r->SetEnabled(false);
    StartIntracting();
    player.ForceVisionDirection(static_cast<Player::Direction>(coneDirection));
}

void ObjectInteraction::Leave(int coneDirection) {
    engine::Animator* anim = animator_.Get();
    // The bool is tested as well as the state because it turns false at once on leaving, while the
    // animator may still be in "InterationIdle"; a second press then does nothing.
    if (!anim || !anim->IsInState("InterationIdle") || !anim->GetBool("BeingInteractedWith"))
        return;
    // Asked before the sound and the animator change, so a refusal leaves the piece closed and
    // silent.
    if (!StopInteracting()) return;
    RandomizeSfxFrom(interactionClips);
    anim->SetBool("BeingInteractedWith", false);
    if (Player* player = MarksPlayer())
        player->ForceVisionDirection(static_cast<Player::Direction>(coneDirection));
}

}  // namespace game
