// Any bytes as a `vesperholt run` script: it is read whole and either gives steps or stops with
// one line naming what is wrong, and an `until` pattern matches against any event without
// running out of stack.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/HeadlessGame.h"
#include "app/RunScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));
    try {
        const engine::Json script = app::ReadScriptText(text, "fuzz");
        for (const app::ScriptStep& step : app::ParseScript(script))
            if (step.kind == app::ScriptStep::Kind::Until)
                (void)app::EventMatches(step.pattern, script);
    } catch (const app::ToolError& e) {
        if (e.message.empty() || e.message.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
