// Saved state: how an object keeps what it was while its room is taken down. When a room goes,
// the floor generator asks every StateLoadable component for its pairs; when the room is shown
// again it hands the same pairs back right after the object is made, before its first frame.
// Components implement this interface alongside engine::Component.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace game {

// One pair per key; both are text. Booleans read "True"/"False", positions "(x.x, y.y, z.z)".
using States = std::map<std::string, std::string>;

class StateLoadable {
public:
    virtual ~StateLoadable() = default;
    // The template (under "Prefabs\\") a saved moving object is made from again.
    virtual std::string PrefabName() const = 0;
    // Applies saved pairs; the result is the component's own business.
    virtual bool LoadState(const States& states) = 0;
    virtual States SaveState() = 0;
};

// "True" or "False", as saved states write booleans.
std::string StateBool(bool value);
// Reads "true"/"false" in any letter case; anything else is absent.
std::optional<bool> ParseStateBool(const std::string& text);
// "(12.0, 19.0, 0.0)": one digit after the point, comma and blank between.
std::string StatePosition(engine::Vec3 position);
// Reads the form above (blanks optional); absent when the text is not three numbers.
std::optional<engine::Vec3> ParseStatePosition(const std::string& text);

}  // namespace game
