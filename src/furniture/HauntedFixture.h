// The haunted bed and the haunted shower share one shape: a fixture that carries its room's
// ghost as a child, notices when that ghost has been killed (and shows it, through the animator
// bool "BeingInteractedWith"), and saves that death with the room so that the rebuilt ghost is
// dead again. `Hooks` is what the fixture needs of its ghost.
#pragma once

#include "board/StateLoadable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"

namespace game {

template <class Hooks>
class HauntedFixture : public engine::Component, public StateLoadable {
public:
    Hooks* childGhost = nullptr;  // on a direct child; none makes every step a no-op
    bool childGhostIsDead = false;

    bool LoadState(const States& states) override {
        auto it = states.find("BeingInteractedWith");
        if (it != states.end()) {
            const bool dead = ParseStateBool(it->second).value_or(false);
            if (engine::Animator* anim = animator()) anim->SetBool("BeingInteractedWith", dead);
            if (dead) childGhostIsDead = true;
        }
        return true;
    }
    States SaveState() override {
        engine::Animator* anim = animator();
        return States{
            {"BeingInteractedWith", StateBool(anim && anim->GetBool("BeingInteractedWith"))}};
    }

    void Awake() override {
        // The ghost is looked for at the first frame, after any saved state has been handed in,
        // so that what was saved before the ghost was known is given to it then.
        animator_ = gameObject().template GetComponent<engine::Animator>();
    }

    void Update() override {
        engine::Component* ghost = GhostComponent();
        if (!ghost) return;
        if (childGhostIsDead && !childGhost->IsDead()) {
            ghost->SetEnabled(false);
        } else if (childGhost->IsDead() && !childGhostIsDead) {
            childGhostIsDead = true;
            if (engine::Animator* anim = animator()) anim->SetBool("BeingInteractedWith", true);
        }
    }

protected:
    engine::Animator* animator() const {
        if (animator_) return animator_.Get();
        return gameObject().template GetComponent<engine::Animator>();
    }
    engine::Component* GhostComponent() const {
        return ghostComponent_ ? ghostComponent_.Get() : nullptr;
    }
    void FindGhost() {
        childGhost = nullptr;
        ghostComponent_ = nullptr;
        for (engine::GameObject* child : gameObject().Children()) {
            for (engine::Component* c : child->GetComponents<engine::Component>()) {
                if (auto* hooks = dynamic_cast<Hooks*>(c)) {
                    childGhost = hooks;
                    ghostComponent_ = c;
                    return;
                }
            }
        }
    }

private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Component> ghostComponent_;  // the same ghost, as a component
};

}  // namespace game
