/*
 * Draws texts with SDL_ttf, wrapped, aligned and tinted, and keeps what it makes so that an
 * unchanged text costs only texture copies. Draw looks up a layout by everything that shapes it,
 * or has one built: styled runs are cut into tokens, measured, and joined into pieces on lines.
 * Each piece then gets a white texture, coloured as it is copied. Beneath both sit the faces (a
 * font file plus synthetic styling) and the fonts opened from them per pixel size. Init must
 * succeed in starting SDL_ttf first; until then Draw does nothing.
 */
#include "engine/backend/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A name with this ending means the same face as the bare name with bold set, so both share one
// entry in faces_.
constexpr const char* BOLD_SUFFIX = "-Bold";

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Fonts open at whole pixel sizes from 1 to 512: 15.5 gives 16, and 0.3 rounds to 0 and is lifted
// to 1.
int Pixels(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// A run's text cut into words, runs of spaces and line breaks, the units wrapping works in.
std::vector<std::string> Tokens(const std::string& text) {
    // "ab  c\n" gives "ab", "  ", "c" and "\n". Joined again the tokens are the text, nothing
    // lost. Only ' ' and '\n' cut, both ASCII, so a multi-byte UTF-8 character is never split; a
    // tab stays inside its word.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            out.emplace_back("\n");
            ++i;
            continue;
        }
        const bool space = text[i] == ' ';
        std::size_t j = i;
        while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space) ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, FontFiles files)
    : renderer_(renderer), files_(std::move(files)) {}

SdlText::~SdlText() {
    // Fonts and textures go before SDL_ttf does.
    textures_.Clear();
    layouts_.Clear();
    fonts_.Clear();
    // Only a TTF_Init that succeeded is paired with a TTF_Quit.
    if (started_) TTF_Quit();
}

bool SdlText::Init(std::string* error) {
    if (!started_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            return false;
        }
        // Set before the font check, so the destructor still shuts SDL_ttf down when no font is
        // found, and a second Init does not start it twice.
        started_ = true;
    }
    std::string key;
    const Face* face = FaceFor(PLAIN_FONT, false, false, &key);
    // Finding a file is not enough: opening it at some size proves that SDL_ttf can read it.
    if (!face || !Font(key, 16)) {
        if (error)
            *error = std::string("no font to draw texts with (looked for ") +
                     files_.Searched(PLAIN_FONT) +
                     "); install Debian's fonts-dejavu-core package or set VESPERHOLT_FONTS to "
                     "a folder holding DejaVuSans.ttf";
        return false;
    }
    return true;
}

// Finds the file and synthetic style for a font name, filling `key` even when it returns null.
// "Foo-Bold" with italic becomes stem "Foo" and key "Foo|bi". A face that was not found is stored
// too, as an empty entry, so the files are searched and the fallback logged once per key.
const SdlText::Face* SdlText::FaceFor(const std::string& font, bool bold, bool italic,
                                      std::string* key) {
    std::string stem = font;
    if (EndsWith(stem, BOLD_SUFFIX)) {
        stem.resize(stem.size() - std::string(BOLD_SUFFIX).size());
        bold = true;
    }
    *key = stem + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (auto it = faces_.find(*key); it != faces_.end()) return it->second ? &*it->second : nullptr;

    // The styled files the DejaVu family ships; what a system lacks is made up by SDL_ttf's
    // synthetic bold and slant over the nearest file it has.
    struct Try {
        std::string suffix;
        int synthetic;
    };
    std::vector<Try> tries;
    if (bold && italic)
        tries = {{"-BoldOblique", 0},
                 {"-BoldItalic", 0},
                 {"-Bold", TTF_STYLE_ITALIC},
                 {"", TTF_STYLE_BOLD | TTF_STYLE_ITALIC}};
    else if (bold)
        tries = {{"-Bold", 0}, {"", TTF_STYLE_BOLD}};
    else if (italic)
        tries = {{"-Oblique", 0}, {"-Italic", 0}, {"", TTF_STYLE_ITALIC}};
    else
        tries = {{"", 0}};

    // The first file found wins, so the order runs from real styled files to made-up styles. Bold
    // italic with only a "-Bold" file present takes that file and adds a synthetic slant.
    std::optional<Face> found;
    for (const Try& t : tries) {
        // Only the plain face may be answered by fontconfig with another family.
        std::string file = files_.Find(stem + t.suffix, !t.suffix.empty() || stem != PLAIN_FONT);
        if (!file.empty()) {
            found = Face{file, t.synthetic};
            break;
        }
    }
    // Falls back to the plain font in the same style. The check on the stem also ends the
    // recursion, as the plain font has nothing further to fall back to.
    if (!found && stem != PLAIN_FONT) {
        std::string plainKey;
        if (const Face* plain = FaceFor(PLAIN_FONT, bold, italic, &plainKey)) {
            Log("Text: font " + font + " not found; drawing with " + PLAIN_FONT);
            found = *plain;
        }
    }
    auto& slot = faces_[*key];
    slot = found;
    return slot ? &*slot : nullptr;
}

