/*
 * Converts booleans and positions to the text kept in saved states and back. The parsers return an
 * absent value for text they cannot read, leaving the caller to choose a fallback.
 */
#include "board/StateLoadable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

std::string StateBool(bool value) {
    return value ? "True" : "False";
}

std::optional<bool> ParseStateBool(const std::string& text) {
    std::string lower;
    // The cast matters because tolower is undefined for negative char values. Blanks are not
    // trimmed, so " true" is absent.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::string StatePosition(engine::Vec3 p) {
    char buf[96];
    // Positions are rounded to one decimal, so 12.34 comes back as 12.3 after a save and load.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buf;
}

std::optional<engine::Vec3> ParseStatePosition(const std::string& text) {
    const char* s = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    if (*s != '(') return std::nullopt;
    ++s;
    float v[3];
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v[i] = std::strtof(s, &end);
        // "inf" and "nan" read as numbers too; no tile is there, and turning one into a
        // whole tile number is undefined.
        if (end == s || !std::isfinite(v[i])) return std::nullopt;
        // Parsing goes on where the number ended. A comma must follow the first two numbers and a
        // closing bracket the third; text after that bracket is ignored.
        s = end;
        while (std::isspace(static_cast<unsigned char>(*s))) ++s;
        if (*s != (i < 2 ? ',' : ')')) return std::nullopt;
        ++s;
    }
    return engine::Vec3{v[0], v[1], v[2]};
}

}  // namespace game
