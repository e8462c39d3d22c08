#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

/// The look of every screen, in one place: screens arrange the theme's widgets and never pick a colour or size.
namespace Theme {

/// From "#rrggbb".
constexpr Engine::Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255, static_cast<float>((rgb >> 8) & 0xFF) / 255,
            static_cast<float>(rgb & 0xFF) / 255, alpha};
}

namespace Colors {
inline constexpr Engine::Color Ground = Hex(0x161B2E);
inline constexpr Engine::Color Card = Hex(0x222A44);
inline constexpr Engine::Color Square = Hex(0x2D3757);
inline constexpr Engine::Color Text = Hex(0xF4F1EA);
inline constexpr Engine::Color QuietText = Hex(0xA3ACC9);
/// The local side, always, and primary buttons.
inline constexpr Engine::Color Local = Hex(0xFFC857);
inline constexpr Engine::Color Other = Hex(0x5B8DEF);
inline constexpr Engine::Color Good = Hex(0x5FD3A0);
inline constexpr Engine::Color Bad = Hex(0xFF7A7A);
/// Text on the amber of primary buttons.
inline constexpr Engine::Color OnLocal = Ground;
/// Tints over a control's own colours while it is pressed, or disabled.
inline constexpr Engine::Color Pressed{0.82f, 0.82f, 0.82f, 1};
inline constexpr Engine::Color Disabled{1, 1, 1, 0.4f};
} // namespace Colors

/// Screens are laid out in points on this portrait size and scaled to the window, keeping their proportions.
inline constexpr Engine::Vec2 ReferenceSize{390, 780};
/// A window wide for its height gives up the layout's height down to this, rather than its size: the smallest phone,
/// 320 by 568, shows it 405 points wide, large enough for small texts to read, and the tutorial's panels above and
/// below the board still leave every square free.
inline constexpr float LeastHeight = 720;
/// A screen wider than this, width over height, shows the layout at this width in its middle, on the ground colour.
inline constexpr float WidestAspect = 0.75f;
/// Nothing that takes a tap is smaller.
inline constexpr float TouchTarget = 48;

namespace Spacing {
inline constexpr float Small = 8;
inline constexpr float Medium = 16;
inline constexpr float Large = 24;
/// Around the edge of a screen.
inline constexpr float Margin = 16;
} // namespace Spacing

inline constexpr float CornerRadius = 14;

namespace TextSize {
inline constexpr float Title = 44;
/// The headline of a result.
inline constexpr float Banner = 30;
inline constexpr float Heading = 22;
inline constexpr float Body = 17;
/// The least: on the smallest phone it still draws 11 pixels high.
inline constexpr float Small = 14;
} // namespace TextSize

} // namespace Theme
