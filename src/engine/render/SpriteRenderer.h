// Draws one sprite at its object's position, on a sorting layer, tinted by a colour.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;       // a sprite of the sprite library; empty draws nothing
    Color color{1, 1, 1, 1};  // multiplies the sprite; alpha is its opacity
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the sorting layer; higher draws on top
    std::string material;  // empty for plain drawing; "glitch" and the like
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
};

}  // namespace engine
