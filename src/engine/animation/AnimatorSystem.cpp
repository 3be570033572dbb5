/*
 * Advances the listed animators in the order they were added, catching and logging a failure so
 * that the rest still step. A flag marks the pass: while it is set, Remove only empties slots and
 * AfterUpdate sweeps them out at the end, so the loop's indexes stay good when an event adds or
 * removes animators.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator* animator) {
    animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    for (auto& a : animators_)
        if (a == animator) a.Reset();
    // Erasing in mid-pass would shift the slots: with the loop at 1, erasing slot 0 moves slot 2
    // down to 1, and the loop goes on to 2 without stepping it.
    if (!stepping_)
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return !a; }),
                         animators_.end());
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                  [](const Ref<Animator>& a) { return bool(a); }));
}

void AnimatorSystem::AfterUpdate(float dt) {
    stepping_ = true;
    // Animators shown during this pass (by an event, say) wait for the next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled() || a->gameObject().IsDestroying()) continue;
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Log("Animator of " + a->gameObject().name + " failed: " + e.what());
        }
    }
    stepping_ = false;
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
}

}  // namespace engine
