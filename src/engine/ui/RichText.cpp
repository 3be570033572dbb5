/*
 * Splits tagged text into runs of one style in a single pass from left to right. Plain characters
 * gather in a pending string; a recognised tag first flushes them as a run in the style so far,
 * then changes the style. Bold and italic are depth counters, colours and sizes are stacks, so
 * closing a tag brings back the enclosing value. Stripping joins the runs of the same parser, so
 * both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

std::optional<Color> ParseColorValue(std::string_view v) {
    // One matching pair of quotes is dropped; the length test keeps a lone quote from serving as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float parts[4] = {1, 1, 1, 1};
        // Digit pair i starts at 1 + 2i. For #ff8000 the pairs give 255, 128 and 0, and alpha
        // keeps its preset 1.
        for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
            int value = 0;
            for (char ch : v.substr(1 + i * 2, 2)) {
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return std::nullopt;
                value = value * 16 + d;
            }
            parts[i] = static_cast<float>(value) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    static const std::array<std::pair<std::string_view, Color>, 22> NAMED = {{
        {"aqua", {0, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"red", {1, 0, 0, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 0.922f, 0.016f, 1}},
    }};
    // Names match by exact case, so "Red" finds nothing and its tag stays in the text.
    for (const auto& [name, c] : NAMED)
        if (v == name) return c;
    return std::nullopt;
}

std::optional<float> ParseSizeValue(std::string_view v) {
    // strtof needs a terminated string, which a view does not promise, hence the copy.
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // The number must use up the whole value, so "20px" fails; !(f > 0) also turns away NaN.
    if (s.empty() || end != s.c_str() + s.size() || !(f > 0)) return std::nullopt;
    return f;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r;
        r.text = std::move(pending);
        r.bold = bold > 0;
        r.italic = italic > 0;
        if (!colors.empty()) r.color = colors.back();
        if (!sizes.empty()) r.size = sizes.back();
        runs.push_back(std::move(r));
        // A moved-from string has an unspecified value, so it is emptied explicitly before reuse.
        pending.clear();
    };
    // Returns whether `tag` (the part between < and >) was one of ours, applying it if so.
    auto apply = [&](std::string_view tag) {
        if (tag == "b" || tag == "i") {
            flush();
            ++(tag == "b" ? bold : italic);
            return true;
        }
        // Each kind closes on its own, without regard to nesting order: after <b><i></b> italic is
        // still on.
        if ((tag == "/b" && bold > 0) || (tag == "/i" && italic > 0)) {
            flush();
            --(tag == "/b" ? bold : italic);
            return true;
        }
        if (tag.substr(0, 6) == "color=") {
            auto c = ParseColorValue(tag.substr(6));
            // Failing before the flush leaves the current run unsplit, and the tag is kept as
            // text.
            if (!c) return false;
            flush();
            colors.push_back(*c);
            return true;
        }
        if (tag.substr(0, 5) == "size=") {
            auto s = ParseSizeValue(tag.substr(5));
            if (!s) return false;
            flush();
            sizes.push_back(*s);
            return true;
        }
        if ((tag == "/color" && !colors.empty()) || (tag == "/size" && !sizes.empty())) {
            flush();
            (tag == "/color") ? colors.pop_back() : sizes.pop_back();
            return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // Only this one character is taken as text, so a tag starting right after a stray < is
        // still found.
        pending += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace engine
