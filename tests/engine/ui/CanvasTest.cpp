/*
 * Tests how a canvas fits its layout to screens of different shapes and turns its tree into
 * vertices and draw commands. The first test changes the screen and calls Layout itself; the
 * others draw, through Graphics::Render or a picture's own Draw, and check the result in pixels.
 * The expected numbers follow from a reference size of 390 by 780 points, scaled and centred on
 * the screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "support/InterfaceTest.h"
#include "support/Matchers.h"

#include <cmath>

using namespace Engine;

using Canvases = InterfaceTest;

TEST_F(Canvases, ShowTheReferenceLayoutAsLargeAsTheScreenAllows) {
    struct Case {
        Vec2 Screen;
        float Scale;
        /// In points.
        Vec2 Size;
        float LeastHeight = 0;
    };
    // The scale is the smaller of width / 390 and height / 780, or height / LeastHeight where that
    // isn't 0. For 320 by 568 this is 568 / 780 = 0.73; with a LeastHeight of 680 the full width
    // wins at 320 / 390 = 0.82, which leaves 692 points of height.
    const std::vector<Case> cases = {
        {{390, 780}, 1, {390, 780}},
        {{780, 1560}, 2, {390, 780}},
        {{1170, 2340}, 3, {390, 780}},
        {{1170, 2532}, 3, {390, 844}},
        {{320, 568}, 568 / 780.0f, {320 * 780 / 568.0f, 780}},
        // A landscape tablet: as wide as three quarters of the height allows, in the middle.
        {{2048, 1536}, 1536 / 780.0f, {585, 780}},
        // Allowed to give up height: the small phone shows the layout larger, up to its full width, and so does the
        // tablet; a tall phone is not concerned.
        {{320, 568}, 320 / 390.0f, {390, 568 * 390 / 320.0f}, 680},
        {{320, 568}, 568 / 720.0f, {320 * 720 / 568.0f, 720}, 720},
        {{2048, 1536}, 1536 / 720.0f, {1152 * 720 / 1536.0f, 720}, 720},
        {{1170, 2532}, 3, {390, 844}, 720},
    };
    // Limits the tablet to 0.75 * 780 = 585 points of width, though its screen has room for 1040.
    canvas->MostAspect = 0.75f;
    auto& corner = AddRect(canvas->Object(), "corner", {20, 20});
    // Pins the top right corner of the rectangle to that of the canvas, so its origin in pixels
    // has to be the area's Max.
    corner.AnchorMin = corner.AnchorMax = corner.Pivot = Vec2(1);
    for (const Case& each : cases) {
        canvas->LeastHeight = each.LeastHeight;
        Screen().Width = static_cast<int>(each.Screen.x);
        Screen().Height = static_cast<int>(each.Screen.y);
        canvas->Layout();

        EXPECT_FLOAT_EQ(canvas->Scale(), each.Scale) << each.Screen.x;
        const Rect area = canvas->Area();
        EXPECT_THAT(area.Size / each.Scale, IsNear(each.Size)) << each.Screen.x;
        EXPECT_THAT(area.Min + area.Size / 2.0f, IsNear(each.Screen / 2.0f)) << each.Screen.x;
        const glm::mat3 toPixels = canvas->ToPixels(corner.Object());
        EXPECT_THAT(Vec2(toPixels[2]), IsNear(area.Max())) << each.Screen.x;
        EXPECT_NEAR(toPixels[0][0], each.Scale, 1e-4f);
    }
}

TEST_F(Canvases, DrawTheirTreeInOrderFadedByGroupsAndCutByClips) {
    // Twice the reference size, so 100 by 50 points become 200 by 100 pixels around the centre
    // (390, 780), from (290, 730) to (490, 830).
    Screen().Width = 780;
    Screen().Height = 1560;
    auto& back = AddRect(canvas->Object(), "back", {100, 50}).Object().AddComponent<Picture>();
    back.Object().AddComponent<CanvasGroup>().Alpha = 0.5f;
    back.Object().AddComponent<RectClip>();
    auto& front = AddRect(back.Object(), "front", {200, 20}).Object().AddComponent<Picture>();
    front.Color = {1, 0, 0, 1};
    auto& hidden = AddRect(canvas->Object(), "hidden", {10, 10}).Object().AddComponent<Picture>();
    hidden.Object().AddComponent<CanvasGroup>().Alpha = 0;

    const DrawList& list = Graphics::Render();
    // Two quads of four vertices, for back and front; an alpha of 0 leaves the hidden picture out
    // altogether.
    ASSERT_EQ(list.Vertices().size(), 8);
    EXPECT_THAT(list.Vertices()[0].Position, IsNear(Vec2(290, 730)));
    EXPECT_THAT(list.Vertices()[2].Position, IsNear(Vec2(490, 830)));
    EXPECT_EQ(list.Vertices()[0].Color, PackPremultiplied({1, 1, 1, 0.5f}));
    EXPECT_EQ(list.Vertices()[4].Color, PackPremultiplied({1, 0, 0, 0.5f}));
    ASSERT_EQ(list.Commands().size(), 1);
    EXPECT_EQ(list.Commands()[0].Clip, (ClipRect{.X = 290, .Y = 730, .Width = 200, .Height = 100}));
}

TEST_F(Canvases, DrawSlicedPicturesWithBordersOfFixedSize) {
    auto& picture = AddRect(canvas->Object(), "card", {100, 40}).Object().AddComponent<Picture>();
    picture.Sprite = {.Texture = Texture::Make(Image(30, 30)),
                      .Border = {.Left = 10, .Bottom = 10, .Right = 10, .Top = 10},
                      .PixelsPerUnit = 2};
    picture.IsSliced = true;

    DrawList list;
    picture.Draw(list, canvas->ToPixels(picture.Object()), 1);
    ASSERT_EQ(list.Vertices().size(), 9 * 4);
    // The bottom left corner: 5 points of 10 pixels, showing the texture's first 10 by 10 pixels from its bottom.
    EXPECT_THAT(list.Vertices()[2].Position, IsNear(Vec2(150, 375)));
    // v runs down from the top, so 10 of 30 pixels above the bottom is 1 - 10 / 30 = 2 / 3.
    EXPECT_THAT(list.Vertices()[2].Uv, IsNear(Vec2(1 / 3.0f, 2 / 3.0f)));
    EXPECT_THAT(list.Vertices()[0].Uv, IsNear(Vec2(0, 1)));

    // A solid middle is plain colour, after the borders, which stay one run of the texture.
    picture.Sprite.IsMiddleSolid = true;
    DrawList solid;
    picture.Draw(solid, canvas->ToPixels(picture.Object()), 1);
    ASSERT_EQ(solid.Vertices().size(), 9 * 4);
    ASSERT_EQ(solid.Commands().size(), 2);
    EXPECT_EQ(solid.Commands()[0].Texture, picture.Sprite.Texture);
    EXPECT_EQ(solid.Commands()[0].IndexCount, 8 * 6);
    EXPECT_EQ(solid.Commands()[1].Texture, nullptr);
    EXPECT_THAT(solid.Vertices()[8 * 4 + 2].Position, IsNear(Vec2(240, 405))) << "inside the borders";

    picture.IsSliced = false;
    picture.PreservesAspect = true;
    DrawList fitted;
    picture.Draw(fitted, canvas->ToPixels(picture.Object()), 1);
    // The square sprite takes the card's height of 40 and is centred in its width of 100, which
    // leaves 30 on each side: 145 + 30 = 175.
    EXPECT_THAT(fitted.Vertices()[0].Position, IsNear(Vec2(175, 370)));
    EXPECT_THAT(fitted.Vertices()[2].Position, IsNear(Vec2(215, 410)));
}

TEST_F(Canvases, SetLabelsOnWholePixelsAtEveryScale) {
    // Half of the odd width is 50.5, so at scale 1 the edges of the centred box fall between
    // pixels, and glyphs placed straight from them would miss the grid.
    auto& label = AddRect(canvas->Object(), "label", {101, 30}, {0.3f, 0}).Object().AddComponent<Label>();
    label.Text = "Vorn";
    for (const int scale : {1, 2, 3}) {
        Screen().Width = 390 * scale;
        Screen().Height = 780 * scale;
        const DrawList& list = Graphics::Render();
        ASSERT_EQ(list.Vertices().size(), 16);
        // Glyphs are asked for at their size on the screen, 16, 32 and 48 pixels, instead of one
        // size being stretched.
        EXPECT_EQ(fonts.Glyphs->LastPixelSize, 16 * scale);
        for (const DrawVertex& vertex : list.Vertices()) {
            EXPECT_FLOAT_EQ(vertex.Position.x, std::round(vertex.Position.x));
            EXPECT_FLOAT_EQ(vertex.Position.y, std::round(vertex.Position.y));
        }
    }
}
