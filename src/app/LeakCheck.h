// The sanitizer build's leak check at exit sees only the modules still loaded then. SDL, OpenAL
// and the drivers they open unload the system libraries they opened (X11, Mesa, ALSA, D-Bus)
// as they shut down, so whatever those libraries keep for the life of the process is reported
// as leaked from an address no module owns, and a real leak of the game's would be lost among
// them. Pinning every loaded library keeps them mapped until the check: what they keep is then
// reachable from their own data, as it truly is, and nothing of the game's is hidden.
//
// Outside a sanitizer build this does nothing.
#pragma once

namespace app {

// Marks every library loaded now so that closing it later leaves it loaded. Call it once the
// window and the sound device are open, and again before they close.
void KeepLoadedLibrariesForLeakCheck();

// Pins on construction and again on destruction: declared after the window, the sound device
// and the world, it goes before them.
struct LeakCheckPin {
    LeakCheckPin() { KeepLoadedLibrariesForLeakCheck(); }
    ~LeakCheckPin() { KeepLoadedLibrariesForLeakCheck(); }
    LeakCheckPin(const LeakCheckPin&) = delete;
    LeakCheckPin& operator=(const LeakCheckPin&) = delete;
};

}  // namespace app
