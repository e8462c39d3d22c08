#include "engine/sdl/detail/ChangedArea.h"

#include <gtest/gtest.h>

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

} // namespace

TEST(ChangedArea, CoversWhatChangedAsItWasAndAsItIs) {
    const Rect row{.Min = {10, 100.5f}, .Size = {50, 20}};
    const DrawList shown = Picture(row, Dark);
    DrawList textured = Picture(row, Dark);
    AddRect(textured, row, Colors::White, Texture::Make(Image(1, 1, Colors::White)));
    DrawList withoutRow;
    AddRect(withoutRow, {.Size = Vec2(Size)}, Dark);
    AddRect(withoutRow, {.Min = {10, 10}, .Size = {20, 10}}, Colors::White);
    DrawList clipped;
    clipped.SetClip(ClipRect{.X = 0, .Y = 0, .Width = 5, .Height = 5});
    AddRect(clipped, {.Size = Vec2(Size)}, Dark);
    AddRect(clipped, row, Dark);
    AddRect(clipped, {.Min = {10, 10}, .Size = {20, 10}}, Colors::White);

    const ClipRect whole{.X = 0, .Y = 0, .Width = Size.x, .Height = Size.y};
    const struct {
        const char* Name;
        DrawList After;
        ClipRect Expected;
    } cases[] = {
        {"the same picture", shown, {}},
        {"a new colour for the row", Picture(row, Colors::White), {.X = 9, .Y = 99, .Width = 52, .Height = 23}},
        {"the button moved up",
         Picture(row, Dark, {.Min = {10, 40}, .Size = {20, 10}}),
         {.X = 9, .Y = 9, .Width = 22, .Height = 42}},
        {"the row moved past the edge",
         Picture({.Min = {90, 190}, .Size = {50, 20}}, Dark),
         {.X = 9, .Y = 99, .Width = 91, .Height = 101}},
        {"a picture more on the row", textured, {.X = 9, .Y = 99, .Width = 52, .Height = 23}},
        {"the row gone from between the others", withoutRow, {.X = 9, .Y = 99, .Width = 52, .Height = 23}},
        {"a clip for all of it", clipped, whole},
        {"nothing left", DrawList(), whole},
    };
    for (const auto& [name, after, expected] : cases) {
        EXPECT_EQ(ChangedArea(shown, after, Size), expected) << name;
    }
}
