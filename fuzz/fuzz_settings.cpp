// Any bytes as the player's settings.json: the values read back are always in their ranges, and
// a file the game cannot use is set aside, never crashed on.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::SetLogEcho(false);
        fs::path d = fs::path(fuzz::ScratchFolder()) / "settings";
        fs::create_directories(d);
        return d;
    }();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    {
        std::ofstream out(dir / "settings.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Settings settings(dir.string());
    settings.Load();
    const platform::SettingsValues& v = settings.Values();
    if (v.windowWidth < 320 || v.windowWidth > 16384 || v.windowHeight < 240 ||
        v.windowHeight > 16384 || !(v.musicVolume >= 0 && v.musicVolume <= 1) ||
        !(v.effectsVolume >= 0 && v.effectsVolume <= 1))
        std::abort();
    return 0;
}
