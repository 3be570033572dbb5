// vesperholt: the game in a window, and its headless tools.
#include <cstdio>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/FloorTool.h"
#include "app/GameLoop.h"
#include "app/GameRegistry.h"
#include "app/RunTool.h"
#include "app/SoakTool.h"
#include "app/StartScene.h"
#include "engine/Assets.h"
#include "engine/DataError.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Large buffers (a clip's samples while it is made, a texture's pixels on their way to the
    // renderer) get mappings of their own, given back to the system when freed. glibc would
    // otherwise raise this threshold after the first such buffer is freed and put the next ones
    // among small objects, where their pages stay resident long after.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    platform::IgnoreFileSizeLimitSignal();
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
    // The headless floor tool reads its own arguments and loads the data itself.
    if (options.floorTool) return RunFloorTool(options.toolArgs);
    if (options.runTool) return app::RunScriptedRun(options.toolArgs);
    if (options.soakTool) return app::RunSoak(options.toolArgs);

    game::RegisterGameComponents();
    // The game itself loads its data beside opening the window (RunGame); the check loads it
    // here, with no window at all.
    if (!options.checkData) return app::RunGame(options);
    engine::Assets assets;
    try {
        assets.Load(engine::Assets::DefaultRoot());
        app::RequireGameScene(assets);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "vesperholt: %s\n", e.what());
        return 1;
    }
    std::puts("data ok");
    return 0;
}
