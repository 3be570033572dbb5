// What the fuzz programs share: a scratch asset folder in memory-backed storage holding the
// game's own project names, into which each input is written as one data file before the
// engine loads the folder. A load may refuse the input (a data error, which is the point);
// anything else that escapes is a fault and stops the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, made once, with the game's project.json and the folders
// every load reads.
const std::string& ScratchFolder();

// Writes `text` to `relative` under the scratch folder (every other data file of that folder
// kind is removed first), loads the folder and returns true when it loaded.
bool LoadWithFile(const std::string& relative, std::string_view text);

}  // namespace fuzz
