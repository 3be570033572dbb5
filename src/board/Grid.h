// Fixed-size grids of the floor, allocated once and emptied in place for every floor. Cells
// outside a grid read as null, so a bad position makes the step that needs it a no-op.
#pragma once

#include <cstddef>
#include <vector>

namespace game {

// Cells addressed by (x, y), and optionally a slot within each cell.
template <class T>
class Grid {
public:
    Grid(int width, int height, int slots = 1)
        : width_(width),
          height_(height),
          slots_(slots),
          cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(slots)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Slots() const { return slots_; }
    bool Contains(int x, int y, int slot = 0) const {
        return x >= 0 && y >= 0 && slot >= 0 && x < width_ && y < height_ && slot < slots_;
    }
    T* Get(int x, int y, int slot = 0) {
        return Contains(x, y, slot) ? &cells_[Index(x, y, slot)] : nullptr;
    }
    const T* Get(int x, int y, int slot = 0) const {
        return Contains(x, y, slot) ? &cells_[Index(x, y, slot)] : nullptr;
    }
    void Fill(const T& value) {
        for (auto& c : cells_) c = value;
    }

private:
    std::size_t Index(int x, int y, int slot) const {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(slots_) +
               static_cast<std::size_t>(slot);
    }
    int width_, height_, slots_;
    std::vector<T> cells_;
};

}  // namespace game
