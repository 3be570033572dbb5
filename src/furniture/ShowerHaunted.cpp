/*
 * Restores a haunted shower's water pools and its ghost's death, and starts the background loop.
 * LoadState parses the saved points and gives them to the ghost if it is known, else keeps them in
 * waterPools. Start then finds the ghost and hands the kept points over.
 */
#include "furniture/ShowerHaunted.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "furniture/FurnitureSound.h"

namespace game {

namespace {

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<engine::Vec3> ShowerHaunted::ParseWaterPoint(const std::string& raw) {
    const std::string text = Trimmed(raw);
    float xyz[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        // The first two parts end at a colon and the third takes the rest, so "1:2:3:4" fails on
        // "3:4". " 3: -2:0 " reads as (3, -2, 0), while 40000 does not fit 16 bits and is refused.
        const std::size_t end = i < 2 ? text.find(':', pos) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string part = Trimmed(text.substr(pos, end - pos));
        std::int16_t v = 0;
        const char* first = part.data();
        const char* last = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(first, last, v);
        if (part.empty() || ec != std::errc() || ptr != last) return std::nullopt;
        xyz[i] = static_cast<float>(v);
        pos = end + 1;
    }
    return engine::Vec3{xyz[0], xyz[1], xyz[2]};
}

std::vector<engine::Vec3> ShowerHaunted::ParseWaterPrefabs(const std::string& text) {
    std::vector<engine::Vec3> out;
    std::size_t pos = 0;
    // The test includes the end of the text, so an empty string makes one pass; its blank entry is
    // skipped without a log line, as is one after a trailing comma.
    while (pos <= text.size()) {
        std::size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(pos, end - pos);
        if (!Trimmed(entry).empty()) {
            if (auto p = ParseWaterPoint(entry))
                out.push_back(*p);
            else
                engine::Log("ShowerHaunted: WaterPrefabs entry \"" + entry +
                            "\" is not x:y:z in whole numbers; skipped");
        }
        pos = end + 1;
    }
    return out;
}

bool ShowerHaunted::LoadState(const States& states) {
    HauntedFixture::LoadState(states);
    auto it = states.find("WaterPrefabs");
    if (it != states.end()) {
        for (const engine::Vec3& p : ParseWaterPrefabs(it->second)) {
            if (childGhost)
                childGhost->AddWaterPool(p);
            else
                waterPools.push_back(p);
        }
    }
    return true;
}

void ShowerHaunted::Awake() {
    efxSource = gameObject().GetComponent<engine::AudioSource>();
    // This override hides the base version, which looks up the animator.
    HauntedFixture::Awake();
}

void ShowerHaunted::Start() {
    FindGhost();
    if (childGhost) {
        if (!waterPools.empty()) {
            // With no saved point that could be read, the ghost starts with a single pool at its
            // own position.
            for (const engine::Vec3& p : waterPools) childGhost->AddWaterPool(p);
        } else if (engine::Component* ghost = GhostComponent()) {
            childGhost->AddWaterPool(ghost->gameObject().Position());
        }
        waterPools.clear();
        // The death read by LoadState is passed on only now that the ghost is known.
        if (childGhostIsDead) childGhost->Die();
    }
    PlayOnSource(efxSource, backgroundSound, true);
}

}  // namespace game
