/*
 * Turns focus changes into a paired freeze and resume of the world's clock and audio.
 */
#include "app/FocusPause.h"

#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace app {

void FocusPause::SetFocused(engine::World& world, bool focused) {
    // A repeated loss would save the 0 set below, and coming back would then restore a stopped
    // clock.
    if (focused == !away_) return;
    auto* audio = world.GetSystem<engine::AudioSystem>();
    if (!focused) {
        savedTimeScale_ = world.time.timeScale;
        world.time.timeScale = 0;
        if (audio) audio->SetPaused(true);
        away_ = true;
        return;
    }
    world.time.timeScale = savedTimeScale_;
    if (audio) audio->SetPaused(false);
    away_ = false;
}

}  // namespace app
