/*
 * Turns an up press by a player standing in the trigger area into an animator trigger, and saves
 * and restores the state the piece rests in. The collider callbacks keep `interactorOnSameSquare`
 * current, and Update reads the press only while it is set. A saved state has to arrive through
 * LoadState before Start, which otherwise applies state 1; both go through TriggerStartState,
 * which sets the animator trigger and then calls InitialState1 or InitialState2. Derived classes
 * can switch without a press through Switch1to2 and Switch2to1.
 */
#include "furniture/TwoStateObjectInteraction.h"

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

engine::Animator* TwoStateObjectInteraction::animator() const {
    // The kept reference is empty until Awake has run, so the component is looked up directly in
    // that case.
    if (animator_) return animator_.Get();
    return gameObject().GetComponent<engine::Animator>();
}

bool TwoStateObjectInteraction::LoadState(const States& states) {
    auto it = states.find("State1");
    if (it != states.end()) {
        // An unreadable value is a set that was not resting on: it comes back off.
        TriggerStartState(ParseStateBool(it->second).value_or(false));
        hasStartStateBeenSet = true;
    }
    return true;
}

States TwoStateObjectInteraction::SaveState() {
    engine::Animator* anim = animator();
    // A piece caught in the middle of a switch is not in "Idle1" either, so it is saved as false
    // and comes back in state 2.
    return States{{"State1", StateBool(anim && anim->IsInState("Idle1"))}};
}

void TwoStateObjectInteraction::TriggerStartState(bool state1) {
    if (engine::Animator* anim = animator())
        anim->SetTrigger(state1 ? "StartState1" : "StartState2");
    if (state1)
        InitialState1();
    else
        InitialState2();
}

void TwoStateObjectInteraction::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    mark = GetWorld().FindWithTag("Player");
}

void TwoStateObjectInteraction::Start() {
    // Saved state comes in between creation and the first frame, and wins over the default.
    if (!hasStartStateBeenSet) TriggerStartState(true);
}

Player* TwoStateObjectInteraction::MarksPlayer() const {
    engine::GameObject* m = mark.Get();
    if (!m) m = GetWorld().FindWithTag("Player");
    return m ? m->GetComponent<Player>() : nullptr;
}

bool TwoStateObjectInteraction::Switch1to2() {
    engine::Animator* anim = animator();
    // Outside the resting state no trigger is set, so none is left pending to fire when the piece
    // next comes to rest.
    if (!anim || !anim->IsInState("Idle1")) return false;
    anim->SetTrigger("Switch1to2");
    return true;
}

bool TwoStateObjectInteraction::Switch2to1() {
    engine::Animator* anim = animator();
    if (!anim || !anim->IsInState("Idle2")) return false;
    anim->SetTrigger("Switch2to1");
    return true;
}

void TwoStateObjectInteraction::Touched(engine::GameObject& other) {
    if (other.tag != "Player") return;
    auto* player = other.GetComponent<Player>();
    // A player still walking does not count yet. OnTriggerStay2D brings him here again, and he is
    // taken once he stands still.
    if (player && player->isMoving) return;
    if (!mark) mark = &other;
    if (!interactor) interactor = &other;
    interactorOnSameSquare = true;
}

void TwoStateObjectInteraction::OnTriggerEnter2D(engine::Collider2D& other) {
    Touched(other.gameObject());
}

void TwoStateObjectInteraction::OnTriggerStay2D(engine::Collider2D& other) {
    Touched(other.gameObject());
}

void TwoStateObjectInteraction::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().tag == "Player") interactorOnSameSquare = false;
}

void TwoStateObjectInteraction::Update() {
    if (!interactorOnSameSquare || gameObject().tag != "Top") return;
    engine::Animator* anim = animator();
    switch (touch_.GetDirection(GetWorld(), gameObject().Position().XY())) {
        case InteractionDirection::down:
            StopToggling();
            break;
        case InteractionDirection::up: {
            engine::GameObject* who = interactor.Get();
            auto* sprite = who ? who->GetComponent<engine::SpriteRenderer>() : nullptr;
            // Hidden already (still in bed, or inside a hiding place whose front tile is also
            // this piece's): the switch would show him again at once, in plain sight of a ghost.
            if (sprite && !sprite->Enabled()) break;
            engine::Log("TwoStateObjectInteraction toggled by " +
                        (who ? who->name : std::string("nobody")));
            if (sprite) sprite->SetEnabled(false);
            if (anim) anim->SetTrigger("ToggleState");
            StartToggling();
            // Mid-switch the clip's own events show him again when it is done.
            const bool switching = anim && (anim->IsInState("InteractionChangeState1to2") ||
                                            anim->IsInState("InteractionChangeState2to1"));
            // If the animator is missing or did not enter a switch, no clip event will show him
            // again, so it is done here.
            if (sprite && !switching) sprite->SetEnabled(true);
            break;
        }
        default:
            // A trigger still pending from an earlier press is withdrawn, so it cannot start
            // another switch later on.
            if (anim) anim->ResetTrigger("ToggleState");
            break;
    }
}

}  // namespace game
