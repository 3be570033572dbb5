// Shared fixtures: the engine test assets (tests/data/engine) loaded once, and a quiet log.
#pragma once

#include <string>

#include "engine/Assets.h"
#include "engine/World.h"

namespace testing_support {

// The engine's own test data: project names, templates and scenes made for these tests.
const engine::Assets& EngineTestAssets();
std::string TestDataPath(const std::string& relative);

}  // namespace testing_support
