// Small readers of the recorded frame for the drawing tests.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace render_test {

inline std::vector<engine::DrawItem> Pass(engine::World& world, engine::DrawPass pass) {
    std::vector<engine::DrawItem> out;
    for (const auto& item : engine::RenderSystem::Of(world)->LastFrame())
        if (item.pass == pass) out.push_back(item);
    return out;
}

inline std::vector<std::string> Objects(const std::vector<engine::DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.object);
    return out;
}

}  // namespace render_test
