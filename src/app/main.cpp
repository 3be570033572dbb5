// vesperholt: the game, and its headless tools.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/GameRegistry.h"
#include "engine/Assets.h"
#include "engine/DataError.h"

int main(int argc, char** argv) {
    game::RegisterGameComponents();
    engine::Assets assets;
    try {
        assets.Load(engine::Assets::DefaultRoot());
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "vesperholt: %s\n", e.what());
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--check-data") == 0) {
        std::puts("data ok");
        return 0;
    }
    std::puts("vesperholt: the window arrives with the display backend; try --check-data");
    return 0;
}
