// A fault in the game's data: names the file, the key and the value, so a designer can find it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// How deeply the data files may nest objects and arrays; the game's own go to about ten.
inline constexpr int MAX_JSON_DEPTH = 64;

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& key, const std::string& value,
              const std::string& reason)
        : std::runtime_error(file + ": " + key + ": " + value + ": " + reason),
          file_(file),
          key_(key),
          value_(value),
          reason_(reason) {}

    const std::string& File() const { return file_; }
    const std::string& Key() const { return key_; }
    const std::string& Value() const { return value_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_, key_, value_, reason_;
};

// A short printable form of a JSON value for error messages.
std::string Describe(const Json& value);

// Text read as JSON with nesting bounded by MAX_JSON_DEPTH, for text that comes from outside the
// data folder (the command line, a run script): a discarded value when it is not JSON, and
// `tooDeep` set when it nests past the bound, so no walk over it can exhaust the stack.
Json ParseBoundedJson(std::string_view text, bool& tooDeep);

}  // namespace engine
