// A throwaway asset folder for tests of bad data: the engine test project's names, the folders
// every load reads, then whatever files a test writes. Removed when it goes.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Assets.h"

namespace testing_support {

class ScratchAssets {
public:
    ScratchAssets();
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Writes `text` to `relative` under the folder, making its folder as needed.
    void Write(const std::string& relative, const std::string& text);
    // Loads the folder into `assets`; the load's error message, or "" when it loaded.
    std::string Load(engine::Assets& assets) const;
    std::string Load() const {
        engine::Assets assets;
        return Load(assets);
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
