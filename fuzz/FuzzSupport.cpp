/*
 * Runs a full asset load over one fuzz input at a time, in a folder set up on first use and named
 * after the process.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameRegistry.h"
#include "engine/Assets.h"
#include "engine/DataError.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace fuzz {

const std::string& ScratchFolder() {
    // The static initializer runs once, so log silencing and component registration also happen on
    // the first call, before any load.
    static const std::string root = [] {
        engine::SetLogEcho(false);
        game::RegisterGameComponents();
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("vesper-fuzz-" + std::to_string(::getpid()));
        // A process id can be reused, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir);
        for (const char* sub : {"templates", "scenes", "sprites", "animations", "sounds", "text"})
            fs::create_directories(dir / sub);
        fs::copy_file(fs::path(VESPER_ASSET_DIR) / "project.json", dir / "project.json");
        return dir.string();
    }();
    return root;
}

bool LoadWithFile(const std::string& relative, std::string_view text) {
    const fs::path path = fs::path(ScratchFolder()) / relative;
    {
        // The inner block closes the stream, flushing the text to disk before Load reads it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::Assets assets;
    try {
        assets.Load(ScratchFolder());
        return true;
    } catch (const engine::DataError&) {
        return false;
    }
}

}  // namespace fuzz
