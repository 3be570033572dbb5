/*
 * Reads the game's data files and turns JSON values into colours, template references and text
 * assets, reporting bad data with the place it was found. Assets::Load fixes the order: component
 * registration, project settings, asset libraries, templates, then scenes. Field parsers that
 * depend on something loaded later queue a check through the LoadContext, and Load runs those
 * checks at the end.
 */
#include "engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Modules.h"
#include "engine/Project.h"

namespace engine {

Json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "(file)", "", "cannot be read");
    // JSON lets a key appear twice in one object and keeps the last; in hand-written data that is
    // always a slip (two templates of one name, a field set twice), so it is refused. The keys
    // are followed as the file is read so that a value the reader refuses (a number too large
    // for any type) is reported at its key.
    struct Level {
        bool isArray = false;
        std::set<std::string> keys;
        std::string key;
    };
    // The stack of objects and arrays open at the current point of the parse, outermost first;
    // check pushes and pops it, and keyPath reads it when an error must be placed.
    std::vector<Level> levels;
    std::string duplicate;
    // Joins the current keys with dots, so a value at "b" inside "a" is reported as "a.b". Arrays
    // add no part, so an element is reported under the key that holds its array.
    auto keyPath = [&] {
        std::string out;
        for (const Level& l : levels) {
            if (l.isArray || l.key.empty()) continue;
            if (!out.empty()) out += '.';
            out += l.key;
        }
        return out.empty() ? std::string("(file)") : out;
    };
    // The parser calls this at each event while it reads, so levels matches the position in the
    // file at the moment an exception is thrown.
    auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // The loaders walk what they read recursively; data nested this deep is never
                // meant, and refusing it keeps a hostile file from exhausting the stack.
                if (depth >= MAX_JSON_DEPTH)
                    throw DataError(
                        path, keyPath(), "",
                        "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
                levels.push_back({event == Json::parse_event_t::array_start, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                break;
            case Json::parse_event_t::key: {
                std::string k = parsed.get<std::string>();
                if (!levels.empty()) {
                    // Only the first repeated key is remembered, and it is thrown after the parse,
                    // so a syntax error further on in the file is reported in its place.
                    if (!levels.back().keys.insert(k).second && duplicate.empty()) duplicate = k;
                    // Stays set until the next key of this object, which lets keyPath name the
                    // value now being read.
                    levels.back().key = k;
                }
                break;
            }
            default:
                break;
        }
        // True keeps the parsed value; false would make the parser discard it.
        return true;
    };
    Json j;
    try {
        j = Json::parse(in, check);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the exception type caught next, so this handler has to come
        // first.
        throw DataError(path, "(file)", "", std::string("not valid JSON: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        // A value the reader cannot hold, such as 1e400.
        throw DataError(path, keyPath(), "", std::string("cannot be read: ") + e.what());
    }
    if (!duplicate.empty())
        throw DataError(path, duplicate, "", "this key is written twice in one object");
    return j;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "(file)", "", "cannot be read");
    std::ostringstream ss;
    // An empty file inserts nothing and sets the fail bit on ss, but str() still returns an empty
    // string.
    ss << in.rdbuf();
    return ss.str();
}

Assets::Assets() = default;
Assets::~Assets() = default;

void Assets::Load(const std::string& root) {
    root_ = root;
    RegisterEngineComponents();
    Project::Get().Load(PathOf("project.json"));
    // Lives only for this call; ctx points to it, so parsers can queue checks until the loop at
    // the end runs them.
    std::vector<std::function<void()>> lateChecks;
    LoadContext ctx;
    ctx.assets = this;
    ctx.lateChecks = &lateChecks;
    InstallAssetLibraries(*this);
    // The libraries must be installed before this loop, which loads whatever libraries_ holds.
    for (auto& [type, lib] : libraries_) lib->Load(*this, ctx);
    templates.LoadDirectory(PathOf("templates"), ctx);
    // Scenes are given the templates, so those have to be loaded first.
    scenes.LoadDirectory(PathOf("scenes"), templates, ctx);
    // By now all templates are in, so one that refers to another loaded after it still passes.
    for (auto& check : lateChecks) check();
}

std::string Assets::DefaultRoot() {
    // A variable that is set but empty counts as unset and falls through to the built-in folder.
    if (const char* env = std::getenv("VESPERHOLT_ASSETS"); env && *env) return env;
    return VESPER_ASSET_DIR;
}

Color FieldCodec<Color>::Parse(const Json& v, const LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Reads two digits from s[i] as one byte scaled to 0..1: "80" gives 8 * 16 + 0 = 128, or
        // about 0.502. The length check below must run before any call, since it keeps s[i + 1]
        // within the string.
        auto hex = [&](std::size_t i) {
            auto digit = [&](char ch) -> int {
                if (ch >= '0' && ch <= '9') return ch - '0';
                if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
                if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
                ctx.Fail(v, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            };
            return static_cast<float>(digit(s[i]) * 16 + digit(s[i + 1])) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9)
            ctx.Fail(v, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (s[0] != '#') ctx.Fail(v, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    // The loop stops at the first bad part, and is_number is tested before get, so a string or
    // null ends in the message below. Parts written as 0 to 255 are refused: [255, 0, 0] fails at
    // its first.
    for (std::size_t i = 0; ok && i < v.size(); ++i)
        ok = v[i].is_number() && v[i].get<float>() >= 0 && v[i].get<float>() <= 1;
    if (!ok) ctx.Fail(v, "expected [r, g, b] or [r, g, b, a] with parts from 0 to 1");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

TemplateRef FieldCodec<TemplateRef>::Parse(const Json& v, const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected a template name");
    TemplateRef ref{StripPrefabsPath(v.get<std::string>())};
    if (!ref.Empty()) {
        // The lambda copies ref, because the local is gone by the time the check runs. An empty
        // name queues no check and is accepted as no template.
        ctx.Later([ref](const LoadContext& c) {
            if (c.assets && !c.assets->templates.Has(ref.name))
                c.Fail(ref.name, "no template by that name");
        });
    }
    return ref;
}

TextAsset FieldCodec<TextAsset>::Parse(const Json& v, const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected the name of a file under text/");
    std::string rel = v.get<std::string>();
    // Data names files inside the asset folder only.
    if (rel.empty() || rel.find("..") != std::string::npos || rel[0] == '/')
        ctx.Fail(v, "expected a file name inside text/");
    TextAsset t;
    t.path = rel;
    // Without assets there is no folder to read from, so only the path is filled in.
    if (!ctx.assets) return t;
    try {
        t.text = ReadTextFile(ctx.assets->PathOf("text/" + rel));
    } catch (const DataError&) {
        // Replaces the reader's error with one placed at the field that names the file, which is
        // where the data has to be corrected.
        ctx.Fail(v, "cannot read text/" + rel);
    }
    return t;
}

}  // namespace engine
