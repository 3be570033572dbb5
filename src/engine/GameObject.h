// A scene object: name, tag, layer, active flag, a 2D transform with parent and children, and the
// components that give it behaviour. Objects are owned by their World; hold a Ref<GameObject> to
// remember one across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class World;
class Component;
struct ComponentType;

class GameObject : public Trackable {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& GetWorld() const { return *world_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Showing an object wakes and enables its components; hiding disables them and stops every
    // routine they run.
    void SetActive(bool active);
    // True from Destroy() until the end-of-frame flush takes the object away.
    bool IsDestroying() const { return destroying_; }

    // --- transform (world units are tiles; rotation is degrees about z) ---
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    // The product of the scales up the parent chain.
    Vec3 LossyScale() const;
    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees);
    float RotationZ() const;
    void SetRotationZ(float degrees);
    // Maps a point from this object's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Bumped whenever this object's or an ancestor's transform changes; lets caches stay cheap.
    unsigned TransformVersion() const;

    GameObject* Parent() const { return parent_; }
    // Keeps the world position when `keepWorld` is set, as re-parenting a shown object should.
    void SetParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    // A direct child by name, or a path "A/B" below this object. Hidden children are found too.
    GameObject* FindChild(std::string_view path) const;

    // --- components ---
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first. Hidden children count only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Adds a component; on a shown object its creation and enable steps run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), nullptr);
        return raw;
    }
    Component* AddComponent(const ComponentType& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren(out, includeInactive);
    }
    bool IsRemoved(const Component* c) const;
    void Attach(std::unique_ptr<Component> c, const ComponentType* type);
    void MarkTransformDirty();
    // Runs creation/enable or disable steps below this object after its hierarchy activity changed.
    void PropagateActivation(bool nowActive);

    World* world_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    // Set while the object is being built from a template: no lifecycle step runs until the whole
    // hierarchy exists and has its field values, so creation steps see a complete object.
    bool building_ = false;
    bool survivesLoads_ = false;  // marked to survive scene loads (roots only)
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotationZ_ = 0;
    unsigned transformVersion_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
