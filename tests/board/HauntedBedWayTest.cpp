// The haunted bedroom's desks leave a way past the bed on the side Mark comes in by: only there
// can the stalker following him meet the bed's ghost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/Random.h"

using namespace game;

namespace {

// Draw writes this name for 'M' and Drawn compares against it exactly, so the haunted bed is told
// apart from other beds by its full name and not by a part of it.
constexpr const char* BED = "MidBedHauntedFurnature";

// A room drawn row by row from the top, at (6, 8): '#' wall, 'T', 'B', 'L', 'R' the door of that
// side, '.' floor, 'M' the haunted bed, 'm' an ordinary double bed, 'd' a desk.
void Draw(BoardManager& b, const std::vector<std::string>& rows) {
    // Row 0 of the drawing is the top wall and y grows upwards, so row r lands on y = top - r.
    // With five rows top is 12, and the last row falls on y = 8.
    const int top = 8 + int(rows.size()) - 1;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            tile& t = *b.savedStaticObjects.Get(6 + int(i), top - int(r));
            t = tile{};
            const char c = rows[r][i];
            if (c == '#') {
                t.layer_0 = "TopWallBedroomHaunted";
            } else if (c == 'T' || c == 'B' || c == 'L' || c == 'R') {
                // The letter picks only the side. The board tells a door by its name, so side and
                // kind are joined into one base name, such as "LeftDoorBedroomHaunted" for 'L'.
                t.layer_0 = std::string(c == 'T'   ? "TopDoor"
                                        : c == 'B' ? "BotDoor"
                                        : c == 'L' ? "LeftDoor"
                                                   : "RightDoor") +
                            "BedroomHaunted";
            } else {
                t.layer_0 = "FloorBedroomHaunted2";
                if (c == 'M') t.layer_1 = BED;
                if (c == 'm') t.layer_1 = "MidDoubleBedFurnature1";
                if (c == 'd') t.layer_1 = "LeftDeskHauntedBedroom";
            }
        }
}

// Reads the same 5 x 5 tiles back, top row first, so the result lines up with the drawing. The
// side of a door is not kept: 'L', 'R', 'T' and 'B' all come back as 'D', which is why the
// expected pictures use that letter.
std::vector<std::string> Drawn(const BoardManager& b) {
    std::vector<std::string> rows;
    for (int y = 12; y >= 8; --y) {
        std::string row;
        for (int x = 6; x < 11; ++x) {
            const tile& t = *b.savedStaticObjects.Get(x, y);
            const std::string l1 = t.layer_1.value_or("");
            // The base is judged before the furniture, and any piece that is neither kind of bed
            // counts as a desk.
            row += !BoardManager::isFloor(t.layer_0) ? (BoardManager::isDoor(t.layer_0) ? 'D' : '#')
                   : l1 == BED                       ? 'M'
                   : l1.find("DoubleBed") != std::string::npos ? 'm'
                   : !l1.empty()                               ? 'd'
                                                               : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// In the first case the door stands at (6, 9) and the bed at (8, 10). The desks at (7, 11) and (7,
// 10) go, while those in the columns of the bed and beyond it stay.
TEST(HauntedBedWay, TheColumnBesideTheBedOnTheDoorsSideIsKeptFree) {
    struct Case {
        const char* name;
        std::vector<std::string> room, mended;
    } cases[] = {
        {"a left door in the bottom corner: its own column",
         {"#####", "#ddd#", "#dMd#", "L..d#", "#####"},
         {"#####", "#.dd#", "#.Md#", "D..d#", "#####"}},
        {"a bottom door in the left corner: the column above it",
         {"#####", "#ddd#", "#dMd#", "#..d#", "#B###"},
         {"#####", "#.dd#", "#.Md#", "#..d#", "#D###"}},
        {"a bottom door in line with the bed: the left column, reached along the bottom row",
         {"#####", "#ddd#", "#dMd#", "#d.d#", "##B##"},
         {"#####", "#.dd#", "#.Md#", "#..d#", "##D##"}},
        {"a right door beside the bed: its own column",
         {"#####", "#ddd#", "#dMdR", "#d.d#", "#####"},
         {"#####", "#dd.#", "#dM.D", "#d..#", "#####"}},
        {"a top door in the right corner: the column below it",
         {"###T#", "#ddd#", "#dMd#", "#d.d#", "#####"},
         {"###D#", "#dd.#", "#dM.#", "#d..#", "#####"}},
        {"an ordinary bedroom: nothing moves",
         {"#####", "#ddd#", "#dmd#", "L..d#", "#####"},
         {"#####", "#ddd#", "#dmd#", "D..d#", "#####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board_test::BareBoard bare;
        Draw(*bare.board, c.room);
        engine::Random::InitState(17);
        // Taken right before the call and compared after it, so a single draw made while clearing
        // the desks would fail the test.
        const engine::Random::State before = engine::Random::GetState();
        bare.board->KeepWayRoundTheHauntedBed({6, 8});
        EXPECT_EQ(Drawn(*bare.board), c.mended);
        EXPECT_TRUE(engine::Random::GetState() == before) << "the floor's draws go on as before";
    }
}

}  // namespace
