#include "platform/Settings.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/AtomicFile.h"

namespace platform {

using nlohmann::json;

Settings::Settings(std::string folder) : folder_(std::move(folder)) {}

std::string Settings::Path() const {
    return folder_.empty() ? std::string() : folder_ + "/settings.json";
}

void Settings::Load() {
    values_ = {};
    if (folder_.empty()) return;
    auto bytes = ReadWholeFile(Path());
    if (!bytes) return;
    SettingsValues v;
    std::string problem;
    try {
        json j = json::parse(*bytes);
        auto number = [&](const char* key, auto& out, double lo, double hi) {
            if (!j.contains(key)) return;
            const json& x = j[key];
            if (!x.is_number() || x.get<double>() < lo || x.get<double>() > hi)
                throw std::runtime_error(std::string(key) + ": " + x.dump() + " is out of range");
            out = x.get<std::remove_reference_t<decltype(out)>>();
        };
        if (!j.is_object()) throw std::runtime_error("not an object");
        number("windowWidth", v.windowWidth, 320, 16384);
        number("windowHeight", v.windowHeight, 240, 16384);
        number("musicVolume", v.musicVolume, 0, 1);
        number("effectsVolume", v.effectsVolume, 0, 1);
        if (j.contains("fullscreen")) {
            if (!j["fullscreen"].is_boolean())
                throw std::runtime_error("fullscreen: not true or false");
            v.fullscreen = j["fullscreen"].get<bool>();
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        std::string aside = KeepAside(Path());
        engine::Log("Settings: " + Path() + " is damaged (" + problem + "); using the defaults" +
                    (aside.empty() ? std::string() : ", the old file is kept as " + aside));
        return;
    }
    values_ = v;
}

bool Settings::Set(const SettingsValues& values) {
    values_ = values;
    if (folder_.empty()) return true;
    json j = {{"windowWidth", values.windowWidth},
              {"windowHeight", values.windowHeight},
              {"fullscreen", values.fullscreen},
              {"musicVolume", values.musicVolume},
              {"effectsVolume", values.effectsVolume}};
    std::string error;
    if (!WriteFileAtomically(Path(), j.dump(2) + "\n", &error)) {
        engine::Log("Settings: not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace platform
