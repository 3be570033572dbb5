/*
 * Searches a tile grid for a route between two points and classifies tiles by words in their layer
 * names. FindTilePath cuts both points to whole cells, then repeatedly moves the open node with
 * the lowest G + H to the closed list and offers its four neighbours. IsWalkableTile, plus the
 * live objects if the query asks for them, decides which ones join the open list. Once the end
 * cell is taken, the parent cells are followed back through the closed list.
 */
#include "ghosts/PathSearch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace game {

using engine::Vec2;

namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
    Vec2 AsVec() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// The parent is kept as a cell, not a pointer, because nodes are copied between vectors whose
// elements move on erase and growth.
struct Node {
    Cell position;
    Cell parent;
    std::int32_t G = 0;
    std::int32_t H = 0;
};

// Cuts toward zero: 2.9 becomes 2 and -0.5 becomes 0.
Cell Truncated(Vec2 p) {
    return {static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))};
}

}  // namespace

bool IsFloorName(const std::optional<std::string>& name) {
    return name && ContainsIgnoringCase(*name, "Floor");
}
bool IsWallName(const std::optional<std::string>& name) {
    return name && ContainsIgnoringCase(*name, "Wall");
}
bool IsDoorTypeName(const std::optional<std::string>& name) {
    if (!name) return false;
    for (const char* door : {"TopDoor", "RightDoor", "LeftDoor", "BotDoor"})
        if (ContainsIgnoringCase(*name, door)) return true;
    return false;
}
bool IsFurnatureName(const std::optional<std::string>& name) {
    return name && ContainsIgnoringCase(*name, "Furnature") && ContainsIgnoringCase(*name, "Mid");
}

bool IsWalkableTile(const tile& t) {
    return (IsFloorName(t.layer_0) || IsDoorTypeName(t.layer_0)) && !IsFurnatureName(t.layer_1);
}

std::vector<Vec2> FindTilePath(Vec2 startPoint, Vec2 endPoint, const PathQuery& query) {
    if (!query.savedStaticObjects) return {};
    const Grid<tile>& tiles = *query.savedStaticObjects;
    const Cell start = Truncated(startPoint);
    const Cell end = Truncated(endPoint);
    // Signed on purpose: the sum of the differences, which can be negative.
    auto heuristic = [&end](Cell p) { return 10 * ((p.x - end.x) + (p.y - end.y)); };

    // The start is its own parent and is not tested for being walkable. Wherever the end lies, a
    // step to smaller x or y adds 10 to G and takes 10 off H, so its total stays level, while a
    // step to larger x or y adds 20.
    std::vector<Node> open{Node{start, start, 0, heuristic(start)}};
    std::vector<Node> closed;
    auto inClosed = [&closed](Cell c) {
        return std::any_of(closed.begin(), closed.end(),
                           [&c](const Node& n) { return n.position == c; });
    };

    // The start uses the first expansion and the end must itself be taken, so a limit of 20 allows
    // paths of at most 19 steps.
    for (int expansion = 0; expansion < query.maxExpansions; ++expansion) {
        if (open.empty()) return {};
        // The lowest G + H; the first in the list among equals.
        auto best = open.begin();
        for (auto it = open.begin(); it != open.end(); ++it)
            if (it->G + it->H < best->G + best->H) best = it;
        // Copied out first, because the erase invalidates best.
        const Node current = *best;
        open.erase(best);
        closed.push_back(current);

        // If start and end share a cell, the walk is skipped and the path is that single cell.
        if (current.position == end) {
            std::vector<Vec2> path;
            Node at = current;
            // Each parent was closed before its child, so the walk ends at start; the bound
            // only guards against a broken chain.
            for (std::size_t guard = 0; !(at.position == start) && guard <= closed.size();
                 ++guard) {
                path.push_back(at.position.AsVec());
                auto parent = std::find_if(closed.begin(), closed.end(), [&at](const Node& n) {
                    return n.position == at.parent;
                });
                if (parent == closed.end()) return {};
                at = *parent;
            }
            if (!(at.position == start)) return {};
            path.push_back(start.AsVec());
            return path;
        }

        // The order settles ties: neighbours join the open list in it, and the earliest of equal
        // totals is expanded first.
        static constexpr Cell STEPS[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const Cell& step : STEPS) {
            const Cell n{current.position.x + step.x, current.position.y + step.y};
            const Node candidate{n, current.position, current.G + 10, heuristic(n)};
            bool wasOpen = false;
            for (Node& o : open)
                if (o.position == n) {
                    o = candidate;  // overwritten without comparing G
                    wasOpen = true;
                }
            // A closed cell is not reopened, even for a lower G.
            if (wasOpen || inClosed(n)) continue;
            const tile* t = tiles.Get(n.x, n.y);
            if (!t) return {};  // off the floor: the search has no answer
            bool walkable = IsWalkableTile(*t);
            if (walkable && query.onlyLoadedTiles) {
                const auto* live =
                    query.loadedObjects_0 ? query.loadedObjects_0->Get(n.x, n.y) : nullptr;
                // With onlyLoadedTiles set, a missing loadedObjects_0 makes each neighbour
                // unwalkable.
                walkable = live && *live;
            }
            if (walkable) {
                open.push_back(candidate);
            } else if (query.rejected && !query.onlyLoadedTiles) {
                query.rejected->emplace_back(current.position.AsVec(), n.AsVec());
            }
        }
    }
    return {};
}

}  // namespace game
