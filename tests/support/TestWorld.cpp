/*
 * Keeps what the engine tests share for the whole process: one journal that Probe components
 * append to, one registration of Probe, and one loaded set of assets. Asking for the assets
 * registers Probe first, so the load runs with that type known.
 */
#include "support/TestWorld.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "support/Probe.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    // Nothing here empties it, so entries from earlier tests stay until a caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

void RegisterTestComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Get()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("where", &Probe::where)
        .Field("numbers", &Probe::numbers)
        .Field("tint", &Probe::tint)
        .Field("spawn", &Probe::spawn)
        .Field("words", &Probe::words)
        .Field("mask", &Probe::mask)
        .Op("Poke", &Probe::Poke);
}

std::string TestDataPath(const std::string& relative) {
    return std::string(VESPER_TEST_DATA) + "/" + relative;
}

const engine::Assets& EngineTestAssets() {
    static engine::Assets* assets = [] {
        RegisterTestComponents();
        auto* a = new engine::Assets();
        a->Load(TestDataPath("engine"));
        return a;
    }();
    return *assets;
}

}  // namespace testing_support
