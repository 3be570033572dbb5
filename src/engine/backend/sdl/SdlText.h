// Texts through SDL2_ttf: the DejaVu faces at a size in pixels, rich-text runs (bold, italic,
// colour, size), words wrapped to the rectangle's width, lines aligned in it. Each styled
// stretch of a line is rendered once in white and tinted when drawn, so a text that fades or
// changes colour reuses its textures. Layouts and textures are kept in bounded caches.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/LruCache.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/DrawItem.h"

namespace engine {

class SdlText {
public:
    static constexpr std::size_t TEXTURE_CACHE = 512;
    static constexpr std::size_t LAYOUT_CACHE = 256;
    static constexpr std::size_t FONT_CACHE = 48;
    static constexpr const char* PLAIN_FONT = "DejaVuSans";

    SdlText(SDL_Renderer* renderer, FontFiles files);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Starts SDL_ttf and makes sure the plain font opens; false with a reason when it does not:
    // the game cannot run without it.
    bool Init(std::string* error);
    // Draws `item` (a Text draw item) into a view `viewHeight` pixels high.
    void Draw(const DrawItem& item, int viewHeight);

    std::size_t CachedTextures() const { return textures_.Size(); }
    std::size_t CachedLayouts() const { return layouts_.Size(); }

private:
    struct Face {
        std::string file;
        int syntheticStyle = 0;  // TTF_STYLE_* for what the file does not have itself
    };
    struct Piece {
        std::string text;
        std::string face;  // key into faces_
        int pixels = 0;
        std::optional<Color> color;
        float x = 0;  // from the line's left
        float y = 0;  // from the block's top
        float width = 0;
    };
    struct Line {
        float width = 0;
        std::vector<Piece> pieces;
    };
    struct Layout {
        std::vector<Line> lines;
        float height = 0;
    };
    struct Rendered {
        TexturePtr texture;
        int w = 0, h = 0;
    };

    const Face* FaceFor(const std::string& font, bool bold, bool italic, std::string* key);
    TTF_Font* Font(const std::string& faceKey, int pixels);
    Layout MakeLayout(const DrawItem& item);
    Rendered* Texture(const Piece& piece);

    SDL_Renderer* renderer_;
    FontFiles files_;
    bool started_ = false;
    std::map<std::string, std::optional<Face>> faces_;  // "font|b|i" -> file, or none
    LruCache<FontPtr> fonts_{FONT_CACHE};
    LruCache<Layout> layouts_{LAYOUT_CACHE};
    LruCache<Rendered> textures_{TEXTURE_CACHE};
};

}  // namespace engine
