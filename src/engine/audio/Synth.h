// Plays a checked recipe into samples. The length of the result is known without playing it,
// so a clip can tell its length at load and make its samples only when first asked.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine::synth {

// The number of samples the recipe makes. Checks that no layer lasts longer than a clip may,
// that the whole fits MAX_CLIP_SECONDS and that the work stays within MAX_WORK_SECONDS;
// throws DataError naming the recipe's file and the layer at fault. Clip layers must be resolved.
std::size_t MeasureRecipe(const Recipe& recipe);

// The samples of the recipe, exactly MeasureRecipe(recipe) of them, peaks at most recipe.peak.
std::vector<float> Synthesize(const Recipe& recipe);

}  // namespace engine::synth
