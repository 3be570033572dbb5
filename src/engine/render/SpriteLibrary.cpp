/*
 * Turns sprite files, written as rows of characters with palettes, into RGBA pictures looked up by
 * name. Loading has two phases: ReadFile collects the raw definitions of each file, with numbered
 * variants already spread out, and Build then resolves them, so a definition may refer to one in a
 * file read later. Resolving recurses through "base" and "from" and keeps each result, so shared
 * sources are worked out once. A fault in the data throws and ends the whole load; the library
 * takes the new sprites only when every one was built.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/JsonMerge.h"

namespace engine {
namespace {

constexpr int kMaxVariants = 100;
// Bounds the recursion of a single resolve. Depth starts at 0 and fails above 16; an entry already
// resolved answers before its depth is looked at.
constexpr int kMaxChainDepth = 16;
constexpr std::size_t kMaxSide = 1024;  // pixels; anything bigger is not hand-written pixel art
constexpr float kDefaultPixelsPerUnit = 16;

using Rgba = std::array<std::uint8_t, 4>;
using PaletteMap = std::map<char, Rgba>;

// Accepts one byte from space to tilde. A character that takes several bytes in UTF-8 is refused
// by its size, and so is "base", which therefore cannot clash with a colour key.
bool IsPaletteChar(const std::string& key) {
    return key.size() == 1 && key[0] >= 0x20 && key[0] <= 0x7e;
}

std::string Quoted(char ch) {
    return std::string("'") + ch + "'";
}

// Everything read from the files, before sprites are resolved against each other.
struct RawPalette {
    std::string file;
    Json body;
    PaletteMap colors;
    // True while this palette is being worked out further up the call stack; meeting it again in
    // that state means a circle.
    bool resolving = false;
    bool done = false;
};

struct RawSprite {
    std::string file;
    Json body;
};

// A sprite as far as it has been worked out: grid and palette, not yet pixels.
struct Resolved {
    std::vector<std::string> rows;
    PaletteMap palette;
    std::string paletteName;  // for messages: "wood", or "(in place)"
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    Vec2 pivot{0.5f, 0.5f};
};

// Puts a variant's number into the names it refers to: for number 3, "wood{n}" becomes "wood3".
// Only "from" and "palette" written as strings are touched; a palette written in place is left
// alone.
void Substitute(Json& body, const std::string& n) {
    for (const char* key : {"from", "palette"}) {
        if (!body.contains(key) || !body[key].is_string()) continue;
        std::string s = body[key].get<std::string>();
        // The 3 is the length of "{n}". The search goes on behind the digits just put in, so each
        // marker is replaced once.
        for (std::size_t p = s.find("{n}"); p != std::string::npos; p = s.find("{n}", p + n.size()))
            s.replace(p, 3, n);
        body[key] = s;
    }
}

// ReadFile must have run for all files before Build, since references between definitions are
// looked up only there. A loader serves one load and is then thrown away.
class Loader {
public:
    void ReadFile(const std::string& file);
    void Build(std::map<std::string, Sprite, std::less<>>& out);

private:
    // Marked as never returning, so callers go straight on after a failed check as if it had held,
    // with no else branch.
    [[noreturn]] static void Fail(const std::string& file, const std::string& key,
                                  const Json& value, const std::string& reason) {
        throw DataError(file, key, Describe(value), reason);
    }
    static Rgba ParseColor(const std::string& file, const std::string& key, const Json& v);
    void AddSprite(const std::string& file, const std::string& name, Json body);
    const PaletteMap& ResolvePalette(const std::string& name, int depth);
    PaletteMap ParsePalette(const std::string& file, const std::string& key, const Json& body,
                            int depth);
    const Resolved& ResolveSprite(const std::string& name, int depth);
    Resolved Work(const std::string& name, const RawSprite& raw, int depth);

    std::map<std::string, RawPalette, std::less<>> palettes_;
    std::map<std::string, RawSprite, std::less<>> raw_;
    std::map<std::string, Resolved, std::less<>> resolved_;
    std::set<std::string, std::less<>> resolving_;
};

Rgba Loader::ParseColor(const std::string& file, const std::string& key, const Json& v) {
    // Taken before the colour codec is asked; it stands for 0 in all four channels.
    if (v == "transparent") return {0, 0, 0, 0};
    LoadContext ctx;
    ctx.file = file;
    ctx.key = key;
    Color c = FieldCodec<Color>::Parse(v, ctx);
    // Rounds to the nearest step: 0.5 becomes 127.5 and then 128. Clamping first keeps a channel
    // such as 1.5 at 255, where the cast to a byte would not hold the value.
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(Clamp01(f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Loader::ReadFile(const std::string& file) {
    Json j = ReadJsonFile(file);
    if (!j.is_object())
        Fail(file, "(file)", j, "expected an object with \"palettes\" and \"sprites\"");
    // Unknown keys are refused, so that a misspelt section is reported instead of its content
    // going missing.
    for (auto& [k, v] : j.items())
        if (k != "palettes" && k != "sprites")
            Fail(file, k, v, "unknown key (a sprite file has \"palettes\" and \"sprites\")");

    if (j.contains("palettes")) {
        const Json& ps = j["palettes"];
        if (!ps.is_object())
            Fail(file, "palettes", ps, "expected an object of palette name to colours");
        for (auto& [name, body] : ps.items()) {
            if (!body.is_object())
                Fail(file, "palettes." + name, body, "expected an object of character to colour");
            // Palette names are shared by all files, so the clash may be with another file; the
            // message names that one too.
            if (auto it = palettes_.find(name); it != palettes_.end())
                Fail(file, "palettes." + name, name,
                     "palette defined twice (also in " + it->second.file + ")");
            // Stored unparsed, because its "base" may name a palette in a file not read yet.
            palettes_[name] = RawPalette{file, body, {}, false, false};
        }
    }

    if (!j.contains("sprites")) return;
    const Json& ss = j["sprites"];
    if (!ss.is_object())
        Fail(file, "sprites", ss, "expected an object of sprite name to definition");
    for (auto& [name, def] : ss.items()) {
        const std::string key = "sprites." + name;
        if (!def.is_object()) Fail(file, key, def, "expected a sprite definition");
        if (!def.contains("variants")) {
            if (def.contains("variant"))
                Fail(file, key + ".variant", def["variant"], "only numbered sprites have variants");
            AddSprite(file, name, def);
            continue;
        }
        const Json& range = def["variants"];
        // The order of the tests matters: the numbers are read only after the array, its size and
        // both types have been checked. [1, 100] differs by 99 and passes as 100 variants; [0,
        // 100] differs by 100 and fails.
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
            !range[1].is_number_integer() || range[0].get<int>() > range[1].get<int>() ||
            range[1].get<int>() - range[0].get<int>() >= kMaxVariants)
            Fail(file, key + ".variants", range,
                 "expected [first, last] numbers, at most 100 of them");
        const int first = range[0].get<int>(), last = range[1].get<int>();
        Json overrides = def.value("variant", Json::object());
        if (!overrides.is_object())
            Fail(file, key + ".variant", overrides, "expected an object of number to changes");
        for (auto& [k, v] : overrides.items()) {
            bool inRange = false;
            // Compared as text with the plain decimal form, so "3" matches variant 3 but "03"
            // matches none and is reported.
            for (int n = first; n <= last; ++n) inRange |= (k == std::to_string(n));
            if (!inRange) Fail(file, key + ".variant." + k, v, "no such variant number");
            if (!v.is_object())
                Fail(file, key + ".variant." + k, v, "expected an object of changes");
        }
        // "leaf" with variants [1, 3] adds leaf1, leaf2 and leaf3, and no sprite called just
        // "leaf". Each one starts from its own copy of the definition, so the changes of one
        // number do not reach the next.
        for (int n = first; n <= last; ++n) {
            const std::string number = std::to_string(n);
            Json body = def;
            // Both keys have to go, since Work refuses any key it does not know.
            body.erase("variants");
            body.erase("variant");
            // The changes are merged before the number is put in, so an override may use "{n}" as
            // well.
            if (overrides.contains(number)) MergeJson(body, overrides[number]);
            Substitute(body, number);
            AddSprite(file, name + number, std::move(body));
        }
    }
}

// Numbered variants come through here too, so a sprite written out as "leaf1" clashes with variant
// 1 of "leaf".
void Loader::AddSprite(const std::string& file, const std::string& name, Json body) {
    if (auto it = raw_.find(name); it != raw_.end())
        Fail(file, "sprites." + name, name,
             "sprite defined twice (also in " + it->second.file + ")");
    raw_[name] = RawSprite{file, std::move(body)};
}

// The base palette is copied in first and the body's own colours are laid over it, so the order of
// the keys in the file does not matter.
PaletteMap Loader::ParsePalette(const std::string& file, const std::string& key, const Json& body,
                                int depth) {
    PaletteMap out;
    if (body.contains("base")) {
        const Json& b = body["base"];
        if (!b.is_string()) Fail(file, key + ".base", b, "base must name a palette");
        // ResolvePalette uses its lookup without testing it, so the name has to be checked before
        // the call.
        if (!palettes_.count(b.get<std::string>()))
            Fail(file, key + ".base", b, "no palette by that name");
        out = ResolvePalette(b.get<std::string>(), depth + 1);
    }
    for (auto& [ch, color] : body.items()) {
        if (ch == "base") continue;
        if (!IsPaletteChar(ch))
            Fail(file, key + "." + ch, color,
                 "palette keys are single characters (or \"base\" to start from another palette)");
        out[ch[0]] = ParseColor(file, key + "." + ch, color);
    }
    return out;
}

// The name must exist. The reference stays good during Build, as nothing is added to palettes_
// after the files are read.
const PaletteMap& Loader::ResolvePalette(const std::string& name, int depth) {
    RawPalette& p = palettes_.find(name)->second;
    if (p.done) return p.colors;
    // If a extends b and b extends a, resolving a goes to b and back to a, which is still marked
    // as resolving, and fails here instead of recursing forever.
    if (p.resolving || depth > kMaxChainDepth)
        Fail(p.file, "palettes." + name + ".base", p.body.value("base", Json()),
             "palettes extend each other in a circle");
    p.resolving = true;
    p.colors = ParsePalette(p.file, "palettes." + name, p.body, depth);
    p.resolving = false;
    p.done = true;
    return p.colors;
}

// The name must exist in raw_; Work checks that before following "from", and Build passes only
// names taken from the map itself.
const Resolved& Loader::ResolveSprite(const std::string& name, int depth) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    const RawSprite& raw = raw_.find(name)->second;
    if (resolving_.count(name) || depth > kMaxChainDepth)
        Fail(raw.file, "sprites." + name + ".from", raw.body.value("from", Json()),
             "sprites are made from each other in a circle");
    // Marked before Work runs, because Work may come back here through "from". If it throws, the
    // mark stays, but the loader goes away with the exception.
    resolving_.insert(name);
    Resolved r = Work(name, raw, depth);
    resolving_.erase(name);
    // Entries of a std::map do not move when others are added, so references returned earlier
    // survive the sprites resolved after them.
    return resolved_.emplace(name, std::move(r)).first->second;
}

// Works out one sprite in a fixed order: grid, palette, recolour, check of the grid, flip, scale,
// pivot. A sprite with "from" starts with everything its source ended up with, so a definition of
// only "from" and "flip" is complete.
Resolved Loader::Work(const std::string& name, const RawSprite& raw, int depth) {
    const std::string& file = raw.file;
    const std::string key = "sprites." + name;
    const Json& body = raw.body;
    static const std::set<std::string, std::less<>> kKeys = {
        "rows", "palette", "pixelsPerUnit", "pivot", "from", "recolor", "flip"};
    for (auto& [k, v] : body.items())
        if (!kKeys.count(k)) Fail(file, key + "." + k, v, "unknown key of a sprite");

    Resolved r;
    if (body.contains("from")) {
        const Json& from = body["from"];
        if (body.contains("rows"))
            Fail(file, key + ".rows", body["rows"],
                 "a sprite made from another takes its rows; write one or the other");
        if (!from.is_string()) Fail(file, key + ".from", from, "expected a sprite name");
        if (!raw_.count(from.get<std::string>()))
            Fail(file, key + ".from", from, "no sprite by that name");
        // Assigned as a copy, so the changes below leave the stored source as it was.
        r = ResolveSprite(from.get<std::string>(), depth + 1);
    } else {
        if (!body.contains("rows"))
            Fail(file, key, body, "a sprite needs \"rows\", or \"from\" to copy another sprite");
        if (!body.contains("palette"))
            Fail(file, key, body, "a sprite with rows needs a \"palette\"");
        const Json& rows = body["rows"];
        if (!rows.is_array() || rows.empty())
            Fail(file, key + ".rows", rows, "expected a list of rows, top row first");
        if (rows.size() > kMaxSide) Fail(file, key + ".rows", rows, "more than 1024 rows");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string rowKey = key + ".rows[" + std::to_string(i) + "]";
            if (!rows[i].is_string()) Fail(file, rowKey, rows[i], "expected a row of characters");
            std::string row = rows[i].get<std::string>();
            // With this and the check for an empty list, each resolved sprite is at least 1 by 1
            // pixel, and Build can read rows[0] freely.
            if (row.empty()) Fail(file, rowKey, rows[i], "a row needs at least one pixel");
            if (row.size() > kMaxSide) Fail(file, rowKey, rows[i], "more than 1024 pixels wide");
            // The first row sets the width. Length is counted in bytes, which equals pixels for
            // the printable ASCII that the grid allows.
            if (i > 0 && row.size() != r.rows[0].size())
                Fail(file, rowKey, rows[i],
                     "every row must be " + std::to_string(r.rows[0].size()) +
                         " characters long, like the first");
            r.rows.push_back(std::move(row));
        }
    }

    // The palette: swapped whole, then changed in places.
    if (body.contains("palette")) {
        const Json& p = body["palette"];
        if (p.is_string()) {
            if (!palettes_.count(p.get<std::string>()))
                Fail(file, key + ".palette", p, "no palette by that name");
            // Depth starts at 0 again: the chain of palettes is counted apart from the chain of
            // sprites that led here.
            r.palette = ResolvePalette(p.get<std::string>(), 0);
            r.paletteName = p.get<std::string>();
        } else if (p.is_object()) {
            r.palette = ParsePalette(file, key + ".palette", p, 0);
            r.paletteName = "(written in place)";
        } else {
            Fail(file, key + ".palette", p, "expected a palette name or a palette object");
        }
    }
    // Applied after a palette swap, to this sprite's own copy, so other users of a named palette
    // keep their colours. It only changes characters the palette already has.
    if (body.contains("recolor")) {
        const Json& rc = body["recolor"];
        if (!rc.is_object())
            Fail(file, key + ".recolor", rc, "expected an object of character to colour");
        for (auto& [ch, color] : rc.items()) {
            const std::string ck = key + ".recolor." + ch;
            if (!IsPaletteChar(ch)) Fail(file, ck, color, "recolor keys are single characters");
            if (!r.palette.count(ch[0]))
                Fail(file, ck, color,
                     Quoted(ch[0]) + " is not in palette " + r.paletteName +
                         " (write the palette in place to add characters)");
            r.palette[ch[0]] = ParseColor(file, ck, color);
        }
    }

    // Every character of the grid must have a colour; say where the gap is.
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        // Runs for copied grids too, since a swapped palette may lack a character that the
        // source's palette had. It also ensures that the lookup of each pixel in Build succeeds.
        for (char ch : r.rows[i]) {
            if (r.palette.count(ch)) continue;
            if (body.contains("rows") && (ch < 0x20 || ch > 0x7e))
                Fail(file, key + ".rows[" + std::to_string(i) + "]", r.rows[i],
                     "rows are written in printable ASCII characters only");
            if (body.contains("rows"))
                Fail(file, key + ".rows[" + std::to_string(i) + "]", r.rows[i],
                     Quoted(ch) + " is not in palette " + r.paletteName);
            // Reached only without "rows", so "from" is present and known to be a string. The
            // source passed this same check, and recolouring removes nothing, so the gap comes
            // from the new palette.
            Fail(file, key + ".palette", body.value("palette", Json()),
                 Quoted(ch) + " of the grid of " + body["from"].get<std::string>() +
                     " is not in palette " + r.paletteName);
        }
    }

    if (body.contains("flip")) {
        const Json& f = body["flip"];
        // A value that is not a string becomes an empty one and fails the test below like a wrong
        // word; "yx" is refused as well.
        std::string how = f.is_string() ? f.get<std::string>() : "";
        if (how != "x" && how != "y" && how != "xy")
            Fail(file, key + ".flip", f, "expected \"x\", \"y\" or \"xy\"");
        if (how.find('x') != std::string::npos) {
            for (auto& row : r.rows) std::reverse(row.begin(), row.end());
            // The pivot is mirrored with the picture, so it stays on the same detail: 0.25 from
            // the left becomes 0.75.
            r.pivot.x = 1 - r.pivot.x;
        }
        if (how.find('y') != std::string::npos) {
            std::reverse(r.rows.begin(), r.rows.end());
            r.pivot.y = 1 - r.pivot.y;
        }
    }
    if (body.contains("pixelsPerUnit")) {
        const Json& ppu = body["pixelsPerUnit"];
        // Sizes in world units are divided by this value, so 0 is refused, and so is a number too
        // large for a float, which would become infinite.
        if (!ppu.is_number() || !(ppu.get<float>() > 0) || !std::isfinite(ppu.get<float>()))
            Fail(file, key + ".pixelsPerUnit", ppu, "expected a number above 0");
        r.pixelsPerUnit = ppu.get<float>();
    }
    // Read after the flip and not mirrored: a pivot written here refers to the picture as flipped,
    // while an inherited one was turned with it.
    if (body.contains("pivot")) {
        LoadContext ctx;
        ctx.file = file;
        ctx.key = key + ".pivot";
        r.pivot = FieldCodec<Vec2>::Parse(body["pivot"], ctx);
    }
    return r;
}

void Loader::Build(std::map<std::string, Sprite, std::less<>>& out) {
    // A palette no sprite uses yet is still checked: it will be used by the next sprite drawn.
    for (auto& [name, p] : palettes_) ResolvePalette(name, 0);
    for (auto& [name, raw] : raw_) {
        // May already be there because an earlier sprite was made from it; the stored result is
        // then used.
        const Resolved& r = ResolveSprite(name, 0);
        Sprite s;
        s.name = name;
        s.file = raw.file;
        s.width = static_cast<int>(r.rows[0].size());
        s.height = static_cast<int>(r.rows.size());
        s.pixelsPerUnit = r.pixelsPerUnit;
        s.pivot = r.pivot;
        // Sides are at most 1024, so the product is at most 4194304 and fits an int.
        s.pixels.reserve(static_cast<std::size_t>(s.width * s.height * 4));
        for (const auto& row : r.rows)
            for (char ch : row) {
                // Rows go in from the top and each pixel as four bytes in RGBA order, the layout
                // that Sprite::Pixel indexes.
                const Rgba& c = r.palette.at(ch);
                s.pixels.insert(s.pixels.end(), c.begin(), c.end());
            }
        out.emplace(name, std::move(s));
    }
}

}  // namespace

void SpriteLibrary::Load(const Assets& assets, LoadContext& /*ctx*/) {
    LoadDirectory(assets.PathOf("sprites"));
}

void SpriteLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    // Pointers handed out by Find before this call are no longer valid after it.
    sprites_.clear();
    std::error_code ec;
    // A project without this directory is not an error; the library is just empty.
    if (!fs::is_directory(dir, ec)) return;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the same files give the same result each time,
    // including which of two clashing definitions is reported.
    std::sort(files.begin(), files.end());
    Loader loader;
    for (const auto& file : files) loader.ReadFile(file);
    std::map<std::string, Sprite, std::less<>> built;
    loader.Build(built);
    // Reached only when nothing threw, so a failed load leaves the library empty, not half filled.
    sprites_ = std::move(built);
}

// The pointer refers into the library and holds until the next load; an unknown name gives null.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

}  // namespace engine
