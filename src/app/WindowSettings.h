// Keeps the window's size and fullscreen in the player's settings as they change: a switch to or
// from fullscreen is written at once; a resize is written once it has settled (no further change
// for RESIZE_SETTLE seconds), so dragging a corner does not write the file every frame. The
// fullscreen size is never stored as the window's size.
#pragma once

#include "platform/Settings.h"

namespace app {

class WindowSettings {
public:
    static constexpr double RESIZE_SETTLE = 0.5;
    static constexpr int MIN_WIDTH = 320;  // the smallest window the settings file accepts
    static constexpr int MIN_HEIGHT = 240;

    explicit WindowSettings(platform::Settings& settings) : settings_(settings) {}

    // Once a frame, at real time `now` (seconds): the window's size in screen coordinates, its
    // fullscreen state, and whether the player switched fullscreen this frame.
    void Update(double now, int width, int height, bool fullscreen, bool toggled);
    // Writes a resize still waiting to settle (at shutdown).
    void Flush(int width, int height, bool fullscreen);

private:
    void StoreSize(int width, int height);

    platform::Settings& settings_;
    int lastW_ = 0, lastH_ = 0;
    double changedAt_ = -1;  // real time of the last size change not yet written
};

}  // namespace app
