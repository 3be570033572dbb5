// Musical note names for recipes: "A4" is 440 Hz; a letter A-G, then an optional sharp '#' or
// flat 'b', then the octave (-1 to 9; octaves start at C, so "B3" is just below "C4").
#pragma once

#include <optional>
#include <string_view>

namespace engine::synth {

// The frequency of a note name in equal temperament, or nothing when it is not one.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace engine::synth
