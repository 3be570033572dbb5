// vesperholt: the game in a window, and its headless tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "app/GameRegistry.h"
#include "engine/Assets.h"
#include "engine/DataError.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "vesperholt: %s\n%s\n", parsed.error.c_str(), app::USAGE_HINT);
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.floorTool) {
        // The headless floor tool (src/app/FloorTool.h, RunFloorTool) is dispatched from here
        // once it lands: return RunFloorTool(options.toolArgs);
        std::fprintf(stderr, "vesperholt: the floor tool is not part of this build yet\n");
        return 2;
    }

    game::RegisterGameComponents();
    engine::Assets assets;
    try {
        assets.Load(engine::Assets::DefaultRoot());
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "vesperholt: %s\n", e.what());
        return 1;
    }
    if (options.checkData) {
        std::puts("data ok");
        return 0;
    }
    return app::RunGame(options, assets);
}
