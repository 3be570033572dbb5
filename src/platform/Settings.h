// The player's settings: window size, fullscreen and the two volumes. Kept as JSON in the user's
// data folder and written at once whenever one changes. A damaged file is reported, kept aside
// and replaced by the defaults; it never stops the game.
#pragma once

#include <string>

namespace platform {

struct SettingsValues {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    float musicVolume = 1.0f;    // 0..1, scales the game's own music levels
    float effectsVolume = 1.0f;  // 0..1, scales every other sound
    bool operator==(const SettingsValues&) const = default;
};

class Settings {
public:
    // `folder` is the user's data folder (SDL_GetPrefPath on a device); an empty folder keeps the
    // settings in memory only (headless tools and tests).
    explicit Settings(std::string folder);

    // Reads the file; a missing file gives the defaults, a damaged one is logged and kept aside,
    // a value out of range is logged and only that value reset, and a file that is there but
    // cannot be read is logged and left alone (no later Set writes over it this launch).
    void Load();
    const SettingsValues& Values() const { return values_; }
    // Stores and writes at once; returns false (and logs) when the file could not be written.
    bool Set(const SettingsValues& values);
    std::string Path() const;

private:
    std::string folder_;
    SettingsValues values_;
    bool writable_ = true;
};

}  // namespace platform
