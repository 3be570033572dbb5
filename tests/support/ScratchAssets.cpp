/*
 * Gives a test its own temp folder, seeded with the engine test project file, for Write to fill
 * and Load to read, with a DataError handed back as text.
 */
#include "support/ScratchAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace testing_support {

ScratchAssets::ScratchAssets() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "-" + test->name() : "none";
    // Parameterised test names hold slashes, which would nest folders: "Bad/Load-Case/0" becomes
    // "Bad-Load-Case-0".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    root_ =
        fs::temp_directory_path() / ("vesper-scratch-" + std::to_string(::getpid()) + "-" + name);
    // A second instance in the same test gets the same path, so this wipes the first one's files.
    fs::remove_all(root_);
    fs::create_directories(root_ / "templates");
    fs::create_directories(root_ / "scenes");
    fs::copy_file(TestDataPath("engine/project.json"), root_ / "project.json");
}

ScratchAssets::~ScratchAssets() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ScratchAssets::Write(const std::string& relative, const std::string& text) {
    fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ScratchAssets::Load(engine::Assets& assets) const {
    try {
        assets.Load(root_.string());
        return "";
    } catch (const engine::DataError& e) {
        return e.what();
    }
}

}  // namespace testing_support
