/*
 * Tests how the difference between two draw lists becomes a set of rectangles to repaint. Helpers
 * build small pictures from rectangles, a table pairs a picture before with one after, and one
 * loop runs ChangedArea on each pair and compares the sorted result with the expected parts. A
 * part covers a changed rectangle with a pixel to spare on each side, cut to the 100 by 200
 * picture.
 */
#include "engine/sdl/detail/ChangedArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace Engine;
using Engine::Sdl::Detail::ChangedArea;

namespace {

constexpr glm::ivec2 Size{100, 200};
constexpr Vec2 NoUvs[4] = {};
constexpr Color Dark{0, 0, 0, 1};

void AddRect(DrawList& list, Rect rect, Color color, const TexturePtr& texture = nullptr) {
    const Vec2 corners[4] = {rect.Min, {rect.Max().x, rect.Min.y}, rect.Max(), {rect.Min.x, rect.Max().y}};
    list.AddQuad(texture, corners, NoUvs, PackPremultiplied(color));
}

/// A backdrop, a row and a button, with the row and the button as given.
DrawList Picture(Rect row, Color rowColor, Rect button = {.Min = {10, 10}, .Size = {20, 10}}) {
    DrawList list;
    AddRect(list, {.Size = Vec2(Size)}, Dark);
    AddRect(list, row, rowColor);
    AddRect(list, button, Colors::White);
    return list;
}

/// Dots far apart from each other, in the colour given.
DrawList Dots(int count, Color color) {
    DrawList list;
    AddRect(list, {.Size = Vec2(Size)}, Dark);
    for (int i = 0; i < count; ++i) {
        // Dots are 5 high and start 15 apart, so even when grown by a pixel on each side, to 7,
        // they leave 8 free between them and don't touch.
        AddRect(list, {.Min = {10, 10 + 15.0f * static_cast<float>(i)}, .Size = {5, 5}}, color);
    }
    return list;
}

} // namespace

TEST(ChangedArea, CoversWhatChangedAsItWasAndAsItIsInPartsThatLieApart) {
    // The half pixel tests rounding outwards: 100.5 to 120.5 widens to 100 to 121, and a pixel
    // more on each side gives the 99 to 122 of rowArea, a height of 23.
    const Rect row{.Min = {10, 100.5f}, .Size = {50, 20}};
    // The row has the backdrop's colour, so moving it changes nothing to be seen, yet its area is
    // still expected below: what counts is the shapes drawn, not how they look.
    const DrawList shown = Picture(row, Dark);
    DrawList textured = Picture(row, Dark);
    AddRect(textured, row, Colors::White, Texture::Make(Image(1, 1, Colors::White)));
    // The button comes one place earlier here than in the shown picture and must still count as
    // unchanged.
    DrawList withoutRow;
    AddRect(withoutRow, {.Size = Vec2(Size)}, Dark);
    AddRect(withoutRow, {.Min = {10, 10}, .Size = {20, 10}}, Colors::White);
    DrawList clipped;
    clipped.SetClip(ClipRect{.X = 0, .Y = 0, .Width = 5, .Height = 5});
    AddRect(clipped, {.Size = Vec2(Size)}, Dark);
    AddRect(clipped, row, Dark);
    AddRect(clipped, {.Min = {10, 10}, .Size = {20, 10}}, Colors::White);

    const ClipRect whole{.X = 0, .Y = 0, .Width = Size.x, .Height = Size.y};
    const ClipRect rowArea{.X = 9, .Y = 99, .Width = 52, .Height = 23};
    const struct {
        const char* Name;
        DrawList Before;
        DrawList After;
        std::vector<ClipRect> Expected;
    } cases[] = {
        {"the same picture", shown, shown, {}},
        {"a new colour for the row", shown, Picture(row, Colors::White), {rowArea}},
        {"the button moved up, where it was and where it is",
         shown,
         Picture(row, Dark, {.Min = {10, 40}, .Size = {20, 10}}),
         {{.X = 9, .Y = 9, .Width = 22, .Height = 12}, {.X = 9, .Y = 39, .Width = 22, .Height = 12}}},
        {"the row moved past the edge",
         shown,
         Picture({.Min = {90, 190}, .Size = {50, 20}}, Dark),
         {rowArea, {.X = 89, .Y = 189, .Width = 11, .Height = 11}}},
        {"the row and the button in new colours, each on its own",
         shown,
         [&] {
             DrawList list;
             AddRect(list, {.Size = Vec2(Size)}, Dark);
             AddRect(list, row, Colors::White);
             AddRect(list, {.Min = {10, 10}, .Size = {20, 10}}, Dark);
             return list;
         }(),
         {{.X = 9, .Y = 9, .Width = 22, .Height = 12}, rowArea}},
        {"a few dots apart", Dots(8, Dark), Dots(8, Colors::White),
         [] {
             std::vector<ClipRect> each;
             each.reserve(8);
             // Eight dots give eight parts. A ninth, in the next case, makes them fall together
             // into one box from 9 to 136, as the last dot ends at 10 + 15 * 8 + 5 = 135.
             for (int i = 0; i < 8; ++i) {
                 each.push_back({.X = 9, .Y = 9 + 15 * i, .Width = 7, .Height = 7});
             }
             return each;
         }()},
        {"more dots than parts, all in one",
         Dots(9, Dark),
         Dots(9, Colors::White),
         {{.X = 9, .Y = 9, .Width = 7, .Height = 127}}},
        {"a picture more on the row", shown, textured, {rowArea}},
        {"the row gone from between the others", shown, withoutRow, {rowArea}},
        {"a clip for all of it", shown, clipped, {whole}},
        {"nothing left", shown, DrawList(), {whole}},
    };
    // The order of the parts is left open, so they are sorted by Y, then X, and the expected lists
    // have to be written in that same order.
    const auto byPlace = [](const ClipRect& a, const ClipRect& b) { return std::tie(a.Y, a.X) < std::tie(b.Y, b.X); };
    for (const auto& [name, before, after, expected] : cases) {
        std::vector<ClipRect> parts = ChangedArea(before, after, Size);
        std::ranges::sort(parts, byPlace);
        EXPECT_EQ(parts, expected) << name;
    }
}
