// Any bytes as saved-state values: the position and true/false readers that every saved object
// goes through take them or give nothing back, and what they take writes back the same way.
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "board/StateLoadable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));
    if (auto p = game::ParseStatePosition(text)) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) std::abort();
        const std::string again = game::StatePosition(*p);
        if (!game::ParseStatePosition(again)) std::abort();
    }
    if (auto b = game::ParseStateBool(text))
        if (game::ParseStateBool(game::StateBool(*b)) != b) std::abort();
    return 0;
}
