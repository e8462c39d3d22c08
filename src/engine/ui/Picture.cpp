/*
 * Turns a sprite into textured quads on the draw list, in one of two ways. Without slicing or
 * borders, a single quad covers the rectangle, or the part of it that keeps the sprite's
 * proportions. Otherwise a three by three grid is cut at the borders, pairing positions in points
 * with texture pixels.
 */
#include "engine/ui/Picture.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

/// The largest rectangle of the sprite's proportions that fits in `rect`, in its middle.
Rect Fitted(const Rect& rect, Vec2 sprite) {
    // A sprite without width or height has no proportions and would divide by zero below.
    if (sprite.x <= 0 || sprite.y <= 0) {
        return rect;
    }
    // The tighter direction decides: a 20 by 20 sprite in a 100 by 50 rectangle gets min(5, 2.5),
    // so 50 by 50, with 25 left free on either side.
    const float scale = std::min(rect.Size.x / sprite.x, rect.Size.y / sprite.y);
    const Vec2 size = sprite * scale;
    return {.Min = rect.Min + (rect.Size - size) / 2.0f, .Size = size};
}

} // namespace

void Picture::Draw(DrawList& list, const glm::mat3& toPixels, float alpha) {
    const Engine::Color shade = Shade(alpha);
    Rect rect = LocalRect();
    if (shade.A <= 0 || rect.Size.x <= 0 || rect.Size.y <= 0) {
        return;
    }
    const std::uint32_t color = PackPremultiplied(shade);
    const Rect area = Sprite.PixelArea();
    const Vec2 texture = Sprite.Texture ? Vec2(Sprite.Texture->Width(), Sprite.Texture->Height()) : Vec2(1);
    const SpriteBorder& border = Sprite.Border;
    if (!IsSliced || border.IsEmpty()) {
        if (PreservesAspect) {
            rect = Fitted(rect, area.Size);
        }
        AddQuad(list, toPixels, rect, color, Sprite.Texture, {.Min = area.Min / texture, .Size = area.Size / texture});
        return;
    }

    // Borders keep their size in points, unless the rectangle is too small for both: then they share it.
    const float perPoint = Sprite.PixelsPerUnit > 0 ? Sprite.PixelsPerUnit : 1;
    Vec2 low = Vec2(border.Left, border.Bottom) / perPoint;
    Vec2 high = Vec2(border.Right, border.Top) / perPoint;
    // Worked out for each direction alone: borders of 8 and 8 in a width of 10 shrink by 0.625 to
    // 5 each, which leaves the middle column empty. The tiny minimum avoids dividing by zero
    // without borders.
    const Vec2 shrink = glm::min(Vec2(1), rect.Size / glm::max(low + high, Vec2(1e-6f)));
    low *= shrink;
    high *= shrink;
    const std::array<float, 4> xs = {rect.Min.x, rect.Min.x + low.x, rect.Max().x - high.x, rect.Max().x};
    const std::array<float, 4> ys = {rect.Min.y, rect.Min.y + low.y, rect.Max().y - high.y, rect.Max().y};
    const std::array<float, 4> us = {area.Min.x, area.Min.x + border.Left, area.Max().x - border.Right, area.Max().x};
    // Runs from the larger coordinate to the smaller, since texture rows count downwards while
    // `ys` goes up.
    const std::array<float, 4> vs = {area.Max().y, area.Max().y - border.Bottom, area.Min.y + border.Top, area.Min.y};
    const auto slice = [&](int column, int row, const TexturePtr& drawnWith) {
        const Rect place{.Min = {xs[column], ys[row]}, .Size = {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
        if (place.Size.x <= 0 || place.Size.y <= 0) {
            return;
        }
        const Vec2 uvMin = Vec2(us[column], vs[row + 1]) / texture;
        const Vec2 uvMax = Vec2(us[column + 1], vs[row]) / texture;
        AddQuad(list, toPixels, place, color, drawnWith, {.Min = uvMin, .Size = uvMax - uvMin});
    };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (column != 1 || row != 1 || !Sprite.IsMiddleSolid) {
                slice(column, row, Sprite.Texture);
            }
        }
    }
    // Last, so that the borders stay one run of the texture.
    if (Sprite.IsMiddleSolid) {
        slice(1, 1, nullptr);
    }
}

} // namespace Engine
