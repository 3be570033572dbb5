// Draws the frame, last thing in it: the world's sprites through the main camera, then debug
// shapes, then the UI, handed in that order to a backend (the null backend by default, which
// records the list; the app swaps in the window's).
//
//   World  every enabled SpriteRenderer on a shown object whose sprite is known and whose
//          colour alpha is above 0, ordered by sorting layer (project.json's order), then
//          sortingOrder, then creation. Everything shown is listed, on screen or not; painting
//          backends clip. Without a camera the world is not drawn (and that is logged once).
//   Light  when the camera's darkness is above 0: the darkness and every lit Light2D (see
//          Light2D.h) in screen space, in creation order, as one DrawLighting call. Sorting
//          layers from project.json's "aboveTheDarkness" up are drawn after it.
//   Debug  segments and rectangle outlines added with DrawLine / DrawRectOutline while
//          debugDrawing is on; they last one frame, or `duration` seconds of game time.
//   Ui     every canvas (see ui/Canvas.h) in its order; a graphic's colour alpha times its
//          display alpha times its canvas groups' alpha, skipped at 0; outlines under their
//          graphic.
// An unknown sprite name is logged once and draws nothing.
#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
struct Sprite;
class SpriteRenderer;
class GameObject;
class NullRenderBackend;
struct UiElement;

class RenderSystem : public System {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    static RenderSystem* Of(World& world) { return world.GetSystem<RenderSystem>(); }

    // Null puts the recording backend back.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() const { return *backend_; }
    // What the recording backend kept of the last frame; empty while another backend paints.
    const std::vector<DrawItem>& LastFrame() const;
    // What the recording backend kept of the last frame's lighting; null when the last frame had
    // none (no camera, darkness 0) or another backend paints.
    // How many of LastFrame's items lie under its darkness (0 when it had none).
    std::size_t LastFrameUnderLighting() const;
    const LightingFrame* LastLighting() const;

    // --- debug shapes (world units) ---
    bool debugDrawing = false;  // while off, shapes are not kept
    void DrawLine(Vec3 from, Vec3 to, Color color, float duration = 0);
    void DrawRectOutline(const Rect& world, Color color, float duration = 0);

    void EndFrame() override;
    // Draws a frame now, outside World::Step (tools).
    void DrawFrame();
    // Has the backend make ready every sprite of the library and every effect it paints, so
    // that the first frame to show one does not stall on making it. Returns the sprites handed.
    std::size_t PrepareAll();

private:
    struct DebugShape {
        bool rect;
        Vec3 from, to;
        Color color;
        double until;  // game time; drawn at least once
    };

    // Where an object is seen this frame: its position, carried on by any moving body it rides
    // on from the last fixed step to the frame's time.
    Vec3 DrawnPosition(const GameObject& o) const;
    struct WorldEntry {
        SpriteRenderer* renderer;
        const Sprite* sprite;
        int layer;
    };
    // What the world draws this frame, in drawing order (empty without a camera).
    std::vector<WorldEntry> CollectWorld(Camera* camera);
    void DrawWorld(Camera* camera, std::span<const WorldEntry> entries);
    void DrawLighting(Camera* camera);
    void DrawDebug(Camera* camera);
    void DrawUi();
    void DrawUiElement(const UiElement& e);
    void WarnOnce(const std::string& key, const std::string& line);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    NullRenderBackend* recorder_ = nullptr;  // the backend, when it is the recording one
    std::vector<DebugShape> shapes_;
    std::set<std::string> warned_;
};

}  // namespace engine
