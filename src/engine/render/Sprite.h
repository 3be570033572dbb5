// One pixel-art picture from the sprite library: its pixels, how many of them make a world unit,
// and the point of it that sits on its object's position.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Sprite {
    std::string name;  // unique in the library; backends use it as the texture key
    std::string file;  // where it was written, for messages
    int width = 0;     // pixels
    int height = 0;    // pixels
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the sprite from its bottom-left corner
    // RGBA, 8 bits a channel, width * height * 4 bytes; the top row first, as it is written and
    // as texture uploads expect.
    std::vector<std::uint8_t> pixels;

    // World units the sprite covers at scale 1.
    Vec2 SizeInUnits() const {
        return {static_cast<float>(width) / pixelsPerUnit,
                static_cast<float>(height) / pixelsPerUnit};
    }
    // The pixel at column `x` of row `row` (row 0 is the top), RGBA.
    std::array<std::uint8_t, 4> Pixel(int x, int row) const {
        auto i = static_cast<std::size_t>((row * width + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

}  // namespace engine
