// Any bytes as a command line (arguments split at NUL bytes): parsing gives options or a
// one-line error, and every --set it accepts is checked against the game's components.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "engine/Assets.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Assets* assets = [] {
        fuzz::ScratchFolder();
        auto* a = new engine::Assets();
        a->Load(VESPER_ASSET_DIR);
        return a;
    }();
    std::vector<std::string> args(1);
    for (char c : fuzz::AsText(data, size)) {
        if (c == '\0')
            args.emplace_back();
        else
            args.back() += c;
    }
    app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (!parsed.Ok()) {
        if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    engine::World world(*assets);
    std::string error;
    app::ApplyFieldOverrides(world, parsed.options, &error);
    return 0;
}
