// Any bytes as the seed list: it splits into seeds, and every seed, valid UTF-8 or not, gives a
// number; the same text always gives the same number.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "flow/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));
    const std::vector<std::string> seeds = game::GameManager::SeedsInList(text);
    if (seeds.empty()) std::abort();
    std::size_t length = seeds.size() - 1;  // the commas
    for (const std::string& seed : seeds) {
        length += seed.size();
        if (game::GameManager::SeedFromText(seed) != game::GameManager::SeedFromText(seed))
            std::abort();
    }
    if (length != text.size()) std::abort();
    return 0;
}
