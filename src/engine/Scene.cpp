/*
 * Turns a folder of scene files into checked definitions, kept in a map by scene name. Each object
 * passes through the template store twice: Resolve merges in its base, then ParseObject checks the
 * merged result. Templates must be loaded first, or a scene object's base is not found.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <filesystem>

#include "engine/Assets.h"

namespace engine {

void SceneStore::LoadDirectory(const std::string& dir, const TemplateStore& templates,
                               LoadContext& ctx) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DataError(dir, "(directory)", "", "scene folder not found");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no set order; sorting makes the same file report the first fault on
    // every run.
    std::sort(files.begin(), files.end());
    for (auto& path : files) {
        SceneDef scene;
        scene.name = path.stem().string();
        scene.file = path.string();
        Json j = ReadJsonFile(scene.file);
        LoadContext c = ctx;
        c.file = scene.file;
        if (!j.is_object()) {
            c.key = "(file)";
            c.Fail(j, "expected an object with \"objects\"");
        }
        for (auto& [k, v] : j.items()) {
            if (k != "objects") {
                c.key = k;
                c.Fail(v, "unknown key");
            }
        }
        if (!j.contains("objects") || !j["objects"].is_object()) {
            c.key = "objects";
            c.Fail(j.value("objects", Json()), "expected an object of object name to definition");
        }
        for (auto& [name, def] : j["objects"].items()) {
            c.key = "objects." + name;
            Json resolved = templates.Resolve(def, c);
            // The last argument admits "dontDestroyOnLoad", which ParseObject refuses in templates
            // and in children.
            scene.objects.push_back(TemplateStore::ParseObject(resolved, name, c, true));
        }
        scenes_[scene.name] = std::move(scene);
    }
}

const SceneDef* SceneStore::Find(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

// A scene already stored under the same name is replaced, and pointers that Find gave out for it
// then show the new contents.
void SceneStore::Add(SceneDef scene) {
    std::string n = scene.name;
    scenes_[n] = std::move(scene);
}

}  // namespace engine
