// Registry fields written by hand, for what TypeBuilder::Field cannot say alone: a value checked
// beyond its type (a sorting layer that must exist, a size above zero), or a member a component
// takes from its base class (a Text's colour lives in Graphic).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Registry.h"

namespace engine {

template <class M>
using FieldCheck = std::function<void(const M& value, const Json& raw, const LoadContext& ctx)>;

// A field of component type T stored in member `member` (of T or a base C of T). `check` runs
// after the value parsed and may call ctx.Fail or ctx.Later.
template <class T, class C, class M>
FieldInfo MemberField(std::string name, M C::*member,
                      std::type_identity_t<FieldCheck<M>> check = {}) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo info;
    info.name = std::move(name);
    info.typeName = FieldCodec<M>::Name();
    info.parse = [member, check](const Json& v, LoadContext& ctx) -> FieldSetter {
        M value = FieldCodec<M>::Parse(v, ctx);
        if (check) check(value, v, ctx);
        return [member, value](Component& c) { static_cast<T&>(c).*member = value; };
    };
    info.read = [member](const Component& c) {
        return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
    };
    return info;
}

// Common checks.
inline FieldCheck<float> AboveZero() {
    return [](const float& v, const Json& raw, const LoadContext& ctx) {
        if (!(v > 0)) ctx.Fail(raw, "expected a number above 0");
    };
}
inline FieldCheck<float> ZeroToOne() {
    return [](const float& v, const Json& raw, const LoadContext& ctx) {
        if (!(v >= 0 && v <= 1)) ctx.Fail(raw, "expected a number from 0 to 1");
    };
}

}  // namespace engine
