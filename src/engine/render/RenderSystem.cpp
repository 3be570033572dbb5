/*
 * Walks the live objects at the end of a frame and turns them into backend calls. DrawFrame
 * gathers sprite renderers into a sorted list, cuts it where the layers above the darkness begin,
 * and sends lower sprites, lighting, upper sprites, debug shapes and UI in that order. The list
 * holds plain pointers to renderers and sprites, so it lives no longer than the frame. Debug
 * shapes gather in shapes_ between frames and are dropped after drawing once their time is up.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Project.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : world_(world) {
    SetBackend(nullptr);
}

RenderSystem::~RenderSystem() = default;

// Sets recorder_ and backend_ together: recorder_ is a second, non-owning pointer to the same
// object, and changing backend_ alone would leave it pointing at a destroyed one.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (!backend) {
        auto recorder = std::make_unique<NullRenderBackend>();
        recorder_ = recorder.get();
        backend_ = std::move(recorder);
        return;
    }
    // The cast has to come before the move, which empties `backend`. It gives null for a backend
    // that does not record, and the LastFrame queries then answer empty, null or 0.
    recorder_ = dynamic_cast<NullRenderBackend*>(backend.get());
    backend_ = std::move(backend);
}

const std::vector<DrawItem>& RenderSystem::LastFrame() const {
    // The caller gets a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<DrawItem> none;
    return recorder_ ? recorder_->Items() : none;
}

const LightingFrame* RenderSystem::LastLighting() const {
    return recorder_ ? recorder_->Lighting() : nullptr;
}

std::size_t RenderSystem::LastFrameUnderLighting() const {
    return recorder_ ? recorder_->ItemsUnderLighting() : 0;
}

void RenderSystem::DrawLine(Vec3 from, Vec3 to, Color color, float duration) {
    if (!debugDrawing) return;
    // The end is kept as a point in game time: 0.5 seconds asked for at time 10 is stored as 10.5.
    // A negative duration counts as 0.
    shapes_.push_back({false, from, to, color, world_.time.time + std::max(duration, 0.0f)});
}

void RenderSystem::DrawRectOutline(const Rect& world, Color color, float duration) {
    if (!debugDrawing) return;
    // The two corners travel in `from` and `to`; the leading true makes DrawDebug read them as a
    // rectangle.
    shapes_.push_back(
        {true, world.min, world.max, color, world_.time.time + std::max(duration, 0.0f)});
}

std::size_t RenderSystem::PrepareAll() {
    std::vector<const Sprite*> sprites;
    if (const SpriteLibrary* lib = SpriteLibrary::Of(world_.GetAssets()))
        for (const std::string& name : lib->Names())
            if (const Sprite* s = lib->Find(name)) sprites.push_back(s);
    // Called even when there is no library and the list is empty, because Prepare also covers the
    // materials and the light map.
    backend_->Prepare(sprites, world_.screen.width, world_.screen.height);
    return sprites.size();
}

void RenderSystem::WarnOnce(const std::string& key, const std::string& line) {
    // Keys are kept for the life of the system and carry a kind such as "sprite:" or "layer:", so
    // a sprite and a layer of the same name each get their own line. An Image and a SpriteRenderer
    // that lack the same sprite share one.
    if (warned_.insert(key).second) Log(line);
}

Vec3 RenderSystem::DrawnPosition(const GameObject& o) const {
    // Bodies move only at fixed steps (50 a second), and a frame falls anywhere between two:
    // drawn where the last step left them, moving things would stand still for a frame now and
    // then. A moving body keeps its velocity until the next step, so where it is at the frame's
    // own time is known; children (his cone, his light) go with it.
    const float step = world_.time.fixedDeltaTime;
    // Held between 0 and one step, so no body is carried further than a single step's worth of its
    // velocity.
    const float lag =
        static_cast<float>(std::clamp(world_.FixedStepLag(), 0.0, static_cast<double>(step)));
    Vec3 p = o.Position();
    // Starts at the object itself and climbs to the root, adding the offset of each moving body
    // met on the way; a moving body under another moving body gets both.
    for (const GameObject* a = &o; a; a = a->Parent()) {
        const Rigidbody2D* body = a->GetComponent<Rigidbody2D>();
        if (!body || !body->simulated || !body->IsActiveAndEnabled() ||
            body->bodyType == RigidbodyType2D::Static || body->velocity == Vec2{})
            continue;
        // With step 0.02, lag 0.005 and velocity 4 along x, the plain offset is 0.02 units. If a
        // pending move ends 0.06 ahead, the offset is instead 0.06 - 4 * 0.015 = 0, and it grows
        // to the full 0.06 as the lag reaches 0.02.
        Vec2 offset = body->velocity * lag;
        // A body that begins to move between two steps is put by the next one where its
        // velocity will have carried it since: it is seen that far short of that point.
        if (const auto& next = body->PendingMove())
            offset = *next - body->position() - body->velocity * (step - lag);
        p.x += offset.x;
        p.y += offset.y;
    }
    return p;
}

void RenderSystem::EndFrame() {
    DrawFrame();
}

void RenderSystem::DrawFrame() {
    bool begun = false;
    try {
        Camera* camera = Camera::Main(world_);
        backend_->BeginFrame(camera ? camera->backgroundColor : Color{0, 0, 0, 1},
                             world_.screen.width, world_.screen.height);
        // Set only after BeginFrame has returned, so the handler below does not end a frame that
        // was never begun.
        begun = true;
        // The darkness falls between the room and what must be seen whatever the light (a
        // face thrust at the camera): layers from the project's "aboveTheDarkness" up are
        // drawn after it.
        const std::vector<WorldEntry> world = CollectWorld(camera);
        const int above = Project::Get().FirstLayerAboveTheDarkness();
        // The binary search needs entries ordered by layer, which is the first key CollectWorld
        // sorts by. With layers 0, 0, 1, 3 and `above` 3, the split falls before the last entry.
        const auto split = std::partition_point(
            world.begin(), world.end(), [above](const WorldEntry& e) { return e.layer < above; });
        // Both spans look into `world`, which must stay unchanged until the second one is drawn.
        DrawWorld(camera, {world.begin(), split});
        DrawLighting(camera);
        DrawWorld(camera, {split, world.end()});
        DrawDebug(camera);
        DrawUi();
        backend_->EndFrame();
    } catch (const std::exception& e) {
        // No exception leaves a frame; what was drawn so far still makes a frame.
        Log(std::string("drawing the frame failed: ") + e.what());
        if (begun) backend_->EndFrame();
    }
}

std::vector<RenderSystem::WorldEntry> RenderSystem::CollectWorld(Camera* camera) {
    std::vector<WorldEntry> entries;
    for (GameObject* o : world_.AllObjects()) {
        if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
        for (SpriteRenderer* r : o->GetComponents<SpriteRenderer>()) {
            if (!r->IsActiveAndEnabled() || r->sprite.empty() || !(r->color.a > 0)) continue;
            const Sprite* s = r->GetSprite();
            if (!s) {
                WarnOnce("sprite:" + r->sprite,
                         "SpriteRenderer on " + o->name + ": no sprite \"" + r->sprite +
                             "\"; add it under sprites/ or fix the name (drawn as nothing)");
                continue;
            }
            int layer = Project::Get().SortingLayerIndex(r->sortingLayerName);
            if (layer < 0) {
                WarnOnce("layer:" + r->sortingLayerName,
                         "SpriteRenderer on " + o->name + ": no sorting layer \"" +
                             r->sortingLayerName +
                             "\" in project.json; drawn on the first sorting layer");
                // Falling back to 0 keeps the sprite visible, and keeps a negative index away from
                // DrawWorld, where the cast to an unsigned type would make it huge.
                layer = 0;
            }
            entries.push_back({r, s, layer});
        }
    }
    // Tested before the camera, so a scene with no sprites to show gets no warning about a missing
    // one.
    if (entries.empty()) return entries;
    if (!camera) {
        WarnOnce("camera",
                 "No camera in the scene, so the world is not drawn; add a Camera "
                 "on an object tagged MainCamera");
        // DrawWorld uses the camera without a null check; handing it no entries is what makes a
        // null camera harmless there.
        entries.clear();
        return entries;
    }
    std::sort(entries.begin(), entries.end(), [](const WorldEntry& a, const WorldEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        // std::sort does not keep the order of equal elements, so without this last key sprites on
        // the same layer and order could swap places from frame to frame.
        return a.renderer->CreationIndex() < b.renderer->CreationIndex();
    });
    return entries;
}

void RenderSystem::DrawWorld(Camera* camera, std::span<const WorldEntry> entries) {
    const auto& layers = Project::Get().SortingLayers();
    for (const WorldEntry& e : entries) {
        const SpriteRenderer& r = *e.renderer;
        const GameObject& o = r.gameObject();
        const Vec3 pos = DrawnPosition(o);
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.pass = DrawPass::World;
        item.object = o.name;
        item.sprite = e.sprite->name;
        item.sourceWidth = e.sprite->width;
        item.sourceHeight = e.sprite->height;
        // Uses the drawn position, as DrawLighting does, so that a moving object's sprite and its
        // light stay together between fixed steps.
        item.screenRect = camera->WorldToScreenRect(r.LocalRect().Offset(pos.XY()));
        item.pivot = r.DrawPivot();
        item.rotation = o.RotationZ();
        item.flipX = r.DrawFlipX();
        item.flipY = r.DrawFlipY();
        item.worldPosition = pos;
        item.color = r.color;
        item.material = r.material;
        item.sortingLayer = e.layer;
        // The fallback layer 0 is past the end when the project lists no layers; the name is then
        // left at its default.
        if (static_cast<std::size_t>(e.layer) < layers.size())
            item.sortingLayerName = layers[static_cast<std::size_t>(e.layer)];
        item.sortingOrder = r.sortingOrder;
        // The same bounds that clip the lights in DrawLighting, so a sprite that asks for this is
        // cut exactly where the light stops.
        if (r.keepInLightBounds && camera->lightBounds)
            item.clip = camera->WorldToScreenRect(*camera->lightBounds);
        backend_->DrawSprite(*e.sprite, item);
    }
}

void RenderSystem::DrawLighting(Camera* camera) {
    // Returning here means no DrawLighting call at all, and the two halves of the world are simply
    // drawn one after the other. A NaN darkness also ends here.
    if (!camera || !(camera->darkness > 0)) return;
    LightingFrame frame;
    frame.darkness = Clamp01(camera->darkness);
    if (camera->lightBounds) frame.clip = camera->WorldToScreenRect(*camera->lightBounds);
    const float ppu = camera->PixelsPerUnit();
    for (GameObject* o : world_.AllObjects()) {
        if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
        for (Light2D* light : o->GetComponents<Light2D>()) {
            if (!light->IsLit()) continue;
            ScreenLight s;
            s.object = o->name;
            s.position = camera->WorldToScreenPoint(DrawnPosition(*o)).XY();
            // World units become pixels: a radius of 3 at 40 pixels per unit reaches 120 pixels.
            s.radius = light->radius * ppu;
            // The registered range check covers only values that were loaded; game code can set
            // the member directly, so it is clamped again.
            s.intensity = Clamp01(light->intensity);
            s.color = light->color;
            s.coneAngle = light->coneAngle;
            // The camera neither turns nor mirrors, so world and screen angles agree.
            s.direction = light->WorldDirection();
            frame.lights.push_back(std::move(s));
        }
    }
    // Sent even when no light is lit, since the darkness itself still has to be painted.
    backend_->DrawLighting(frame);
}

void RenderSystem::DrawDebug(Camera* camera) {
    if (!debugDrawing) {
        // Dropped rather than kept, so that turning debug drawing on again does not show old
        // shapes.
        shapes_.clear();
        return;
    }
    // Without a camera nothing can be placed on screen, but the shapes still age out below, so the
    // list does not grow without end.
    if (camera) {
        for (const DebugShape& s : shapes_) {
            DrawItem item;
            item.pass = DrawPass::Debug;
            item.color = s.color;
            item.worldPosition = s.from;
            if (s.rect) {
                item.kind = DrawKind::Rect;
                item.filled = false;
                item.screenRect = camera->WorldToScreenRect({s.from.XY(), s.to.XY()});
                backend_->DrawRect(item);
            } else {
                item.kind = DrawKind::Line;
                item.from = camera->WorldToScreenPoint(s.from).XY();
                item.to = camera->WorldToScreenPoint(s.to).XY();
                backend_->DrawLine(item);
            }
        }
    }
    // Expiry comes after drawing: a shape of duration 0 added at time 10 has `until` 10, is drawn
    // once and then removed. Erasing first would lose it unseen.
    const double now = world_.time.time;
    shapes_.erase(std::remove_if(shapes_.begin(), shapes_.end(),
                                 [now](const DebugShape& s) { return s.until <= now; }),
                  shapes_.end());
}

void RenderSystem::DrawUi() {
    ForEachUiElement(world_, [this](const UiElement& e) { DrawUiElement(e); });
}

void RenderSystem::DrawUiElement(const UiElement& e) {
    const Graphic& g = *e.graphic;
    // The three alphas multiply: a half-transparent graphic in a group at 0.5, with display alpha
    // 1, is drawn at 0.25. At 0 the element ends here, and its outlines with it, even those that
    // ignore the graphic's alpha.
    const float alpha = g.color.a * g.DisplayAlpha() * e.groupAlpha;
    if (!(alpha > 0)) return;

    DrawItem item;
    item.pass = DrawPass::Ui;
    item.object = e.object->name;
    item.screenRect = e.screenRect;
    item.color = {g.color.r, g.color.g, g.color.b, alpha};
    item.sortingOrder = e.canvas->sortingOrder;
    const Sprite* sprite = nullptr;
    if (const auto* text = dynamic_cast<const Text*>(&g)) {
        if (text->text.empty()) return;
        item.kind = DrawKind::Text;
        item.text = text->text;
        item.font = text->font;
        // The size in pixels takes both scales: size 20 at scale 2 and letter scale 1.5 gives 60.
        item.fontSize = static_cast<float>(text->fontSize) * e.scale * e.letterScale;
        item.textScale = e.scale * e.letterScale;
        if (!(item.fontSize >= 0.5f)) return;  // shrunk to nothing
        item.alignment = text->alignment;
        item.richText = text->richText;
    } else if (const auto* image = dynamic_cast<const Image*>(&g)) {
        // An Image that names no sprite is drawn as a plain rectangle in its colour, while one
        // that names an unknown sprite draws nothing.
        if (image->sprite.empty()) {
            item.kind = DrawKind::Rect;
        } else {
            sprite = image->GetSprite();
            if (!sprite) {
                WarnOnce("sprite:" + image->sprite,
                         "Image on " + e.object->name + ": no sprite \"" + image->sprite +
                             "\"; add it under sprites/ or fix the name (drawn as nothing)");
                return;
            }
            item.kind = DrawKind::Sprite;
            item.sprite = sprite->name;
            item.sourceWidth = sprite->width;
            item.sourceHeight = sprite->height;
        }
    } else {
        return;  // a graphic kind this renderer does not know
    }

    // `sprite` is dereferenced only for DrawKind::Sprite, which is set above only after the sprite
    // was found. A new kind would fall to the default and be drawn as a rectangle.
    auto submit = [&](const DrawItem& it) {
        switch (it.kind) {
            case DrawKind::Sprite:
                backend_->DrawSprite(*sprite, it);
                break;
            case DrawKind::Text:
                backend_->DrawText(it);
                break;
            default:
                backend_->DrawRect(it);
                break;
        }
    };
    for (const Outline* outline : e.object->GetComponents<Outline>()) {
        if (!outline->IsActiveAndEnabled()) continue;
        // Each outline starts from a fresh copy of the graphic's item, so one outline's colour and
        // shift do not leak into the next or into the graphic itself.
        DrawItem copy = item;
        copy.outline = true;
        copy.color = outline->effectColor;
        // An effect alpha of 0.5 on a graphic of alpha 0.5, with the other factors at 1, gives
        // 0.25 with useGraphicAlpha and 0.5 without.
        copy.color.a *=
            (outline->useGraphicAlpha ? g.color.a : 1.0f) * g.DisplayAlpha() * e.groupAlpha;
        if (!(copy.color.a > 0)) continue;
        for (Vec2 offset : outline->Offsets()) {
            // Offsets grow with the canvas scale: an offset of 1 at scale 3 moves the copy 3
            // pixels.
            copy.screenRect = item.screenRect.Offset(offset * e.scale);
            submit(copy);
        }
    }
    submit(item);
}

}  // namespace engine
