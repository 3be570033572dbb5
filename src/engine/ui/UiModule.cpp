// The UI's part of the engine: canvases, layout, texts, images, groups and outlines as
// components, and the UI system that delivers taps and steps fades.
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Called three times: with neither argument to register component types, with `assets` to add
// asset libraries, with `world` to add the world's systems.
void RegisterUiModule(Assets* assets, World* world) {
    if (!assets && !world) {
        Canvas::Register();
        RectTransform::Register();
        Text::Register();
        Image::Register();
        CanvasGroup::Register();
        Outline::Register();
    }
    if (world) world->AddSystem<UiSystem>(*world);
}

}  // namespace engine
