/*
 * Turns a note name into hertz in one pass: letter, accidental, sign and octave digit are read in
 * turn, then joined into a semitone number.
 */
#include "engine/audio/NoteNames.h"

#include <cmath>

namespace engine::synth {

std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    // Semitones above C for the letters A to G.
    static constexpr int LETTER[] = {9, 11, 0, 2, 4, 5, 7};
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = LETTER[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // The length test runs first, so "C#", with nothing after its sharp, is refused before name[i]
    // is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    if (octave < -1 || octave > 9) return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, hence exactly 440 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace engine::synth
