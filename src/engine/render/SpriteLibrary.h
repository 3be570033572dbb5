// The sprite library: pixel-art sprites written by hand as text grids, in assets/sprites/*.json
// (every file below the folder, read in sorted order). Palettes and sprites are shared between
// files, so a palette written once serves the whole game, and a name may be used only once.
//
//   {
//     "palettes": {
//       "wood":     {".": "transparent", "a": "#3b2a1a", "b": "#5a3f24", "c": [1, 1, 1, 0.5]},
//       "darkwood": {"base": "wood", "a": "#1e150d"}
//     },
//     "sprites": {
//       "Bed": {
//         "palette": "wood",
//         "pixelsPerUnit": 16,
//         "pivot": [0.5, 0.5],
//         "rows": ["..aa..",
//                  ".abba."]
//       },
//       "BedDark":   {"from": "Bed", "palette": "darkwood"},
//       "BedBloody": {"from": "Bed", "recolor": {"b": "#8a0000"}},
//       "BedLeft":   {"from": "Bed", "flip": "x"},
//       "Candle":    {"variants": [1, 3], "from": "CandleBase",
//                     "variant": {"2": {"recolor": {"f": "#ffd060"}}}}
//     }
//   }
//
// Palettes map one character (printable ASCII) to a colour: "transparent", "#rrggbb",
// "#rrggbbaa", or [r, g, b] / [r, g, b, a] with parts from 0 to 1. "base" starts a palette
// from another one.
//
// A sprite either draws its own grid or is made "from" another sprite:
//   rows           the grid, top row first, one character a pixel; every row as long as the
//                  first, every character in the palette
//   palette        a palette's name, or a palette written in place ({"base": "wood", "x": ...})
//   pixelsPerUnit  pixels in one world unit (a tile); default 16
//   pivot          the point that sits on the object's position, 0..1 from the bottom-left
//                  corner; default [0.5, 0.5]
//   from           copy that sprite's grid, palette, pixelsPerUnit and pivot; the keys below
//                  then change the copy. "palette" swaps the whole palette (it must cover every
//                  character of the grid)
//   recolor        changes some colours of the palette: {"b": "#8a0000"}; only characters the
//                  palette has, so a typo is an error (add characters with a palette in place)
//   flip           mirrors the copy: "x", "y" or "xy"
//   variants       [first, last]: numbered sprites Name1 ... NameN from one definition; "{n}"
//                  in "from" and "palette" stands for the number, and "variant" gives what
//                  one number does differently: {"2": {"recolor": {...}}}
//
// Every fault throws DataError naming the file, the key path (sprites.Bed.rows[3]) and the value.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteLibrary : public AssetLibrary {
public:
    // Reads <assets>/sprites; no folder means no sprites.
    void Load(const Assets& assets, LoadContext& ctx) override;
    // Reads every *.json below `dir` (replacing what was loaded). Throws DataError.
    void LoadDirectory(const std::string& dir);

    // Null when there is no sprite by that name.
    const Sprite* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    std::size_t Count() const { return sprites_.size(); }

    // The library of loaded assets; null when the assets were made without one.
    static const SpriteLibrary* Of(const Assets& assets) { return assets.Library<SpriteLibrary>(); }

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
