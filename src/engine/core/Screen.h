#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <glm/ext/vector_int2.hpp>

#include <filesystem>
#include <vector>

namespace Engine {

/// The surface that the game is shown on. Screen positions are in pixels from its bottom left corner.
struct ScreenState {
    int Width = 390;
    int Height = 780;
    /// Dots per inch; 0 or less when unknown.
    float Dpi = 0;
    /// Where the surface's top left corner stands on the desktop, in its units: a pointer held still while the window
    /// moves is met elsewhere on the surface.
    glm::ivec2 Origin{0};
    /// PNG files for whatever draws the frame to write once it is drawn.
    std::vector<std::filesystem::path> RequestedCaptures;

    Vec2 Size() const { return {Width, Height}; }
    float Aspect() const { return Size().x / Size().y; }
};

/// The screen of the live `Runtime`.
ScreenState& Screen();

/// Raised by whatever shows the game when the player turns to it (true) or away from it, or hides it (false).
Signal<bool>& FocusChanged();

} // namespace Engine
