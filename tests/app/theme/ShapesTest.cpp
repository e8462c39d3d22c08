/*
 * Checks the pixels of the rounded squares and rings, and how sprites made from them are sized and
 * shared.
 */
#include "app/theme/Shapes.h"

#include <gtest/gtest.h>

using namespace Theme;

TEST(RoundedShapes, AreSmoothAtTheirEdgesAndSymmetric) {
    const Engine::Image square = RoundedSquare(12);
    // Two corners of 12 and 2 pixels between them make 26, so the last index is 25.
    ASSERT_EQ(square.Width, 26);
    EXPECT_EQ(square.At(0, 0).A, 0);
    EXPECT_EQ(square.At(13, 13).A, 1);
    EXPECT_EQ(square.At(0, 13).A, 1);
    // Along the curve some pixels are only partly covered, and not too many.
    int partial = 0;
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) {
            const float alpha = square.At(x, y).A;
            partial += alpha > 0 && alpha < 1 ? 1 : 0;
            EXPECT_EQ(alpha, square.At(25 - x, 25 - y).A);
            EXPECT_EQ(alpha, square.At(y, x).A);
        }
    }
    // A hard edge would give 0 partial pixels here, a blur over the whole corner up to 144.
    EXPECT_GT(partial, 12);
    EXPECT_LT(partial, 40);

    const Engine::Image ring = RoundedSquare(12, 2);
    EXPECT_EQ(ring.At(13, 13).A, 0);
    EXPECT_EQ(ring.At(0, 13).A, 1);
    // A ring 2 wide fills columns 0 and 1, so column 2 is the first empty one.
    EXPECT_EQ(ring.At(2, 13).A, 0);
}

TEST(RoundedShapes, AreDrawnAtThePixelSizeTheyAreShownAt) {
    const Engine::Sprite sprite = RoundedSprite(14, 0, 3);
    // 14 units at scale 3 are 42 pixels a corner: 2 * 42 + 2 = 86.
    EXPECT_EQ(sprite.Texture->Width(), 86);
    EXPECT_FLOAT_EQ(sprite.Border.Left, 42);
    EXPECT_FLOAT_EQ(sprite.PixelsPerUnit, 3);
    EXPECT_EQ(RoundedSprite(14, 0, 3).Texture, sprite.Texture);
    EXPECT_NE(RoundedSprite(14, 0, 2).Texture, sprite.Texture);
}