// The face must have been through FaceFor already; an unknown or missing one gives null.
TTF_Font* SdlText::Font(const std::string& faceKey, int pixels) {
    const std::string key = faceKey + "|" + std::to_string(pixels);
    if (FontPtr* f = fonts_.Find(key)) return f->get();
    auto it = faces_.find(faceKey);
    if (it == faces_.end() || !it->second) return nullptr;
    FontPtr font(TTF_OpenFont(it->second->file.c_str(), pixels));
    if (!font) {
        Log("Text: cannot open " + it->second->file + ": " + TTF_GetError());
        return nullptr;
    }
    // The style belongs to the open font. The key holds the face, so plain and synthetic bold from
    // one file are opened separately and never change each other's style.
    TTF_SetFontStyle(font.get(), it->second->syntheticStyle);
    return fonts_.Put(key, std::move(font)).get();
}

// Fills lines greedily, token by token, and sets the heights afterwards, once the tallest font of
// each line is known. A run whose font cannot be had is left out.
SdlText::Layout SdlText::MakeLayout(const DrawItem& item) {
    std::vector<TextRun> runs;
    if (item.richText) {
        runs = ParseRichText(item.text);
    } else {
        runs.push_back(TextRun{item.text, false, false, std::nullopt, std::nullopt});
    }
    const float wrapWidth = item.screenRect.Width();

    // A line in the making, with the largest font metrics met on it so far.
    struct Building {
        Line line;
        int ascent = 0, descent = 0, skip = 0;
        bool wrapped = false;  // began at a wrap, so leading spaces are dropped
    };
    std::vector<Building> lines(1);
    struct PieceFont {
        TTF_Font* font;
        int ascent;
    };
    // Runs parallel to `lines` and their pieces: whatever adds or removes a line or piece must do
    // the same here, since the trimming and the baselines look fonts up by the same indices.
    std::vector<std::vector<PieceFont>> fontsOf(1);

    auto measure = [](TTF_Font* font, const std::string& s) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
    // `b` must be an element of `lines`, as its index comes from its address. A piece of blanks
    // only is removed and the one before it looked at; "ab  " is cut to "ab" and measured again,
    // so that right-aligned and centred lines ignore the blanks.
    auto trimTrailingSpaces = [&](Building& b) {
        while (!b.line.pieces.empty()) {
            Piece& last = b.line.pieces.back();
            std::size_t end = last.text.find_last_not_of(' ');
            if (end == std::string::npos) {
                b.line.width -= last.width;
                b.line.pieces.pop_back();
                fontsOf[&b - lines.data()].pop_back();
                continue;
            }
            if (end + 1 < last.text.size()) {
                last.text.resize(end + 1);
                const float w = measure(fontsOf[&b - lines.data()].back().font, last.text);
                b.line.width += w - last.width;
                last.width = w;
            }
            break;
        }
    };

    for (const TextRun& run : runs) {
        std::string faceKey;
        if (!FaceFor(item.font.empty() ? PLAIN_FONT : item.font, run.bold, run.italic, &faceKey))
            continue;
        const int pixels = Pixels(run.size ? *run.size * (item.textScale > 0 ? item.textScale : 1)
                                           : item.fontSize);
        TTF_Font* font = Font(faceKey, pixels);
        if (!font) continue;
        for (const std::string& token : Tokens(run.text)) {
            if (token == "\n") {
                // Blanks before a break are kept: a line being typed holds its final width
                // with them, so centring does not slide it as the letters come in. Only the
                // blanks where a line wraps are dropped.
                // An empty line still takes the height of the font that broke it.
                Building& ended = lines.back();
                ended.skip = std::max(ended.skip, TTF_FontLineSkip(font));
                ended.ascent = std::max(ended.ascent, TTF_FontAscent(font));
                lines.emplace_back();
                fontsOf.emplace_back();
                continue;
            }
            const bool space = token.front() == ' ';
            const float w = measure(font, token);
            Building* b = &lines.back();
            // Blanks never start a new line, and a word too wide for the rectangle stays on its
            // own line and sticks out. The half pixel forgives fractional widths: in 99.6, a line
            // of 100 fits and one of 101 wraps.
            if (!space && !b->line.pieces.empty() && b->line.width + w > wrapWidth + 0.5f) {
                trimTrailingSpaces(*b);
                lines.emplace_back();
                fontsOf.emplace_back();
                // Adding a line may move the vector's elements, so the pointer is taken again.
                b = &lines.back();
                b->wrapped = true;
            }
            if (space && b->wrapped && b->line.pieces.empty()) continue;
            b->ascent = std::max(b->ascent, TTF_FontAscent(font));
            b->descent = std::max(b->descent, -TTF_FontDescent(font));
            b->skip = std::max(b->skip, TTF_FontLineSkip(font));
            Piece* last = b->line.pieces.empty() ? nullptr : &b->line.pieces.back();
            // Neighbouring tokens of one look become one piece, and so one texture and one copy.
            if (last && last->face == faceKey && last->pixels == pixels &&
                last->color == run.color) {
                last->text += token;
                last->width += w;
            } else {
                b->line.pieces.push_back(
                    Piece{token, faceKey, pixels, run.color, b->line.width, 0, w});
                fontsOf.back().push_back({font, TTF_FontAscent(font)});
            }
            b->line.width += w;
        }
    }

    Layout layout;
    float top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Building& b = lines[i];
        // With mixed fonts the ascent of one and the descent of another can add up to more than
        // either's own line skip.
        const float height = static_cast<float>(std::max(b.skip, b.ascent + b.descent));
        // Puts all pieces on one baseline: beside a font of ascent 30, one of ascent 15 starts 15
        // pixels lower.
        for (std::size_t p = 0; p < b.line.pieces.size(); ++p)
            b.line.pieces[p].y = top + static_cast<float>(b.ascent - fontsOf[i][p].ascent);
        top += height;
        layout.lines.push_back(std::move(b.line));
    }
    // Trailing empty lines count towards the height only when they hold a break.
    layout.height = top;
    return layout;
}

