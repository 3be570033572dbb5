/*
 * Tracks whether a component is live, delivers its enable and disable hooks, and runs its delayed
 * calls as routines. Hooks go through the World's Guard, and routines live in the World's runner,
 * keyed by this component. Delayed calls pass through StartCoroutine, so they obey its rule that a
 * hidden or departing component starts nothing.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {

Component::~Component() {
    // A delayed call captures a raw pointer to this component, so its routines must end before it
    // does. The owner is null if it was never attached.
    if (owner_) owner_->GetWorld().Routines().StopAll(this);
}

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removing_ && owner_ && owner_->ActiveInHierarchy() && !owner_->building_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or while hidden or being built, only the flag changes; the object's activation
    // pass reads it later and delivers OnEnable then.
    if (!owner_ || owner_->building_ || !owner_->ActiveInHierarchy() || !awoken_) return;
    World& w = owner_->GetWorld();
    if (enabled && !enableDelivered_) {
        // Set before the hook runs, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableDelivered_ = true;
        w.QueueStart(this);
        w.Guard(this, "OnEnable", [&] { OnEnable(); });
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        w.Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || removing_) {
        Log("StartCoroutine: " + (owner_ ? owner_->name : std::string("?")) +
            " is not shown; the routine was not started");
        return {};
    }
    return owner_->GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (owner_) owner_->GetWorld().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (owner_) owner_->GetWorld().Routines().StopAll(this);
    invokes_.clear();
}

bool Component::CallOperation(std::string_view operation) {
    if (!type_) return false;
    auto it = type_->operations.find(operation);
    if (it == type_->operations.end()) return false;
    it->second(*this);
    return true;
}

void Component::Invoke(std::string_view operation, float delay) {
    if (!type_ || !type_->operations.count(operation)) {
        Log("Invoke: " + std::string(type_ ? type_->name : "component") + " has no operation " +
            std::string(operation));
        return;
    }
    std::string name(operation);
    // The lambda owns a copy of the name, since the caller's view may be gone when the delay ends.
    Invoke([this, name] { CallOperation(name); }, delay, name);
}

void Component::Invoke(std::function<void()> call, float delay, std::string name) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const NamedInvoke& i) { return !i.routine.IsRunning(); }),
                   invokes_.end());
    RoutineHandle h = StartCoroutine(DelayedCall(delay, std::move(call)));
    // A refused start returns an empty handle, which is not recorded.
    if (h.IsRunning()) invokes_.push_back({std::move(name), h});
}

void Component::CancelInvoke(std::string_view operation) {
    // Stops every pending call of that name. The entries stay listed, which is why IsInvoking also
    // tests the routine; the next Invoke prunes those no longer running.
    for (auto& i : invokes_)
        if (i.name == operation) StopCoroutine(i.routine);
}

void Component::CancelInvoke() {
    for (auto& i : invokes_) StopCoroutine(i.routine);
    invokes_.clear();
}

bool Component::IsInvoking(std::string_view operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const NamedInvoke& i) {
        return i.name == operation && i.routine.IsRunning();
    });
}

}  // namespace engine
