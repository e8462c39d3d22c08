/*
 * Tests decoding and encoding of images in memory: an SVG drawn at several requested sizes, and a
 * PNG written and read back. Bytes lets text stand in for file contents without copying it, and
 * failures are expected as std::runtime_error.
 */
#include "engine/sdl/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace Engine;

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Red on the left, blue at half opacity on the right.
constexpr std::string_view Halves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">
<rect x="0" y="0" width="5" height="20" fill="#ff0000"/>
<rect x="5" y="0" width="5" height="20" fill="#0000ff" fill-opacity="0.5"/>
</svg>)";

} // namespace

TEST(ImageDecoder, DrawsSvgAtTheSizeAskedFor) {
    Sdl::ImageDecoder decoder;
    // A zero leaves that side to the decoder: two zeros give the SVG's own 10 by 20, and a single
    // one follows its shape, so a width of 40 gives a height of 80.
    const struct {
        int Width, Height;
        int ExpectedWidth, ExpectedHeight;
    } sizes[] = {{0, 0, 10, 20}, {40, 0, 40, 80}, {0, 40, 20, 40}, {30, 60, 30, 60}};
    for (const auto& [width, height, expectedWidth, expectedHeight] : sizes) {
        const Image image = decoder.Decode(Bytes(Halves), ".SVG", width, height);
        ASSERT_EQ(image.Width, expectedWidth) << width << "x" << height;
        ASSERT_EQ(image.Height, expectedHeight) << width << "x" << height;
        EXPECT_EQ(image.At(1, 1), Color(1, 0, 0, 1));
        // Blue stays 1 at half opacity, so colours come back without being multiplied by alpha.
        const Color right = image.At(image.Width - 2, image.Height - 2);
        EXPECT_NEAR(right.B, 1, 0.02);
        EXPECT_NEAR(right.A, 0.5, 0.02);
    }
}

TEST(ImageDecoder, ReadsBackThePngItWrites) {
    Sdl::ImageDecoder decoder;
    Image image(3, 2, {0.2f, 0.4f, 0.6f, 1});
    // A fully transparent pixel must keep its white through the file, which premultiplied colours
    // would lose.
    image.Set(2, 1, {1, 1, 1, 0});
    image.Set(0, 1, {1, 0, 0, 0.5f});
    const std::vector<std::uint8_t> png = decoder.EncodePng(image);
    EXPECT_EQ(decoder.Decode(png, ".png", 0, 0), image);

    EXPECT_THROW(decoder.Decode(Bytes("not a picture"), ".png", 0, 0), std::runtime_error);
    EXPECT_THROW(decoder.EncodePng(Image()), std::runtime_error);
}
