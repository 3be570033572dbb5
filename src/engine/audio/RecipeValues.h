// Small readers for the values of a sound recipe. Each one checks its value and fails with the
// key path and a reason a person can act on ("expected a frequency from 1 to 20000 Hz").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/audio/SoundRecipe.h"

namespace engine::synth {

LoadContext Child(const LoadContext& ctx, std::string_view key);
LoadContext At(const LoadContext& ctx, std::size_t index);
// A key that must be there and is not.
[[noreturn]] void Missing(const LoadContext& ctx, std::string_view key, const std::string& why);
std::string Join(const std::vector<std::string_view>& words);
std::optional<float> ParseFloat(const std::string& text);

void ExpectObject(const Json& v, const LoadContext& ctx, const std::string& what);
void ExpectList(const Json& v, const LoadContext& ctx, std::size_t maxSize);
// Every key must be one of `allowed`; "comment" is allowed everywhere, for notes to the reader.
void CheckKeys(const Json& obj, const LoadContext& ctx,
               const std::vector<std::string_view>& allowed);

float Number(const Json& v, const LoadContext& ctx, float lo, float hi, const char* unit = "");
float Seconds(const Json& v, const LoadContext& ctx, float lo, float hi);
// Hz, or a note name such as "A3".
float Frequency(const Json& v, const LoadContext& ctx);
std::size_t Choice(const Json& v, const LoadContext& ctx,
                   const std::vector<std::string_view>& words);

// The same, read from `obj[key]` with a default when the key is absent.
float NumberKey(const Json& obj, std::string_view key, const LoadContext& ctx, float def, float lo,
                float hi, const char* unit = "");
float SecondsKey(const Json& obj, std::string_view key, const LoadContext& ctx, float def, float lo,
                 float hi);
std::int64_t IntegerKey(const Json& obj, std::string_view key, const LoadContext& ctx,
                        std::int64_t def, std::int64_t lo, std::int64_t hi);
std::size_t ChoiceKey(const Json& obj, std::string_view key, const LoadContext& ctx,
                      const std::vector<std::string_view>& words, std::size_t def);
Curve CurveKey(const Json& obj, const LoadContext& ctx, Curve def);

template <class F>
auto NeedKey(const Json& obj, std::string_view key, const LoadContext& ctx, F parse) {
    std::string k(key);
    if (!obj.contains(k)) Missing(ctx, key, "this key is needed");
    return parse(obj[k], Child(ctx, key));
}

}  // namespace engine::synth