// The key has no colour: the text is rendered white, and the colour mod at drawing tints it, so
// one texture serves every colour and fade.
SdlText::Rendered* SdlText::Texture(const Piece& piece) {
    const std::string key = piece.face + "|" + std::to_string(piece.pixels) + "|" + piece.text;
    if (Rendered* r = textures_.Find(key)) return r;
    TTF_Font* font = Font(piece.face, piece.pixels);
    if (!font) return nullptr;
    SurfacePtr surface(
        TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        Log(std::string("Text: cannot render \"") + piece.text + "\": " + TTF_GetError());
        return nullptr;
    }
    Rendered r;
    r.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!r.texture) return nullptr;
    SDL_SetTextureBlendMode(r.texture.get(), SDL_BLENDMODE_BLEND);
    r.w = surface->w;
    r.h = surface->h;
    return &textures_.Put(key, std::move(r));
}

void SdlText::Draw(const DrawItem& item, int viewHeight) {
    // The key holds what changes the layout. The item's colour, position and alignment are left
    // out, so a text that moves or fades keeps its layout.
    if (item.text.empty() || !started_) return;
    const std::string key =
        item.text + '\x1f' + item.font + '\x1f' + std::to_string(Pixels(item.fontSize)) + '\x1f' +
        std::to_string(std::lround(item.textScale * 1000)) + '\x1f' +
        std::to_string(std::lround(item.screenRect.Width())) + (item.richText ? "r" : "p");
    const Layout* layout = layouts_.Find(key);
    if (!layout) layout = &layouts_.Put(key, MakeLayout(item));

    const Rect& rect = item.screenRect;
    const float ax = TextAnchorX(item.alignment), ay = TextAnchorY(item.alignment);
    // Screen rectangles count y up from the bottom; SDL counts down from the top.
    const float rectTop = static_cast<float>(viewHeight) - rect.max.y;
    // With `ay` 1 the block sits at the top, with 0 at the bottom. A block of 40 in a rectangle of
    // 100 at 0.5 starts 30 down; one taller than the rectangle sticks out above and below.
    const float blockTop = rectTop + (rect.Height() - layout->height) * (1 - ay);
    for (const Line& line : layout->lines) {
        const float left = rect.min.x + (rect.Width() - line.width) * ax;
        for (const Piece& piece : line.pieces) {
            // Blanks have already moved the pieces after them along, so there is nothing to
            // render.
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            Rendered* r = Texture(piece);
            if (!r) continue;
            // An outline's copies keep the outline's colour over any <color> tag.
            const bool tagged = piece.color && !item.outline;
            const Color c = tagged ? *piece.color : item.color;
            // A tag's alpha is multiplied by the item's, so tagged words fade with the rest: 0.5
            // in an item at 0.5 is drawn at 0.25.
            const float alpha = tagged ? piece.color->a * item.color.a : item.color.a;
            // The mods stay on the shared texture, so they are set before each copy.
            SDL_SetTextureColorMod(r->texture.get(), Channel(c.r), Channel(c.g), Channel(c.b));
            SDL_SetTextureAlphaMod(r->texture.get(), Channel(alpha));
            // Whole-pixel positions at the texture's own size keep the glyphs from being resampled
            // and blurred.
            SDL_FRect dst{std::round(left + piece.x), std::round(blockTop + piece.y),
                          static_cast<float>(r->w), static_cast<float>(r->h)};
            SDL_RenderCopyF(renderer_, r->texture.get(), nullptr, &dst);
        }
    }
}

}  // namespace engine
