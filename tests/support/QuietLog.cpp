// Tests run with the log silent; a test that cares about a line captures it.
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {
struct QuietLog : ::testing::Environment {
    void SetUp() override { engine::SetLogEcho(false); }
};
const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
