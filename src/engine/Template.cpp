/*
 * Loads object templates in stages: files are read and numbered variants expanded into raw
 * entries, then bases are merged, then the merged JSON is parsed into definitions. Merging waits
 * until every entry is in, so a template may extend one from a later file. Resolve and
 * ResolveEntry call each other to follow base chains, caching each merged template in its entry.
 * Scenes use Resolve and ParseObject after loading, so both kinds of data obey the same rules.
 */
#include "engine/Template.h"

#include <cstdint>

#include <algorithm>
#include <filesystem>

#include "engine/JsonMerge.h"
#include "engine/Project.h"

namespace engine {

Json ReadJsonFile(const std::string& path);

// Drops one leading prefix, if present: "Prefabs\Door" and "Door" both give "Door". The comparison
// is case-sensitive.
std::string StripPrefabsPath(std::string_view path) {
    if (path.substr(0, PREFABS_PATH.size()) == PREFABS_PATH)
        path.remove_prefix(PREFABS_PATH.size());
    return std::string(path);
}

namespace {

constexpr int kMaxVariants = 100;
// Variant numbers are part of template names ("TopDoor6"); nothing needs more than a few digits.
constexpr std::int64_t kMaxVariantNumber = 99999;
// Nested children add to this depth as well as bases, since Resolve passes depth + 1 for both.
constexpr int kMaxBaseDepth = 16;

// Replaces "{n}" in string values at every level below j; object keys keep their text.
void Substitute(Json& j, const std::string& n) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The search goes on after the inserted text, so a replacement is not scanned again.
        for (std::size_t p = s.find("{n}"); p != std::string::npos; p = s.find("{n}", p + n.size()))
            s.replace(p, 3, n);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& x : j) Substitute(x, n);
    }
}

// Works on a copy so that the caller's context keeps its own file and key for later messages.
LoadContext At(const LoadContext& ctx, const std::string& file, const std::string& key) {
    LoadContext c = ctx;
    c.file = file;
    c.key = key;
    return c;
}

}  // namespace

void TemplateStore::LoadDirectory(const std::string& dir, LoadContext& ctx) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DataError(dir, "(directory)", "", "template folder not found");
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().string());
    }
    // Sorted because iteration order is unspecified; which of two duplicate templates gets
    // reported would otherwise vary between machines.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        Json j = ReadJsonFile(file);
        if (!j.is_object())
            throw DataError(file, "(file)", Describe(j), "expected an object of templates");
        for (auto& [name, def] : j.items()) {
            if (!def.is_object())
                throw DataError(file, name, Describe(def), "expected a template definition");
            // Stores one raw entry. Expanded variants come through here too, so a hand-written
            // "TopDoor6" clashes with a "TopDoor" whose variants run from 1 to 6.
            auto add = [&](const std::string& n, Json body) {
                if (entries_.count(n))
                    throw DataError(file, n, "",
                                    "template defined twice (also in " + entries_[n].file + ")");
                Entry e;
                e.file = file;
                // Checked first because value() below throws the JSON library's own type error on
                // a non-boolean, without naming the file or template.
                if (body.contains("abstract") && !body["abstract"].is_boolean())
                    throw DataError(file, n + ".abstract", Describe(body["abstract"]),
                                    "expected true or false");
                // Read from this template's own text before any merge, so a template extending an
                // abstract base is not abstract itself.
                e.abstract = body.value("abstract", false);
                e.raw = std::move(body);
                entries_.emplace(n, std::move(e));
            };
            if (!def.contains("variants")) {
                if (def.contains("variant"))
                    throw DataError(file, name + ".variant", Describe(def["variant"]),
                                    "only numbered templates have variants");
                add(name, def);
                continue;
            }
            const Json& range = def["variants"];
            // Read wide and checked before any arithmetic: numbers near the integer limits
            // must be refused, not wrapped into a different range.
            auto number = [&](std::size_t i) -> std::int64_t {
                // An unsigned value above the limit becomes 100000, one past it, so the range
                // check refuses it. Cast directly, 18446744073709551615 would read as -1.
                if (range[i].is_number_unsigned())
                    return range[i].get<std::uint64_t>() > kMaxVariantNumber
                               ? kMaxVariantNumber + 1
                               : static_cast<std::int64_t>(range[i].get<std::uint64_t>());
                return range[i].get<std::int64_t>();
            };
            // The order matters: number() may only be called once the value is known to be an
            // array of two integers. The difference is one less than the count, so [0, 99] passes
            // with 100 variants and [0, 100] is refused.
            if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
                !range[1].is_number_integer() || number(0) < 0 || number(1) > kMaxVariantNumber ||
                number(0) > number(1) || number(1) - number(0) >= kMaxVariants)
                throw DataError(file, name + ".variants", Describe(range),
                                "expected [first, last] numbers from 0 to " +
                                    std::to_string(kMaxVariantNumber) + ", at most " +
                                    std::to_string(kMaxVariants) + " of them");
            int first = static_cast<int>(number(0)), last = static_cast<int>(number(1));
            Json overrides = def.value("variant", Json::object());
            if (!overrides.is_object())
                throw DataError(file, name + ".variant", Describe(overrides),
                                "expected an object of number to changes");
            for (auto& [k, v] : overrides.items()) {
                bool inRange = false;
                // Compared as text, so a key must be written exactly as the number prints: "3"
                // matches, "03" does not.
                for (int n = first; n <= last; ++n) inRange |= (k == std::to_string(n));
                if (!inRange)
                    throw DataError(file, name + ".variant." + k, Describe(v),
                                    "no such variant number");
            }
            for (int n = first; n <= last; ++n) {
                Json body = def;
                body.erase("variants");
                body.erase("variant");
                // This also reaches the "base" string, so "base": "Door{n}" gives variant 3 the
                // base "Door3".
                Substitute(body, std::to_string(n));
                if (overrides.contains(std::to_string(n))) {
                    Json o = overrides[std::to_string(n)];
                    Substitute(o, std::to_string(n));
                    // The numbered changes go in after the shared body and before any base is
                    // merged, so they take part in resolving like hand-written text.
                    MergeJson(body, o);
                }
                add(name + std::to_string(n), std::move(body));
            }
        }
    }

    // Each entry is resolved from depth 0; those already resolved as someone's base return at
    // once.
    for (auto& [name, e] : entries_) {
        LoadContext c = At(ctx, e.file, name);
        ResolveEntry(name, c, 0);
    }
    for (auto& [name, e] : entries_) {
        LoadContext c = At(ctx, e.file, name);
        // Abstract templates are parsed too, so their faults are reported at load; they are just
        // not added to defs_, which is why Find does not see them.
        ObjectDef def = ParseObject(e.resolved, name, c, false);
        if (!e.abstract) defs_.emplace(name, std::move(def));
    }
}

