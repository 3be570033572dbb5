/*
 * Reads a sprite name from JSON and queues a check of it, so data may name a sprite before the
 * library holds it.
 */
#include "engine/render/SpriteRef.h"

#include "engine/Assets.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

void CheckSpriteLater(const std::string& name, const LoadContext& ctx) {
    if (name.empty()) return;
    // The name is captured by value, since the caller's string may be gone when this runs.
    ctx.Later([name](const LoadContext& c) {
        if (!c.assets) return;
        const SpriteLibrary* lib = SpriteLibrary::Of(*c.assets);
        if (!lib || !lib->Has(name))
            c.Fail(name, "no sprite by that name (sprites are written under sprites/)");
    });
}

SpriteRef FieldCodec<SpriteRef>::Parse(const Json& v, const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected a sprite name");
    SpriteRef ref{v.get<std::string>()};
    CheckSpriteLater(ref.name, ctx);
    return ref;
}

}  // namespace engine
