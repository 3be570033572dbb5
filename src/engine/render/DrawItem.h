// One thing drawn in a frame, as the render system hands it to the backend. It carries what a
// painting backend needs (texture key, rectangles, colour, flips) and what tests and tools ask
// about (which object, which sorting layer), so the null backend can keep the frame as a list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/TextAnchor.h"

namespace engine {

enum class DrawKind : std::uint8_t {
    Sprite,  // a sprite's texture stretched over screenRect
    Rect,    // a rectangle of one colour, filled or outlined
    Text,    // a string laid out in screenRect
    Line     // a segment from `from` to `to`
};

// The three passes of a frame, drawn in this order.
enum class DrawPass : std::uint8_t {
    World,  // sprite renderers, by sorting layer, sorting order, then creation
    Debug,  // debug lines and rectangles, when debug drawing is on
    Ui      // canvases, each in hierarchy order
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawPass pass = DrawPass::World;
    std::string object;  // name of the object drawn (empty for debug shapes)

    // Sprite: the texture key (the sprite's name) and its size in pixels.
    std::string sprite;
    int sourceWidth = 0;
    int sourceHeight = 0;

    // Screen pixels, origin at the bottom left, y up; backends with a top-left origin flip it.
    // For sprites this is the unturned rectangle; `rotation` turns it about `pivot`.
    Rect screenRect;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of screenRect
    float rotation = 0;      // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    // The drawn object's world position (world pass), for tools that map items back.
    Vec3 worldPosition;

    // Final colour: tint times every alpha that applies (display alpha, canvas groups).
    Color color;
    std::string material;  // empty for plain drawing; the backend decides what names look like

    // World pass: the sorting layer (index into project.json's list, and its name) and order.
    // UI pass: the canvas's sorting order.
    int sortingLayer = 0;
    std::string sortingLayerName;
    int sortingOrder = 0;

    // Text: the string as written (with rich-text tags when richText), font, size in pixels.
    std::string text;
    std::string font;
    float fontSize = 0;
    float textScale = 1;  // screen pixels per canvas unit, for <size=N> tags in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false;

    // Sprite: screen pixels it is cut to (see SpriteRenderer::keepInLightBounds); none: uncut.
    std::optional<Rect> clip;

    bool filled = true;    // Rect: filled, or only its edges
    bool outline = false;  // one of the copies an Outline effect draws under its graphic
    Vec2 from, to;         // Line: ends in screen pixels
};

}  // namespace engine
