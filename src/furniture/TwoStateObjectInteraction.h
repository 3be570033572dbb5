// A piece against the top wall that the player switches between two states by standing below
// it and pressing up, the way a television is switched on and off. The animator does the
// switching ("Idle1" -> "InteractionChangeState1to2" -> "Idle2" and back, on the trigger
// "ToggleState") and calls back through its events; this component reads the press and keeps the
// state over a room change. State 1 is "on" for the televisions.
#pragma once

#include <string>

#include "board/StateLoadable.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "furniture/FurnitureInput.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class Player;

class TwoStateObjectInteraction : public engine::Component, public StateLoadable {
public:
    using Direction = InteractionDirection;

    engine::Ref<engine::GameObject> interactor;  // the first player who stood in the area
    bool interactorOnSameSquare = false;
    bool hasStartStateBeenSet = false;  // a saved state was applied before the first frame
    engine::Ref<engine::GameObject> mark;

    // --- StateLoadable: ("State1", "True") exactly when the piece rests in "Idle1" ---
    std::string PrefabName() const override { return "TwoStateObjectInteraction"; }
    bool LoadState(const States& states) override;
    States SaveState() override;

    virtual void StartToggling() = 0;
    virtual void StopToggling() = 0;
    virtual void InitialState1() = 0;
    virtual void InitialState2() = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    // From "Idle1" (or "Idle2") only: fires the switch and says whether it did.
    bool Switch1to2();
    bool Switch2to1();
    Player* MarksPlayer() const;
    engine::Animator* animator() const;

private:
    void TriggerStartState(bool state1);
    void Touched(engine::GameObject& other);

    engine::Ref<engine::Animator> animator_;
    FurnitureTouch touch_;
};

}  // namespace game
