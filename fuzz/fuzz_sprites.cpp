// Any bytes as a file under sprites/: the loader refuses what it cannot use, naming the file and
// key, and never crashes, hangs or exhausts memory.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LoadWithFile("sprites/fuzz.json", fuzz::AsText(data, size));
    return 0;
}
