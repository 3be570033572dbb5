/*
 * Works out what a renderer shows and where. The sprite name is resolved through the library of
 * the world's assets and cached; the flips and the pivot feed the unturned local rectangle, which
 * is then turned and moved to give the world bounds. Register ties the fields to their data names
 * and checks.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Project.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/MemberField.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRef.h"

namespace engine {
namespace {
// One counter for the renderers of all worlds; the constructor advances it.
std::uint64_t g_nextCreationIndex = 0;

// Turns a vector about the origin, counter-clockwise with y up: (1, 0) by 90 degrees gives about
// (0, 1). Zero degrees returns the input exactly, free of rounding.
Vec2 Turn(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

SpriteRenderer::SpriteRenderer() : creationIndex_(g_nextCreationIndex++) {}

// A null result never counts as a cache hit, so a name the library lacks is looked up again on
// each call.
const Sprite* SpriteRenderer::GetSprite() const {
    if (sprite.empty()) return nullptr;
    // The animator swaps names every few frames; a name compare saves the map lookup.
    if (cached_ && cachedName_ == sprite) return cached_;
    const SpriteLibrary* lib = SpriteLibrary::Of(GetWorld().GetAssets());
    cached_ = lib ? lib->Find(sprite) : nullptr;
    cachedName_ = sprite;
    return cached_;
}

// The inequality acts as an exclusive or: flipX together with a negative x scale cancels out.
bool SpriteRenderer::DrawFlipX() const {
    return flipX != (gameObject().LossyScale().x < 0);
}

bool SpriteRenderer::DrawFlipY() const {
    return flipY != (gameObject().LossyScale().y < 0);
}

Vec2 SpriteRenderer::DrawPivot() const {
    const Sprite* s = GetSprite();
    Vec2 p = s ? s->pivot : Vec2{0.5f, 0.5f};
    // Mirroring turns the picture about its pivot, so the pivot stays put on the object.
    if (DrawFlipX()) p.x = 1 - p.x;
    if (DrawFlipY()) p.y = 1 - p.y;
    return p;
}

// Size uses the absolute scale because DrawPivot already accounts for its sign. With a sprite 2
// units wide, x scale -2 and pivot x 0.25, the width is 4 and the pivot becomes 0.75, so x runs
// from -3 to 1.
Rect SpriteRenderer::LocalRect() const {
    const Sprite* s = GetSprite();
    if (!s) return {};
    Vec3 scale = gameObject().LossyScale();
    Vec2 units = s->SizeInUnits();
    Vec2 size{units.x * std::fabs(scale.x), units.y * std::fabs(scale.y)};
    Vec2 pivot = DrawPivot();
    return Rect::FromMinSize({-pivot.x * size.x, -pivot.y * size.y}, size);
}

Rect SpriteRenderer::Bounds() const {
    const Vec2 pos = gameObject().Position().XY();
    if (!GetSprite()) return {pos, pos};
    const Rect local = LocalRect();
    const float turn = gameObject().RotationZ();
    // Starting from a real corner, not an empty rectangle, keeps the origin out of the bounds when
    // the pivot lies outside the sprite.
    Vec2 first = Turn(local.min, turn);
    Rect out{first, first};
    out = out.Encapsulate(Turn({local.max.x, local.min.y}, turn));
    out = out.Encapsulate(Turn(local.max, turn));
    out = out.Encapsulate(Turn({local.min.x, local.max.y}, turn));
    return out.Offset(pos);
}

void SpriteRenderer::Register() {
    FieldCheck<std::string> sortingLayer = [](const std::string& v, const Json& raw,
                                              const LoadContext& ctx) {
        if (Project::Get().SortingLayerIndex(v) < 0)
            ctx.Fail(raw, "unknown sorting layer (sorting layers are listed in project.json)");
    };
    ComponentRegistry::Get()
        .Register<SpriteRenderer>("SpriteRenderer")
        .Field(SpriteNameField<SpriteRenderer>("sprite", &SpriteRenderer::sprite))
        .Field("color", &SpriteRenderer::color)
        .Field(MemberField<SpriteRenderer>("sortingLayerName", &SpriteRenderer::sortingLayerName,
                                           sortingLayer))
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("material", &SpriteRenderer::material)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("keepInLightBounds", &SpriteRenderer::keepInLightBounds);
}

}  // namespace engine
