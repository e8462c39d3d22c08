#pragma once

namespace Engine {

/// Channels from 0 to 1; alpha is not multiplied in.
struct Color {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 1;

    bool operator==(const Color&) const = default;
};

/// Channel by channel: a tint applied to a colour.
constexpr Color operator*(Color a, Color b) {
    return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
}

namespace Colors {
inline constexpr Color White{1, 1, 1};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Red{1, 0, 0};
inline constexpr Color Green{0, 1, 0};
inline constexpr Color Blue{0, 0, 1};
inline constexpr Color Cyan{0, 1, 1};
inline constexpr Color Magenta{1, 0, 1};
inline constexpr Color Yellow{1, 235 / 255.0f, 4 / 255.0f};
} // namespace Colors

} // namespace Engine
