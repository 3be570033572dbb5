// Turns one sound recipe from JSON into its checked form. Every fault is a DataError naming the
// file, the key path ("door_open.layers[1].filter.cutoff") and the value. Layers that play
// another sound keep only its name here; the library resolves them once every file is read.
#pragma once

#include <string>

#include "engine/DataError.h"
#include "engine/audio/SoundRecipe.h"

namespace engine::synth {

Recipe ParseRecipe(const std::string& name, const Json& body, const std::string& file);

}  // namespace engine::synth
