/*
 * Reads and checks single JSON values for the recipe parser. The plain readers take a value that
 * is present, while those ending in Key look it up in an object and fall back to a default. Child
 * and At extend the key path as the parser goes down, so a failure names the exact place. Failures
 * leave by exception, so a caller can use a returned value without testing it.
 */
#include "engine/audio/RecipeValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/NoteNames.h"

namespace engine::synth {
namespace {

// "%g" drops trailing zeros and keeps six digits, so a limit stored as the float 0.003 prints as
// 0.003 and not with its rounding error.
std::string Show(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// Both a null and an empty unit leave the message without one.
std::string Range(const char* what, double lo, double hi, const char* unit) {
    std::string s = std::string("expected ") + what + " from " + Show(lo) + " to " + Show(hi);
    if (unit && *unit) s += std::string(" ") + unit;
    return s;
}

}  // namespace

// Works on a copy, so the caller's context keeps its own path and can be used for the next key.
LoadContext Child(const LoadContext& ctx, std::string_view key) {
    LoadContext c = ctx;
    c.key = ctx.key + "." + std::string(key);
    return c;
}

LoadContext At(const LoadContext& ctx, std::size_t index) {
    LoadContext c = ctx;
    c.key = ctx.key + "[" + std::to_string(index) + "]";
    return c;
}

// Throws directly, since there is no JSON value to show; "(missing)" stands in its place.
void Missing(const LoadContext& ctx, std::string_view key, const std::string& why) {
    throw DataError(ctx.file, ctx.key + "." + std::string(key), "(missing)", why);
}

std::string Join(const std::vector<std::string_view>& words) {
    std::string s;
    for (auto w : words) {
        if (!s.empty()) s += ", ";
        s += w;
    }
    return s;
}

std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole text must be used up, so "0.5x" is refused. The finite test turns away "inf",
    // "nan" and numbers too large for a float.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

void ExpectObject(const Json& v, const LoadContext& ctx, const std::string& what) {
    if (!v.is_object()) ctx.Fail(v, what);
}

void ExpectList(const Json& v, const LoadContext& ctx, std::size_t maxSize) {
    if (!v.is_array()) ctx.Fail(v, "expected a list");
    // Passes the size as the faulty value, so the message shows the count rather than the whole
    // list.
    if (v.size() > maxSize)
        ctx.Fail(v.size(), "a list here may hold at most " + std::to_string(maxSize) + " items");
}

void CheckKeys(const Json& obj, const LoadContext& ctx,
               const std::vector<std::string_view>& allowed) {
    for (auto& [k, v] : obj.items()) {
        // Lets recipes carry notes to the reader in any object checked here, without each caller
        // listing the key.
        if (k == "comment") continue;
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            Child(ctx, k).Fail(v, "unknown key; expected one of: " + Join(allowed));
    }
}

float Number(const Json& v, const LoadContext& ctx, float lo, float hi, const char* unit) {
    // The type test must come first, as get<double> throws its own error on a string or object.
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
        ctx.Fail(v, Range("a number", lo, hi, unit));
    return v.get<float>();
}

float Seconds(const Json& v, const LoadContext& ctx, float lo, float hi) {
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
        ctx.Fail(v, Range("seconds", lo, hi, ""));
    return v.get<float>();
}

float Frequency(const Json& v, const LoadContext& ctx) {
    if (v.is_string()) {
        // A string is tried only as a note name, so "440" in quotes fails while 440 without them
        // is accepted.
        if (auto f = NoteFrequency(v.get<std::string>())) return *f;
        ctx.Fail(v, "expected a note name like A4, C#3 or Bb2, or a frequency in Hz");
    }
    if (!v.is_number() || v.get<double>() < 1 || v.get<double>() > 20000)
        ctx.Fail(v, "expected a frequency from 1 to 20000 Hz, or a note name like A4");
    return v.get<float>();
}

// Returns the position in words, which callers cast to an enum or switch on. Nothing is returned
// after Fail, so this relies on it throwing.
std::size_t Choice(const Json& v, const LoadContext& ctx,
                   const std::vector<std::string_view>& words) {
    if (v.is_string()) {
        auto it = std::find(words.begin(), words.end(), v.get<std::string>());
        if (it != words.end()) return static_cast<std::size_t>(it - words.begin());
    }
    ctx.Fail(v, "expected one of: " + Join(words));
}

float NumberKey(const Json& obj, std::string_view key, const LoadContext& ctx, float def, float lo,
                float hi, const char* unit) {
    std::string k(key);
    // The default skips the range check, so a caller may pass one outside lo to hi to mean "not
    // given".
    return obj.contains(k) ? Number(obj[k], Child(ctx, key), lo, hi, unit) : def;
}

float SecondsKey(const Json& obj, std::string_view key, const LoadContext& ctx, float def, float lo,
                 float hi) {
    std::string k(key);
    return obj.contains(k) ? Seconds(obj[k], Child(ctx, key), lo, hi) : def;
}

std::int64_t IntegerKey(const Json& obj, std::string_view key, const LoadContext& ctx,
                        std::int64_t def, std::int64_t lo, std::int64_t hi) {
    std::string k(key);
    if (!obj.contains(k)) return def;
    const Json& v = obj[k];
    // The 0.5 only fills in for a value that is no number. Whole numbers written as 4.0 are
    // accepted, while 4.5 differs from its floor and is refused.
    double d = v.is_number() ? v.get<double>() : 0.5;
    if (!v.is_number() || d != std::floor(d) || d < static_cast<double>(lo) ||
        d > static_cast<double>(hi))
        Child(ctx, key).Fail(
            v, Range("a whole number", static_cast<double>(lo), static_cast<double>(hi), ""));
    return static_cast<std::int64_t>(d);
}

std::size_t ChoiceKey(const Json& obj, std::string_view key, const LoadContext& ctx,
                      const std::vector<std::string_view>& words, std::size_t def) {
    std::string k(key);
    return obj.contains(k) ? Choice(obj[k], Child(ctx, key), words) : def;
}

Curve CurveKey(const Json& obj, const LoadContext& ctx, Curve def) {
    static const std::vector<std::string_view> CURVES = {"linear", "exp"};
    // The default travels as an index and comes back through the same cast, so CURVES must follow
    // the order of the Curve enum.
    return static_cast<Curve>(ChoiceKey(obj, "curve", ctx, CURVES, static_cast<std::size_t>(def)));
}

}  // namespace engine::synth
