// Scenes: JSON under assets/scenes/, one file a scene, named after the file:
//   {"objects": {"Main Camera": {...definition...}, "Loader": {"base": "Loader", ...}}}
// A scene object is a definition like a template's (and may take a template as its base), plus
// "dontDestroyOnLoad". Objects are created in the order written.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Template.h"

namespace engine {

struct SceneDef {
    std::string name;
    std::string file;
    std::vector<ObjectDef> objects;
};

class SceneStore {
public:
    void LoadDirectory(const std::string& dir, const TemplateStore& templates, LoadContext& ctx);
    const SceneDef* Find(std::string_view name) const;
    // Adds a scene made in code (tests, tools).
    void Add(SceneDef scene);

private:
    std::map<std::string, SceneDef, std::less<>> scenes_;
};

}  // namespace engine
