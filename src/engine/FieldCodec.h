// How a field's value is read from data and written back. Each field type has a FieldCodec that
// checks the JSON value and says what it expected when it does not fit. Types that name other
// data (a template, a sprite, a sound) register a check that runs once everything is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/Math.h"
#include "engine/Project.h"

namespace engine {

class Assets;

// Where a value being read comes from, for error messages, and the checks that must wait until
// all data is loaded (references between files).
struct LoadContext {
    std::string file;
    std::string key;
    const Assets* assets = nullptr;
    std::vector<std::function<void()>>* lateChecks = nullptr;

    [[noreturn]] void Fail(const Json& value, const std::string& reason) const {
        throw DataError(file, key, Describe(value), reason);
    }
    // Runs `check` after loading; it gets a copy of this context so its error names the place.
    void Later(std::function<void(const LoadContext&)> check) const {
        if (!lateChecks) return;
        LoadContext copy = *this;
        copy.lateChecks = nullptr;
        lateChecks->push_back([copy, check = std::move(check)] { check(copy); });
    }
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* Name() { return "bool"; }
    static bool Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail(v, "expected true or false");
        return v.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static const char* Name() { return "int"; }
    static int Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_number_integer()) ctx.Fail(v, "expected a whole number");
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            ctx.Fail(v, "out of range for a 32-bit whole number");
        return static_cast<int>(i);
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static const char* Name() { return "float"; }
    static float Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_number()) ctx.Fail(v, "expected a number");
        return v.get<float>();
    }
    static Json Write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* Name() { return "string"; }
    static std::string Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail(v, "expected a string");
        return v.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static const char* Name() { return "vec2"; }
    static Vec2 Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            ctx.Fail(v, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static const char* Name() { return "vec3"; }
    static Vec3 Parse(const Json& v, const LoadContext& ctx) {
        bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
        for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) ctx.Fail(v, "expected [x, y] or [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    }
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

// A colour is [r, g, b] or [r, g, b, a] with parts from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static const char* Name() { return "color"; }
    static Color Parse(const Json& v, const LoadContext& ctx);
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return std::string("list of ") + FieldCodec<T>::Name(); }
    static std::vector<T> Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail(v, "expected a list");
        std::vector<T> out;
        out.reserve(v.size());
        LoadContext item = ctx;
        for (std::size_t i = 0; i < v.size(); ++i) {
            item.key = ctx.key + "[" + std::to_string(i) + "]";
            out.push_back(FieldCodec<T>::Parse(v[i], item));
        }
        return out;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};

// The name of an object template, checked to exist once all templates are loaded. Empty means
// "none", which the game's missing-piece rule handles.
struct TemplateRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
    static const char* Name() { return "template"; }
    static TemplateRef Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const TemplateRef& v) { return v.name; }
};

template <>
struct FieldCodec<LayerMask> {
    static const char* Name() { return "layer mask"; }
    static LayerMask Parse(const Json& v, const LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail(v, "expected a list of layer names");
        LayerMask mask;
        for (const auto& n : v) {
            int layer = n.is_string() ? Project::Get().NameToLayer(n.get<std::string>()) : -1;
            if (layer < 0) ctx.Fail(n, "unknown layer (layers are listed in project.json)");
            mask.value |= 1u << layer;
        }
        return mask;
    }
    static Json Write(LayerMask m) {
        Json a = Json::array();
        for (int i = 0; i < 32; ++i)
            if (m.Contains(i)) a.push_back(Project::Get().LayerToName(i));
        return a;
    }
};

// A text file under assets/text/, read whole when the data loads.
struct TextAsset {
    std::string path;
    std::string text;
};

template <>
struct FieldCodec<TextAsset> {
    static const char* Name() { return "text file"; }
    static TextAsset Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const TextAsset& v) { return v.path; }
};

}  // namespace engine
