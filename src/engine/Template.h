// Object templates: JSON under assets/templates/, each file a map of template name to definition.
//
//   "TopDoor": {
//     "base": "Door",                      // take everything from "Door", then change what follows
//     "variants": [1, 6],                  // TopDoor1 ... TopDoor6; "{n}" in any string is the
//     number "variant": {"3": {"tag": "..."}},    // what one numbered variant does differently
//     "abstract": true,                    // only a base for others; cannot be created
//     "tag": "TopDoor", "layer": "BlockingLayer", "active": true,
//     "position": [0, 0], "scale": [1, 1], "rotation": 0,
//     "components": {"Door": {"field": 1}, "BoxCollider2D#area": {"isTrigger": true}},
//     "children": {"Area": { ...a definition, which may have a base of its own... }}
//   }
//
// A component key may carry a "#label" to hold two of one type; a null value removes what a base
// gave. Everything is parsed into checked definitions when the data loads.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataError.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace engine {

struct ComponentDef {
    const ComponentType* type = nullptr;
    std::string key;  // as written, with any "#label"
    bool enabled = true;
    std::vector<FieldSetter> setters;
};

struct ObjectDef {
    std::string name;
    std::string file;  // where it was defined, for messages
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    bool dontDestroyOnLoad = false;  // scenes only: the object survives scene loads
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

// Template paths are written "Prefabs\\Name"; the bare name works as well.
inline constexpr std::string_view PREFABS_PATH = "Prefabs\\";

class TemplateStore {
public:
    // Reads every *.json under `dir` (sorted, recursive). Throws DataError on the first fault.
    void LoadDirectory(const std::string& dir, LoadContext& ctx);

    // A template by "Prefabs\\Name" or "Name"; null when there is none (or it is abstract).
    const ObjectDef* Find(std::string_view path) const;
    bool Has(std::string_view path) const { return Find(path) != nullptr; }
    std::vector<std::string> Names() const;

    // The resolved JSON of a template (bases merged in, variant applied); scenes build on it.
    const Json* Raw(std::string_view name) const;

    // Parses one definition (already resolved) into a checked ObjectDef. Shared with scenes.
    static ObjectDef ParseObject(const Json& def, const std::string& name, LoadContext& ctx,
                                 bool allowSceneKeys);
    // Resolves "base" chains of a definition against this store's raw templates.
    Json Resolve(const Json& def, LoadContext& ctx, int depth = 0) const;

private:
    struct Entry {
        std::string file;
        Json raw;       // as written
        Json resolved;  // bases merged
        bool abstract = false;
        bool resolving = false;
        bool isResolved = false;
    };
    const Json& ResolveEntry(const std::string& name, LoadContext& ctx, int depth) const;

    mutable std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, ObjectDef, std::less<>> defs_;
};

std::string StripPrefabsPath(std::string_view path);

}  // namespace engine