// The name must already be in entries_, as the lookup is not checked here; both callers make sure
// of it. Although const, it fills the mutable cache. The returned reference stays good while other
// entries resolve, because map nodes do not move.
const Json& TemplateStore::ResolveEntry(const std::string& name, LoadContext& ctx,
                                        int depth) const {
    auto it = entries_.find(name);
    Entry& e = it->second;
    if (e.isResolved) return e.resolved;
    // With A based on B and B on A, resolving A reaches A again while its flag is still set, and
    // this throws instead of recursing without end. Chains that are merely too deep end here with
    // the same message.
    if (e.resolving || depth > kMaxBaseDepth)
        throw DataError(e.file, name + ".base", Describe(e.raw.value("base", Json())),
                        "templates extend each other in a circle");
    e.resolving = true;
    LoadContext c = At(ctx, e.file, name);
    e.resolved = Resolve(e.raw, c, depth);
    // A template without a base still carries the key at this point; removing it keeps it out of
    // everything that extends this template.
    e.resolved.erase("abstract");
    e.resolving = false;
    e.isResolved = true;
    return e.resolved;
}

// Returns a merged copy and leaves def untouched. Without a base, the definition is its own
// starting point.
Json TemplateStore::Resolve(const Json& def, LoadContext& ctx, int depth) const {
    Json result;
    if (def.contains("base")) {
        const Json& b = def["base"];
        // The lines after each Fail rely on it not returning; here b would be read as a string
        // regardless.
        if (!b.is_string()) ctx.Fail(b, "base must name a template");
        std::string baseName = StripPrefabsPath(b.get<std::string>());
        auto it = entries_.find(baseName);
        if (it == entries_.end()) {
            LoadContext c = ctx;
            c.key += ".base";
            c.Fail(b, "no template by that name");
        }
        // This copies the cached JSON, so the merge below changes only this result and not the
        // base that others share.
        result = ResolveEntry(baseName, ctx, depth + 1);
        Json patch = def;
        // The base is applied by now. Leaving the key in would put it back into the result and,
        // for a child, into templates that inherit it.
        patch.erase("base");
        patch.erase("abstract");
        MergeJson(result, patch);
    } else {
        result = def;
    }
    if (result.contains("children") && result["children"].is_object()) {
        for (auto& [childName, child] : result["children"].items()) {
            // Children inherited from a resolved base have lost their own "base" key, so they are
            // not resolved a second time.
            if (child.is_object() && child.contains("base")) {
                LoadContext c = ctx;
                c.key += ".children." + childName;
                child = Resolve(child, c, depth + 1);
            }
        }
    }
    return result;
}

