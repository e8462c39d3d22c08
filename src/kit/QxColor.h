#pragma once

#include "engine/core/Color.h"

#include <array>
#include <cstdlib>

namespace QxColor {

inline constexpr std::array byIdColors = {Engine::Colors::Blue,  Engine::Colors::Cyan,    Engine::Colors::Gray,
                                          Engine::Colors::Green, Engine::Colors::Magenta, Engine::Colors::Red,
                                          Engine::Colors::Yellow};

/// Any id will do: the palette repeats, mirrored below 0.
inline Engine::Color ById(int id) {
    return byIdColors[std::abs(id % std::ssize(byIdColors))];
}

} // namespace QxColor

/// Copies of a colour with one channel replaced.
namespace QxColorExtension {

constexpr Engine::Color SetR(Engine::Color color, float value) {
    return {value, color.G, color.B, color.A};
}

constexpr Engine::Color SetG(Engine::Color color, float value) {
    return {color.R, value, color.B, color.A};
}

constexpr Engine::Color SetB(Engine::Color color, float value) {
    return {color.R, color.G, value, color.A};
}

constexpr Engine::Color SetA(Engine::Color color, float value) {
    return {color.R, color.G, color.B, value};
}

} // namespace QxColorExtension
