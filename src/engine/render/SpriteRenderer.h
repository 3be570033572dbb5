// Draws one sprite at its object's position, on a sorting layer, tinted by a colour.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

struct Sprite;

class SpriteRenderer : public Component {
public:
    SpriteRenderer();

    std::string sprite;       // a sprite of the sprite library; empty draws nothing
    Color color{1, 1, 1, 1};  // multiplies the sprite; alpha is its opacity
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the sorting layer; higher draws on top
    std::string material;  // empty for plain drawing; "glitch" and the like
    // Drawn only inside the camera's light bounds (the room on show): a light's own picture
    // (a cone, a glow) must not spill onto the dark beyond the walls, as its light does not.
    bool keepInLightBounds = false;
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string name) { sprite = std::move(name); }

    // The sprite `sprite` names, or null when it is empty or names none.
    const Sprite* GetSprite() const;
    // The world rectangle the sprite covers: its size in units times the object's lossy scale,
    // placed so the pivot sits on the object's position; rotated sprites give the rectangle
    // around the turned picture. An unknown or empty sprite gives an empty rectangle at the
    // object's position.
    Rect Bounds() const;
    // The unturned rectangle relative to the object's position, and the pivot it turns about
    // (0..1 of that rectangle, after flips and negative scales).
    Rect LocalRect() const;
    Vec2 DrawPivot() const;
    // Whether the picture is drawn mirrored, counting negative scales as flips.
    bool DrawFlipX() const;
    bool DrawFlipY() const;

    // Counts up as renderers are made; equal sorting layer and order draw in this order.
    std::uint64_t CreationIndex() const { return creationIndex_; }

    static void Register();

private:
    std::uint64_t creationIndex_;
    mutable std::string cachedName_;
    mutable const Sprite* cached_ = nullptr;
};

}  // namespace engine
