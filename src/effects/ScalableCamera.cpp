/*
 * Sizes the main camera's orthographic view by comparing the screen's shape with the design's,
 * again on each Update so that a resized window is followed. A separate component draws collider
 * outlines for debugging and shares no state with the fit.
 */
#include "effects/ScalableCamera.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace game {

void ScalableCamera::SetCameraScale() {
    const engine::Screen& screen = GetWorld().screen;
    LastScreenOrientation = screen.height > screen.width ? ScreenOrientation::Portrait
                                                         : ScreenOrientation::LandscapeLeft;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    // Screen height, TargetHeight and PixelsToUnits are divisors below; on this return the camera
    // keeps its last size, though the orientation is already updated.
    if (!camera || screen.height <= 0 || TargetHeight <= 0 || PixelsToUnits <= 0) return;
    float s = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    float t = TargetWidth / TargetHeight;
    // The defaults give 540 * 0.25 / 30 = 4.5.
    float base = TargetHeight * 0.25f / static_cast<float>(PixelsToUnits);
    // The fit is ours; a camera told to keep a width of its own would fight it.
    camera->fitWidth = 0;
    // At 800x600, s is 1.33 against t of 1.78, so the size grows from 4.5 to 6; size times s stays
    // 8, which holds the width.
    camera->orthographicSize = s >= t ? base : (t / s) * base;
}

void CBoundary::Update() {
    engine::RenderSystem* render = engine::RenderSystem::Of(GetWorld());
    if (!DrawBox || !render || !render->debugDrawing) return;
    const engine::Vec3 at = gameObject().Position();
    if (auto* edge = gameObject().GetComponent<engine::EdgeCollider2D>()) {
        const auto& pts = edge->Points();
        // Starting at 1 pairs each point with the one before it, so fewer than two points draw
        // nothing.
        for (std::size_t i = 1; i < pts.size(); ++i)
            render->DrawLine(at + engine::Vec3(pts[i - 1]), at + engine::Vec3(pts[i]),
                             {1, 1, 0, 1});
    }
    if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) {
        render->DrawRectOutline(engine::Rect::FromCenterSize(at.XY(), box->size), {1, 0, 0, 1});
    }
}

}  // namespace game
