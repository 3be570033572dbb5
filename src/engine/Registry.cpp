/*
 * Owns one ComponentType per name for the whole process and finds it by name. Each is held through
 * a pointer, so references to it stay valid as more types are added.
 */
#include "engine/Registry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string name) {
    auto it = types_.find(name);
    // Registering a name again continues the existing entry, keeping its fields and operations.
    if (it != types_.end()) return *it->second;
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    ComponentType& ref = *t;
    types_.emplace(std::move(name), std::move(t));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : types_) out.push_back(n);
    return out;
}

}  // namespace engine
