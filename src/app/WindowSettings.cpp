#include "app/WindowSettings.h"

#include <algorithm>

namespace app {

void WindowSettings::StoreSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The settings file holds no window smaller than this; a smaller one opens at it next time.
    width = std::max(width, MIN_WIDTH);
    height = std::max(height, MIN_HEIGHT);
    platform::SettingsValues v = settings_.Values();
    if (v.windowWidth == width && v.windowHeight == height) return;
    v.windowWidth = width;
    v.windowHeight = height;
    settings_.Set(v);
}

void WindowSettings::Update(double now, int width, int height, bool fullscreen, bool toggled) {
    if (toggled && settings_.Values().fullscreen != fullscreen) {
        platform::SettingsValues v = settings_.Values();
        v.fullscreen = fullscreen;
        settings_.Set(v);
    }
    if (fullscreen) {
        changedAt_ = -1;  // the size fullscreen gives is not the window's
        lastW_ = lastH_ = 0;
        return;
    }
    if (width != lastW_ || height != lastH_) {
        // The first frame only learns the size the window opened at.
        if (lastW_ != 0) changedAt_ = now;
        lastW_ = width;
        lastH_ = height;
        return;
    }
    if (changedAt_ >= 0 && now - changedAt_ >= RESIZE_SETTLE) {
        StoreSize(width, height);
        changedAt_ = -1;
    }
}

void WindowSettings::Flush(int width, int height, bool fullscreen) {
    if (changedAt_ >= 0 && !fullscreen) StoreSize(width, height);
    changedAt_ = -1;
}

}  // namespace app
