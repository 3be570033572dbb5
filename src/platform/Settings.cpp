/*
 * Loads the player's settings from JSON and writes them back whole at each change. Load starts
 * from the defaults, and only a file that parses as an object can replace them, value by value
 * after a range check. If the file is there but cannot be read, Load clears a flag that makes Set
 * keep its hands off the disk until the next Load. Memory is updated even when the disk is not.
 */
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
    writable_ = true;
    if (folder_.empty()) return;
    // Done before reading, while no write of this object is under way.
    if (int stale = RemoveStaleTemporaries(Path()); stale > 0)
        engine::Log("Settings: removed " + std::to_string(stale) +
                    " unfinished write(s) of an earlier launch beside " + Path());
    std::string bytes, why;
    switch (ReadExistingFile(Path(), bytes, &why)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Unreadable:
            // The player's values may still be in there; a write would destroy them.
            writable_ = false;
            engine::Log("Settings: " + why +
                        "; using the defaults for this launch and leaving "
                        "the file as it is");
            return;
        case ReadOutcome::Read:
            break;
    }
    // The false turns exceptions off: broken text comes back as a discarded value, tested next.
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::string aside = KeepAside(Path());
        engine::Log("Settings: " + Path() + " is damaged (" +
                    (j.is_discarded() ? "not JSON" : "not an object") + "); using the defaults" +
                    (aside.empty() ? std::string() : ", the old file is kept as " + aside));
        return;
    }
    // One bad value costs only that value: the rest of what the player chose is kept.
    SettingsValues v;
    // The dump arguments keep the refused value on one line and in plain ASCII for the log.
    auto bad = [&](const char* key, const std::string& reason) {
        engine::Log("Settings: " + Path() + ": " + key + ": " + j[key].dump(-1, '?', true) + " " +
                    reason + "; that setting is back to its default");
    };
    // A missing key keeps its default without a word. The range is tested as a double before the
    // conversion, so 1e12 for a width is refused instead of overflowing the int, while 1280.7
    // passes and is cut to 1280.
    auto number = [&](const char* key, auto& out, double lo, double hi) {
        if (!j.contains(key)) return;
        const json& x = j[key];
        if (!x.is_number() || !(x.get<double>() >= lo && x.get<double>() <= hi)) {
            bad(key, "is not a number from " + json(lo).dump() + " to " + json(hi).dump());
            return;
        }
        out = x.get<std::remove_reference_t<decltype(out)>>();
    };
    number("windowWidth", v.windowWidth, 320, 16384);
    number("windowHeight", v.windowHeight, 240, 16384);
    number("musicVolume", v.musicVolume, 0, 1);
    number("effectsVolume", v.effectsVolume, 0, 1);
    if (j.contains("fullscreen")) {
        if (j["fullscreen"].is_boolean())
            v.fullscreen = j["fullscreen"].get<bool>();
        else
            bad("fullscreen", "is not true or false");
    }
    // Taken over in one step, after each field has been checked.
    values_ = v;
}

bool Settings::Set(const SettingsValues& values) {
    // Stored before anything can fail, so the choice holds for this run even when false is
    // returned.
    values_ = values;
    if (folder_.empty()) return true;
    if (!writable_) return false;  // said once, at load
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
