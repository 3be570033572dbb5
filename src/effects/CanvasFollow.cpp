/*
 * Projects a world point through the main camera and places the canvas's direct children there.
 */
#include "effects/CanvasFollow.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CanvasFollow::Place() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    if (!camera || !canvas) return;
    float scale = canvas->ScaleFactor();
    // Guards the division below, which turns screen pixels into canvas units: 960 pixels at scale
    // 2 give 480.
    if (scale <= 0) return;
    engine::Vec3 screen = camera->WorldToScreenPoint(gameObject().Position() + offset);
    engine::Vec2 at{screen.x / scale, screen.y / scale};
    for (engine::GameObject* child : gameObject().Children()) {
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Equal anchors at the zero corner make the position count from there, whatever the
        // element's earlier anchors.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
    }
}

}  // namespace game
