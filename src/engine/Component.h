// Behaviour attached to a GameObject. The engine calls the hooks at these moments:
//   Awake      creation (or the first time its object is shown, if it was created hidden)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update, in the frame after it was created
//   Update     once per frame; FixedUpdate once per fixed step (0.02 s of game time)
//   OnDisable  each time it stops being active and enabled; OnDestroy when it goes
//   trigger enter/stay/exit and pointer click/release as contacts and taps happen
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class World;
class Collider2D;
struct ComponentType;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    World& GetWorld() const;
    // The registered type this component was made as, or null for one added from code only.
    const ComponentType* Type() const { return type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // --- routines (see Routine.h); all stop when this component goes or its object is hidden ---
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Calls the registered operation `operation` of this component after `delay` seconds of game
    // time. An unknown operation name is logged and ignored, as the game's missing-piece rule asks.
    void Invoke(std::string_view operation, float delay);
    void Invoke(std::function<void()> call, float delay, std::string name = {});
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // Runs the registered operation now; false when this type has none by that name.
    bool CallOperation(std::string_view operation);

    // --- hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnPointerClick() {}
    virtual void OnPointerUp() {}

private:
    friend class GameObject;
    friend class World;

    struct NamedInvoke {
        std::string name;
        RoutineHandle routine;
    };

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet answered it
    bool removing_ = false;         // Destroy(component) was called; gone at the end of the frame
    std::vector<NamedInvoke> invokes_;
};

}  // namespace engine
