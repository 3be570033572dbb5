/*
 * Keeps a UI text's string and checks its font fields as they load. Code that changes the string
 * through SetText leaves a trace event, and PlainText reads it through the rich-text parser when
 * tags are on.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Trace.h"
#include "engine/ui/RichText.h"

namespace engine {

void Text::SetText(std::string value) {
    // Setting the same value every frame stops here and adds nothing to the trace.
    if (value == text) return;
    text = std::move(value);
    // The event reads the member, since value has been moved from; testing Enabled first saves
    // building the Json.
    if (trace::Enabled()) trace::Emit("text", Json{{"object", gameObject().name}, {"text", text}});
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

const std::vector<std::string>& Text::Fonts() {
    static const std::vector<std::string> fonts = {"DejaVuSans",     "DejaVuSans-Bold",
                                                   "DejaVuSansMono", "DejaVuSansMono-Bold",
                                                   "DejaVuSerif",    "DejaVuSerif-Bold"};
    return fonts;
}

void Text::Register() {
    // These checks belong to the registered fields; a value assigned in code does not pass through
    // them.
    FieldCheck<int> positive = [](const int& v, const Json& raw, const LoadContext& ctx) {
        if (v <= 0) ctx.Fail(raw, "expected a font size above 0");
    };
    FieldCheck<std::string> knownFont = [](const std::string& v, const Json& raw,
                                           const LoadContext& ctx) {
        const auto& fonts = Fonts();
        if (std::find(fonts.begin(), fonts.end(), v) != fonts.end()) return;
        std::string list;
        // The error lists every accepted name, taken from the same list the check searched.
        for (const auto& f : fonts) list += (list.empty() ? "" : ", ") + f;
        ctx.Fail(raw, "unknown font (the fonts are " + list + ")");
    };
    auto type = ComponentRegistry::Get().Register<Text>("Text");
    Graphic::AddFields(type);
    type.Field("text", &Text::text)
        .Field(MemberField<Text>("fontSize", &Text::fontSize, positive))
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field(MemberField<Text>("font", &Text::font, knownFont));
}

}  // namespace engine
