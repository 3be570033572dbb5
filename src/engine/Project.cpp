/*
 * Parses JSON with a depth limit, loads the project's lists of names from it and answers lookups
 * between names and numbers. Load rejects bad data by throwing a DataError that carries the path,
 * the key and a shortened copy of the value. The lookups then read the stored lists and report an
 * unknown name as -1 or false. LayerMask builds its bits from the process-wide Project, so that
 * one must be loaded before masks are made from names.
 */
#include "engine/Project.h"

#include <algorithm>
#include <fstream>

#include "engine/Log.h"

namespace engine {

std::string Describe(const Json& value) {
    std::string s = value.dump();
    // Counts bytes: a dump of 81 is cut to 77 plus three dots, which makes 80.
    if (s.size() > 80) s = s.substr(0, 77) + "...";
    return s;
}

// Malformed text and excessive depth both come back as a discarded value, without an exception for
// the syntax error; tooDeep tells the two apart.
Json ParseBoundedJson(std::string_view text, bool& tooDeep) {
    tooDeep = false;
    Json value = Json::parse(
        text,
        [&](int depth, Json::parse_event_t, Json&) {
            // The flag stays set, so after the first value that is too deep each later callback
            // also refuses its value.
            if (depth >= MAX_JSON_DEPTH) tooDeep = true;
            return !tooDeep;
        },
        false);
    // What was kept up to that point is only part of the document, so it is not handed out.
    if (tooDeep) return Json(Json::value_t::discarded);
    return value;
}

Json ReadJsonFile(const std::string& path);

void Project::Load(const std::string& path) {
    Json j = ReadJsonFile(path);
    if (!j.is_object()) throw DataError(path, "(file)", Describe(j), "expected an object");
    for (auto& [k, v] : j.items())
        if (k != "tags" && k != "layers" && k != "sortingLayers" && k != "aboveTheDarkness")
            throw DataError(path, k, Describe(v), "unknown key");

    // Keeps the order of the file, which matters because a sorting layer's index is its place in
    // the list. An empty list is accepted; a missing one is not.
    auto stringList = [&](const char* key) {
        std::vector<std::string> out;
        if (!j.contains(key))
            throw DataError(path, key, "(missing)", "a list of names is required");
        const Json& a = j[key];
        if (!a.is_array()) throw DataError(path, key, Describe(a), "expected a list of names");
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_string() || a[i].get<std::string>().empty())
                throw DataError(path, std::string(key) + "[" + std::to_string(i) + "]",
                                Describe(a[i]), "expected a non-empty name");
            if (std::find(out.begin(), out.end(), a[i].get<std::string>()) != out.end())
                throw DataError(path, std::string(key) + "[" + std::to_string(i) + "]",
                                Describe(a[i]), "listed twice");
            out.push_back(a[i].get<std::string>());
        }
        return out;
    };
    tags_ = stringList("tags");
    sortingLayers_ = stringList("sortingLayers");

    // One past the last index, so with no key in the file no layer counts as above the darkness.
    firstLayerAboveTheDarkness_ = static_cast<int>(sortingLayers_.size());
    if (j.contains("aboveTheDarkness")) {
        const Json& v = j["aboveTheDarkness"];
        // Looks in the sortingLayers_ member, which must therefore be filled first. With layers A,
        // B, C the name B gives 1; a value that is not a string ends as -1, like an unknown name.
        const int index = v.is_string() ? SortingLayerIndex(v.get<std::string>()) : -1;
        if (index < 0)
            throw DataError(path, "aboveTheDarkness", Describe(v),
                            "expected the name of one of the sortingLayers");
        firstLayerAboveTheDarkness_ = index;
    }

    // Layers are given by number so the numbered layers the game names keep their numbers.
    if (!j.contains("layers") || !j["layers"].is_object())
        throw DataError(path, "layers", j.contains("layers") ? Describe(j["layers"]) : "(missing)",
                        "expected an object of layer number to name");
    layers_ = {};
    for (auto& [k, v] : j["layers"].items()) {
        int n = -1;
        try {
            std::size_t used = 0;
            n = std::stoi(k, &used);
            // stoi stops at the first character that is not a digit, so "3x" would pass as 3
            // without this check. A key with no number, or one too large for an int, throws and
            // also ends as -1.
            if (used != k.size()) n = -1;
        } catch (const std::exception&) {
            n = -1;
        }
        if (n < 0 || n > 31)
            throw DataError(path, "layers." + k, Describe(v), "layer numbers run from 0 to 31");
        if (!v.is_string() || v.get<std::string>().empty())
            throw DataError(path, "layers." + k, Describe(v), "expected a layer name");
        for (auto& other : layers_)
            if (other == v.get<std::string>())
                throw DataError(path, "layers." + k, Describe(v), "layer name used twice");
        layers_[static_cast<std::size_t>(n)] = v.get<std::string>();
    }
}

bool Project::HasTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int Project::NameToLayer(std::string_view name) const {
    // Skipping unnamed slots keeps an empty name from matching the first unused layer.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Project::LayerToName(int layer) const {
    // Gives out-of-range numbers an empty string that outlives the call, since the result is a
    // reference.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[static_cast<std::size_t>(layer)] : none;
}

int Project::SortingLayerIndex(std::string_view name) const {
    auto it = std::find(sortingLayers_.begin(), sortingLayers_.end(), name);
    return it == sortingLayers_.end() ? -1 : static_cast<int>(it - sortingLayers_.begin());
}

Project& Project::Get() {
    static Project project;
    return project;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int layer = Project::Get().NameToLayer(n);
        if (layer < 0) {
            Log("LayerMask: no layer named " + std::string(n));
            continue;
        }
        // Layers 0 and 8 give 1 | 256 = 257. An unknown name adds no bit, so a list of only
        // unknown names gives 0.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
