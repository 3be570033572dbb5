// Furniture the player steps into and hides in. Standing on the tile in front of it (its
// trigger area) and pressing towards it enters; pressing away leaves. The piece's tag says which
// wall it stands against ("Top", "Right", "Left"); any other tag never reacts. Its animator holds
// the states "Idle" and "InterationIdle" and the bool "BeingInteractedWith": the entering clip
// runs between the two, so Mark cannot leave before he is fully in.
//
// Entering hides Mark's sprite here; showing it again is the leaving clip's business (its
// ActivatePlayer event), so he reappears when the door has opened, not before.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "furniture/FurnitureInput.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class Player;

class ObjectInteraction : public engine::Component {
public:
    using Direction = InteractionDirection;

    engine::Ref<engine::GameObject> interactor;  // the first player to touch the area
    bool interactorOnSameSquare = false;         // the player stands in the area now
    engine::Ref<engine::GameObject> mark;        // the player, taken when he enters the area
    std::vector<engine::AudioClipRef> interactionClips;  // one plays on entering and leaving

    virtual void StartIntracting() = 0;
    // False keeps the player inside.
    virtual bool StopInteracting() = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    Player* MarksPlayer() const;
    // The torch on the player's child "Torch", or none.
    static void SwitchTorch(engine::GameObject* player, bool on);
    engine::Animator* animator() const { return animator_.Get(); }

private:
    void Enter(Player& player, int coneDirection);
    void Leave(int coneDirection);

    engine::Ref<engine::Animator> animator_;
    FurnitureTouch touch_;
};

}  // namespace game
