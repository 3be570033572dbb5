// Layering one JSON definition over another, as data files derive from bases and variants.
#pragma once

#include "engine/DataError.h"

namespace engine {

// Like RFC 7386 merge patch: objects merge key by key, a null removes the key, anything else
// replaces. Keys new in `patch` come after the base's, so a derived definition keeps its order.
inline void MergeJson(Json& target, const Json& patch) {
    if (!patch.is_object()) {
        target = patch;
        return;
    }
    if (!target.is_object()) target = Json::object();
    for (auto& [k, v] : patch.items()) {
        if (v.is_null()) {
            target.erase(k);
        } else {
            MergeJson(target[k], v);
        }
    }
}

}  // namespace engine
