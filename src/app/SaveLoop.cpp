/*
 * Writes a rising counter into the settings and the record store once a frame and reports each
 * completed write, so that both files can be compared with the output.
 */
#include "app/SaveLoop.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "platform/PrefStore.h"

namespace app {

namespace {
// Hundredths in each volume: 101 steps of 0 .. 1.
constexpr std::uint64_t STEPS = 101;
}  // namespace

// The counter is split into two base-101 digits: 250 gives music 0.48 and effects 0.02. The pair
// repeats after 10201 counts.
platform::SettingsValues SaveLoopSettings(platform::SettingsValues base, std::uint64_t n) {
    base.musicVolume = static_cast<float>(n % STEPS) / 100.0f;
    base.effectsVolume = static_cast<float>(n / STEPS % STEPS) / 100.0f;
    return base;
}

std::string RecordPassword(const engine::Assets& assets) {
    const engine::ObjectDef* def = assets.templates.Find("GameManager");
    if (!def) return {};
    for (const engine::ComponentDef& c : def->components) {
        if (!c.type || c.type->name != "GameManager") continue;
        // The template's values on a controller of its own, made only to be read.
        std::unique_ptr<engine::Component> made = c.type->create();
        // Without the setters the password read below would be the class default, not the
        // template's.
        for (const engine::FieldSetter& set : c.setters) set(*made);
        return static_cast<game::GameManager&>(*made).playerPrefsPassword;
    }
    return {};
}

void SaveLoop::Frame() {
    auto* service = world_.GetSystem<platform::PrefStoreService>();
    if (!service) return;
    platform::PrefStore& store = service->store;
    const char* key = game::GameManager::HISCORE_KEYS[0];
    if (!started_) {
        started_ = true;
        double stored = 0;
        // A stored 41 makes 42 the first value written. An unreadable or negative record leaves
        // the counter at 0.
        if (platform::ParseNumber(store.Get(key, password_), stored) && stored >= 0)
            next_ = static_cast<std::uint64_t>(std::llround(stored));
    }
    ++next_;
    // Settings go first: a kill between the two writes leaves them one ahead, and the next launch,
    // counting from the records, writes that number again.
    if (settings_.Set(SaveLoopSettings(settings_.Values(), next_))) {
        std::printf("settings %llu\n", static_cast<unsigned long long>(next_));
        // Flushed at once, or a kill could lose the line in the buffer.
        std::fflush(stdout);
    }
    store.Set(key, platform::FormatNumber(static_cast<double>(next_)), password_);
    if (store.Save()) {
        std::printf("records %llu\n", static_cast<unsigned long long>(next_));
        std::fflush(stdout);
    }
}

}  // namespace app
