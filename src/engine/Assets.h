// Everything the game loads from assets/: project names, templates, scenes, and the libraries
// of the engine's services (sounds, animations, sprites). All of it is read and checked at once
// at start-up: the first bad file stops the load with a DataError that names file, key and value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Scene.h"
#include "engine/Template.h"

namespace engine {

class Assets;

// A kind of data an engine service loads (sound recipes, animation controllers, sprites).
class AssetLibrary {
public:
    virtual ~AssetLibrary() = default;
    // Runs before templates are read, so template fields can refer to what it loaded.
    virtual void Load(const Assets& assets, LoadContext& ctx) = 0;
};

class Assets {
public:
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Loads the whole asset folder. Throws DataError on the first fault.
    void Load(const std::string& root);
    const std::string& Root() const { return root_; }
    std::string PathOf(std::string_view relative) const {
        return root_ + "/" + std::string(relative);
    }

    TemplateStore templates;
    SceneStore scenes;

    template <class T>
    T* Library() const {
        for (auto& [type, lib] : libraries_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(lib.get());
        return nullptr;
    }
    template <class T>
    T& AddLibrary() {
        if (T* existing = Library<T>()) return *existing;
        auto lib = std::make_unique<T>();
        T& ref = *lib;
        libraries_.emplace_back(std::type_index(typeid(T)), std::move(lib));
        return ref;
    }

    // The folder used when none is given: VESPERHOLT_ASSETS, else the one the build was made from.
    static std::string DefaultRoot();

private:
    std::string root_;
    std::vector<std::pair<std::type_index, std::unique_ptr<AssetLibrary>>> libraries_;
};

// Reads a JSON file; a missing or malformed file is a DataError naming it.
Json ReadJsonFile(const std::string& path);
// Reads a whole text file; throws DataError when it cannot.
std::string ReadTextFile(const std::string& path);

}  // namespace engine
