/*
 * Draws rounded rectangles in code and keeps them sharp at the size the screen shows them.
 * RoundedCorners compares its canvas's scale and its own radius and stroke with what it last drew,
 * and on a change asks RoundedSprite for a new nine-slice sprite. That in turn calls RoundedSquare
 * only for a size in pixels it has not met before.
 */
#include "app/theme/Shapes.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Picture.h"

#include <fmt/core.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Theme {

Engine::Image RoundedSquare(int radius, int stroke) {
    radius = std::max(radius, 0);
    // The two extra pixels are the middle that slicing stretches: radius 14 gives 30 pixels, with
    // the clamp square from 14 to 16.
    const int side = 2 * radius + 2;
    Engine::Image image(side, side);
    // Every corner circle's centre lies on this square; a pixel's distance from it decides its coverage.
    const Engine::Vec2 low(static_cast<float>(radius));
    const Engine::Vec2 high(static_cast<float>(side - radius));
    const auto r = static_cast<float>(radius);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Engine::Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float distance = glm::distance(centre, glm::clamp(centre, low, high));
            // The edge fades over one pixel: with radius 14, a centre 13.5 away is fully covered,
            // 14 half and 14.5 not at all.
            float coverage = std::clamp(r - distance + 0.5f, 0.0f, 1.0f);
            if (stroke > 0) {
                coverage =
                    std::min(coverage, std::clamp(distance - (r - static_cast<float>(stroke)) + 0.5f, 0.0f, 1.0f));
            }
            image.Set(x, y, {1, 1, 1, coverage});
        }
    }
    return image;
}

Engine::Sprite RoundedSprite(float radius, float stroke, float scale) {
    const int pixels = static_cast<int>(std::lround(radius * scale));
    // A thin stroke does not round away: 1 point at scale 0.4 still gives 1 pixel, as 0 would mean
    // a filled shape.
    const int strokePixels = stroke > 0 ? std::max(1, static_cast<int>(std::lround(stroke * scale))) : 0;
    // Keyed by pixels, not by scale: radius 14 at scale 1.5 and radius 21 at scale 1 share one
    // texture and differ only in PixelsPerUnit.
    static std::map<std::pair<int, int>, Engine::TexturePtr> drawn;
    Engine::TexturePtr& texture = drawn[{pixels, strokePixels}];
    if (!texture) {
        texture = Engine::Texture::Make(RoundedSquare(pixels, strokePixels),
                                        fmt::format("rounded {} by {}", pixels, strokePixels));
    }
    const auto border = static_cast<float>(pixels);
    return {.Name = texture->Name(),
            .Texture = texture,
            .Border = {.Left = border, .Bottom = border, .Right = border, .Top = border},
            .IsMiddleSolid = strokePixels == 0,
            .PixelsPerUnit = scale};
}

void RoundedCorners::LateUpdate() {
    const Engine::Ref<Engine::Canvas> canvas = Object().GetComponentInParent<Engine::Canvas>();
    const Engine::Ref<Engine::Picture> picture = Object().GetComponent<Engine::Picture>();
    const Engine::Vec3 wanted(canvas ? canvas->Scale() : 0, Radius, Stroke);
    // Without a canvas or a picture nothing is recorded as drawn, so a later frame tries again.
    if (!canvas || !picture || wanted == drawnFor) {
        return;
    }
    drawnFor = wanted;
    picture->Sprite = RoundedSprite(Radius, Stroke, canvas->Scale());
    picture->IsSliced = true;
}

} // namespace Theme
