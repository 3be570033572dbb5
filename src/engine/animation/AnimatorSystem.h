// Steps every shown Animator once a frame, after Update (see Animator.h for the order).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
public:
    // Animators list themselves while they are shown and enabled.
    void Add(Animator* animator);
    void Remove(Animator* animator);
    std::size_t Count() const;

    void AfterUpdate(float dt) override;

private:
    // Creation order. A slot emptied during a pass is swept out once the pass is over.
    std::vector<Ref<Animator>> animators_;
    bool stepping_ = false;
};

}  // namespace engine
