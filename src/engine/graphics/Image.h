#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Pixels in memory: rows from the top, four bytes each (red, green, blue, alpha), alpha not multiplied in.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    Image() = default;
    /// Filled with `fill`.
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    /// Raises an `IndexOutOfRangeError` outside the image.
    Color At(int x, int y) const;
    void Set(int x, int y, Color color);

    bool operator==(const Image&) const = default;
};

} // namespace Engine
