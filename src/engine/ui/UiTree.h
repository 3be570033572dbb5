// Walks what the UI shows, in drawing order, working out each element's screen rectangle and
// the canvas-group alpha over it. Drawing and tap hit-testing both use this one walk, so what
// is hit is always what is seen on top.
#pragma once

#include <functional>
#include <optional>

#include "engine/render/Rect.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Graphic;

struct UiElement {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it is drawn on
    GameObject* canvasObject = nullptr;
    Rect screenRect;             // pixels, origin bottom-left
    float groupAlpha = 1;        // product of the canvas groups over it
    bool blocksRaycasts = true;  // false when a canvas group over it lets taps through
    float scale = 1;             // screen pixels per canvas unit
    float letterScale = 1;       // the element's own |RectTransform.scale.y|, for text sizes
};

// Calls `visit` for every shown, enabled graphic of every shown root canvas, in drawing order:
// canvases by sorting order then creation, and within one the hierarchy, each object's own
// graphics before its children.
void ForEachUiElement(World& world, const std::function<void(const UiElement&)>& visit);

// The screen rectangle of an object under a canvas; none when it is not under one.
std::optional<Rect> UiScreenRect(const GameObject& object);

}  // namespace engine