// Expects bases to be merged already. Every key must be known, so a misspelt one stops the load.
// ctx.key on entry is the path of this object; messages extend it, as in
// "TopDoor.components.Door.field".
ObjectDef TemplateStore::ParseObject(const Json& def, const std::string& name, LoadContext& ctx,
                                     bool allowSceneKeys) {
    const std::string prefix = ctx.key;
    auto at = [&](const std::string& key) {
        LoadContext c = ctx;
        c.key = prefix + "." + key;
        return c;
    };
    ObjectDef out;
    out.name = name;
    out.file = ctx.file;
    if (!def.is_object()) ctx.Fail(def, "expected an object definition");
    for (auto& [k, v] : def.items()) {
        if (k == "abstract" || k == "base") continue;
        if (k == "tag") {
            if (!v.is_string() || !Project::Get().HasTag(v.get<std::string>()))
                at(k).Fail(v, "unknown tag (tags are listed in project.json)");
            out.tag = v.get<std::string>();
        } else if (k == "layer") {
            // Takes a layer name or a listed number. A wrong type and an unlisted number both
            // become -1, so one check below reports every case.
            int layer = v.is_string() ? Project::Get().NameToLayer(v.get<std::string>())
                        : v.is_number_integer() && !Project::Get().LayerToName(v.get<int>()).empty()
                            ? v.get<int>()
                            : -1;
            if (layer < 0) at(k).Fail(v, "unknown layer (layers are listed in project.json)");
            out.layer = layer;
        } else if (k == "active") {
            auto c = at(k);
            out.active = FieldCodec<bool>::Parse(v, c);
        } else if (k == "position") {
            auto c = at(k);
            out.position = FieldCodec<Vec3>::Parse(v, c);
        } else if (k == "scale") {
            auto c = at(k);
            out.scale = FieldCodec<Vec3>::Parse(v, c);
            // A scale of two numbers, such as [2, 2], gets a z of 1, matching the default in
            // ObjectDef, whatever the codec left there.
            if (v.size() == 2) out.scale.z = 1;
        } else if (k == "rotation") {
            auto c = at(k);
            out.rotation = FieldCodec<float>::Parse(v, c);
        } else if (k == "dontDestroyOnLoad" && allowSceneKeys) {
            auto c = at(k);
            out.dontDestroyOnLoad = FieldCodec<bool>::Parse(v, c);
        } else if (k == "components") {
            if (!v.is_object()) at(k).Fail(v, "expected an object of component type to fields");
            for (auto& [ck, cv] : v.items()) {
                // A null here stands for a component that was taken away, so nothing is made for
                // it and its type name is not even looked up.
                if (cv.is_null()) continue;
                // "BoxCollider2D#area" gives "BoxCollider2D". Without a '#', find returns npos and
                // substr keeps the whole key.
                std::string typeName = ck.substr(0, ck.find('#'));
                const ComponentType* type = ComponentRegistry::Get().Find(typeName);
                LoadContext cc = at("components." + ck);
                if (!type) cc.Fail(ck, "unknown component type");
                if (!type->create) cc.Fail(ck, "this component type cannot be made from data");
                if (!cv.is_object()) cc.Fail(cv, "expected an object of field values");
                ComponentDef cd;
                cd.type = type;
                cd.key = ck;
                for (auto& [fk, fv] : cv.items()) {
                    LoadContext fc = cc;
                    fc.key = cc.key + "." + fk;
                    // Handled before the type's own fields, so a field named "enabled" registered
                    // by a component type is not reached from data.
                    if (fk == "enabled") {
                        cd.enabled = FieldCodec<bool>::Parse(fv, fc);
                        continue;
                    }
                    const FieldInfo* field = type->Field(fk);
                    if (!field) fc.Fail(fv, "unknown field of " + typeName);
                    // The value is parsed now, so a bad one fails at load with its full path; the
                    // resulting setter is kept in the order the fields were written.
                    cd.setters.push_back(field->parse(fv, fc));
                }
                out.components.push_back(std::move(cd));
            }
        } else if (k == "children") {
            if (!v.is_object()) at(k).Fail(v, "expected an object of child name to definition");
            for (auto& [childName, child] : v.items()) {
                if (child.is_null()) continue;
                LoadContext cc = at("children." + childName);
                // Children are parsed by the same rules but without scene keys, even below a scene
                // object.
                out.children.push_back(ParseObject(child, childName, cc, false));
            }
        } else {
            at(k).Fail(v, "unknown key");
        }
    }
    return out;
}

const ObjectDef* TemplateStore::Find(std::string_view path) const {
    auto it = defs_.find(StripPrefabsPath(path));
    return it == defs_.end() ? nullptr : &it->second;
}

// Looks in entries_ rather than defs_, so abstract templates are found here although Find returns
// null for them.
const Json* TemplateStore::Raw(std::string_view name) const {
    auto it = entries_.find(StripPrefabsPath(name));
    return it == entries_.end() || !it->second.isResolved ? nullptr : &it->second.resolved;
}

std::vector<std::string> TemplateStore::Names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : defs_) out.push_back(n);
    return out;
}

}  // namespace engine
