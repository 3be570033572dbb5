/*
 * Finds an image's sprite by name on every call, so a changed name takes effect at the next
 * lookup.
 */
#include "engine/ui/Image.h"

#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRef.h"

namespace engine {

const Sprite* Image::GetSprite() const {
    if (sprite.empty()) return nullptr;
    const SpriteLibrary* lib = SpriteLibrary::Of(GetWorld().GetAssets());
    // Without a sprite library the result is null, just as for an unknown name.
    return lib ? lib->Find(sprite) : nullptr;
}

void Image::Register() {
    auto type = ComponentRegistry::Get().Register<Image>("Image");
    Graphic::AddFields(type);
    type.Field(SpriteNameField<Image>("sprite", &Image::sprite));
}

}  // namespace engine
