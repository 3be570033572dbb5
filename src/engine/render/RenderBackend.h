// What draws a frame: the null backend records it, the SDL backend paints it. The render system
// calls BeginFrame, then the draws in order, then EndFrame, once at the end of every frame.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Lighting.h"

namespace engine {

struct Sprite;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // `width` x `height` is World::screen; the frame starts cleared to `clear`.
    virtual void BeginFrame(Color clear, int width, int height) = 0;
    // The sprite's pixels are RGBA, top row first; its name is the texture key, so a backend
    // may upload it once and keep it. item: screenRect, pivot, rotation, flips, color, material.
    virtual void DrawSprite(const Sprite& sprite, const DrawItem& item) = 0;
    // item: screenRect, color, filled.
    virtual void DrawRect(const DrawItem& item) = 0;
    // item: text, font, fontSize (pixels), screenRect, alignment, color, richText.
    virtual void DrawText(const DrawItem& item) = 0;
    // item: from, to, color.
    virtual void DrawLine(const DrawItem& item) = 0;
    // The darkness and its lights, once a frame after the world's sprites when the camera's
    // darkness is above 0. A backend that cannot paint it may leave the world undarkened.
    virtual void DrawLighting(const LightingFrame& /*lighting*/) {}
    // Makes ready, ahead of time, everything a later frame of `width` x `height` may draw: the
    // textures of `sprites`, the materials, the darkness's light map. Outside any frame.
    virtual void Prepare(const std::vector<const Sprite*>& /*sprites*/, int /*width*/,
                         int /*height*/) {}
    virtual void EndFrame() = 0;
};

}  // namespace engine
