/*
 * Creates, reads and writes images, converting between float channels and bytes. At and Set share
 * one bounds test and one offset formula, so they agree on where a pixel lies.
 */
#include "engine/graphics/Image.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
    // Out-of-range channels saturate. Rounding to nearest lets a byte read by At come back
    // unchanged through Set.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

} // namespace

// Negative sizes become 0, giving no pixels. Pixels is sized from the members Width and Height,
// which must therefore stay declared before it.
Image::Image(int width, int height, Color fill)
    : Width(std::max(width, 0)), Height(std::max(height, 0)),
      Pixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4) {
    for (std::size_t i = 0; i < Pixels.size(); i += 4) {
        Pixels[i] = ToByte(fill.R);
        Pixels[i + 1] = ToByte(fill.G);
        Pixels[i + 2] = ToByte(fill.B);
        Pixels[i + 3] = ToByte(fill.A);
    }
}

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        throw IndexOutOfRangeError("the pixel lies outside the image");
    }
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const auto* pixel = &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + x) * 4];
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

void Image::Set(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        throw IndexOutOfRangeError("the pixel lies outside the image");
    }
    auto* pixel = &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + x) * 4];
    pixel[0] = ToByte(color.R);
    pixel[1] = ToByte(color.G);
    pixel[2] = ToByte(color.B);
    pixel[3] = ToByte(color.A);
}

} // namespace Engine
