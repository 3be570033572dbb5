// Naming a sprite from data. A field of type SpriteRef is checked, once everything has loaded,
// to name a sprite of the library; components whose sprite is written at run time (the animator
// sets SpriteRenderer::sprite) keep a plain string and register it with SpriteNameField instead.
#pragma once

#include <string>

#include "engine/FieldCodec.h"
#include "engine/render/MemberField.h"

namespace engine {

// Empty means "no sprite", which draws nothing.
struct SpriteRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

template <>
struct FieldCodec<SpriteRef> {
    static const char* Name() { return "sprite"; }
    static SpriteRef Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const SpriteRef& v) { return v.name; }
};

// Fails, after loading, when `name` is not empty and not a sprite of the library.
void CheckSpriteLater(const std::string& name, const LoadContext& ctx);

// A sprite name kept as a std::string member and checked like a SpriteRef.
template <class T, class C>
FieldInfo SpriteNameField(std::string name, std::string C::*member) {
    FieldInfo info = MemberField<T>(
        std::move(name), member,
        FieldCheck<std::string>([](const std::string& v, const Json&, const LoadContext& ctx) {
            CheckSpriteLater(v, ctx);
        }));
    info.typeName = "sprite";
    return info;
}

}  // namespace engine
