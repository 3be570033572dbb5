// sprite_sheet: draws the sprite library into a picture so the art can be looked at.
//
//   sprite_sheet <sprites dir> <out.ppm> [--scale N] [--width PX] [--only a,b,...]
//       every sprite (or those whose name contains one of the words), packed in rows over a
//       checkerboard that shows transparency; prints where each one landed
//   sprite_sheet <sprites dir> <out.ppm> --room <layout.txt> [--scale N]
//       a mock room: each line of the layout is a row of tiles, each tile a space-separated
//       cell of sprite names joined by '+' (drawn in that order, pivot on the tile centre),
//       '-' for an empty tile; a line starting with '#' is a comment
//
// The picture is a binary PPM; `convert out.ppm out.png` makes a PNG of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/render/SpriteLibrary.h"

namespace {

constexpr int TILE = 16;  // pixels of one tile in the picture, before scaling
constexpr int GAP = 4;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 0..1

    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 0.0f) {}

    void Set(int x, int y, float r, float g, float b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        auto i = static_cast<std::size_t>((y * width + x) * 3);
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    void Blend(int x, int y, const std::array<std::uint8_t, 4>& c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        auto i = static_cast<std::size_t>((y * width + x) * 3);
        const float a = c[3] / 255.0f;
        for (int k = 0; k < 3; ++k) rgb[i + k] = rgb[i + k] * (1 - a) + (c[k] / 255.0f) * a;
    }
    void Checker(int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const float v = ((x / 4 + y / 4) % 2) ? 0.22f : 0.28f;
                Set(x, y, v, v, v);
            }
    }
    // Draws a sprite with its top-left pixel at (x, y), `scale` picture pixels a sprite pixel.
    void Draw(const engine::Sprite& s, int x, int y, int scale) {
        for (int row = 0; row < s.height; ++row)
            for (int col = 0; col < s.width; ++col) {
                auto px = s.Pixel(col, row);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        Blend(x + col * scale + dx, y + row * scale + dy, px);
            }
    }
    bool WritePpm(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (float v : rgb)
            out.put(static_cast<char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
        return static_cast<bool>(out);
    }
};

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

int Sheet(const engine::SpriteLibrary& lib, const std::string& outPath, int scale, int width,
          const std::vector<std::string>& only) {
    struct Placed {
        const engine::Sprite* sprite;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = GAP, y = GAP, rowHeight = 0;
    for (const auto& name : lib.Names()) {
        if (!only.empty() && std::none_of(only.begin(), only.end(), [&](const std::string& w) {
                return name.find(w) != std::string::npos;
            }))
            continue;
        const engine::Sprite* s = lib.Find(name);
        if (x + s->width + GAP > width && x > GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        placed.push_back({s, x, y});
        x += s->width + GAP;
        rowHeight = std::max(rowHeight, s->height);
    }
    const int height = y + rowHeight + GAP;
    Image img(width * scale, height * scale);
    for (auto& p : placed) {
        img.Checker(p.x * scale, p.y * scale, p.sprite->width * scale, p.sprite->height * scale);
        img.Draw(*p.sprite, p.x * scale, p.y * scale, scale);
        std::cout << p.sprite->name << " " << p.x * scale << "," << p.y * scale << "\n";
    }
    return img.WritePpm(outPath) ? 0 : 1;
}

int Room(const engine::SpriteLibrary& lib, const std::string& outPath, int scale,
         const std::string& layoutPath) {
    std::ifstream in(layoutPath);
    if (!in) {
        std::cerr << "cannot read " << layoutPath << "\n";
        return 1;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(Split(line, ' '));
    }
    std::size_t cols = 0;
    for (auto& r : rows) cols = std::max(cols, r.size());
    const int margin = 2 * TILE;  // room for sprites that reach past their tile
    Image img(static_cast<int>(cols) * TILE * scale + 2 * margin * scale,
              static_cast<int>(rows.size()) * TILE * scale + 2 * margin * scale);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == "-") continue;
            for (const auto& name : Split(rows[r][c], '+')) {
                const engine::Sprite* s = lib.Find(name);
                if (!s) {
                    std::cerr << "no sprite " << name << "\n";
                    continue;
                }
                // The tile's centre in picture pixels (before scale); the pivot sits there.
                const float cx = margin + static_cast<float>(c) * TILE + TILE / 2.0f;
                const float cy = margin + static_cast<float>(r) * TILE + TILE / 2.0f;
                const int ppuScale = std::max(1, static_cast<int>(TILE / s->pixelsPerUnit));
                const float w = static_cast<float>(s->width * ppuScale);
                const float h = static_cast<float>(s->height * ppuScale);
                const int left = static_cast<int>(std::lround(cx - s->pivot.x * w));
                const int top = static_cast<int>(std::lround(cy - (1 - s->pivot.y) * h));
                img.Draw(*s, left * scale, top * scale, scale * ppuScale);
            }
        }
    return img.WritePpm(outPath) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: sprite_sheet <sprites dir> <out.ppm> [--scale N] [--width PX] "
                     "[--only a,b] [--room layout.txt]\n";
        return 2;
    }
    int scale = 2, width = 640;
    std::vector<std::string> only;
    std::string room;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--scale") scale = std::max(1, std::stoi(value));
        if (flag == "--width") width = std::max(64, std::stoi(value));
        if (flag == "--only") only = Split(value, ',');
        if (flag == "--room") room = value;
    }
    engine::SpriteLibrary lib;
    try {
        lib.LoadDirectory(argv[1]);
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return room.empty() ? Sheet(lib, argv[2], scale, width, only) : Room(lib, argv[2], scale, room);
}
