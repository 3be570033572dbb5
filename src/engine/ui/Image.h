// A UI image: a sprite stretched over its element's rectangle, or, with no sprite, a plain
// rectangle of its colour (a full-screen black for fades, a panel behind a button).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    std::string sprite;  // a sprite of the sprite library; empty draws a plain rectangle

    void SetSprite(std::string name) { sprite = std::move(name); }
    // The sprite `sprite` names; null when empty or unknown.
    const Sprite* GetSprite() const;

    static void Register();
};

}  // namespace engine
