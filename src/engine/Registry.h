// Component types by name, so data can name them: each registered type says how to make one,
// which fields a template may set (with their types) and which operations can be called by name
// (delayed calls, animation events). Field values are parsed and checked when the data loads, so
// creating an object never meets bad data.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/DataError.h"
#include "engine/FieldCodec.h"

namespace engine {

// Applies one checked field value to a freshly made component.
using FieldSetter = std::function<void(Component&)>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    // Checks `value` and returns the setter; throws DataError (via ctx) when it does not fit.
    std::function<FieldSetter(const Json& value, LoadContext& ctx)> parse;
    std::function<Json(const Component&)> read;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> operations;

    const FieldInfo* Field(std::string_view n) const {
        auto it = fields.find(n);
        return it == fields.end() ? nullptr : &it->second;
    }
};

template <class T>
class TypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    TypeBuilder<T> Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    ComponentType& Add(std::string name);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo info;
        info.name = name;
        info.typeName = FieldCodec<M>::Name();
        info.parse = [member](const Json& v, LoadContext& ctx) -> FieldSetter {
            M value = FieldCodec<M>::Parse(v, ctx);
            return [member, value](Component& c) { static_cast<T&>(c).*member = value; };
        };
        info.read = [member](const Component& c) {
            return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
        };
        type_.fields[name] = std::move(info);
        return *this;
    }

    // A field written by hand: a value checked beyond its type, or a member of a base class.
    TypeBuilder& Field(FieldInfo info) {
        std::string name = info.name;
        type_.fields[name] = std::move(info);
        return *this;
    }

    TypeBuilder& Op(std::string name, void (T::*fn)()) {
        type_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    TypeBuilder& Op(std::string name, std::function<void(T&)> fn) {
        type_.operations[std::move(name)] = [fn](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }

    // Takes over the fields and operations of a registered base type (a ghost kind and Enemy).
    TypeBuilder& Extends(std::string_view baseName) {
        const ComponentType* base = ComponentRegistry::Get().Find(baseName);
        if (!base)
            throw std::logic_error("base component type not registered: " + std::string(baseName));
        for (auto& [n, f] : base->fields) type_.fields.try_emplace(n, f);
        for (auto& [n, o] : base->operations) type_.operations.try_emplace(n, o);
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& t = Add(std::move(name));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.create = [] { return std::make_unique<T>(); };
    }
    return TypeBuilder<T>(t);
}

}  // namespace engine
