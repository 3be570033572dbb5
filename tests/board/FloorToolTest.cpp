#include <gtest/gtest.h>

#include <sstream>

#include "app/FloorTool.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

Result RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunFloorTool(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(FloorTool, Scratch) {
    Result r = RunTool({"--seed", "abc", "--walk", "B,L"});
    std::cout << r.code << " " << r.err << "\n" << r.out << "\n";
}

}  // namespace
