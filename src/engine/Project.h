// Project-wide names from assets/project.json: tags, the 32 physics layers and the sorting layers.
// Templates may only use names listed here, so a misspelt tag is a load error, not a silent miss.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataError.h"

namespace engine {

class Project {
public:
    // Reads and checks the file; throws DataError naming the file, key and value.
    void Load(const std::string& path);

    bool HasTag(std::string_view tag) const;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    int SortingLayerIndex(std::string_view name) const;  // -1 when unknown
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    // Sorting layers from this index up are drawn over the room's darkness rather than under it
    // ("aboveTheDarkness" names the first); without the key the darkness covers every layer.
    int FirstLayerAboveTheDarkness() const { return firstLayerAboveTheDarkness_; }

    // The process-wide project, loaded with the assets.
    static Project& Get();

private:
    std::vector<std::string> tags_;
    std::array<std::string, 32> layers_{};
    std::vector<std::string> sortingLayers_;
    int firstLayerAboveTheDarkness_ = 1 << 30;  // none until loaded
};

// Layer masks built from layer names, as the game writes them. As a field value in data it is a
// list of layer names: "blockingLayer": ["BlockingLayer", "Default"].
struct LayerMask {
    std::uint32_t value = 0;
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value >> layer) & 1u;
    }

    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name) { return Project::Get().NameToLayer(name); }
    static std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine
