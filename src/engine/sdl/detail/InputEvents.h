#pragma once

#include "engine/core/Input.h"
#include "engine/core/Key.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace Engine::Sdl::Detail {

/// The window's size in its own units, which the mouse uses, and in pixels, which the screen uses.
struct WindowScale {
    Vec2 Window{1};
    Vec2 Pixels{1};
};

/// Android's back key is `Key::Escape`, as the engine has it.
std::optional<Key> ToKey(SDL_Keycode code);

/// Appends the engine's events for one of SDL's, none for those that are not input.
void Translate(const SDL_Event& event, const WindowScale& scale, std::vector<InputEvent>& into);

} // namespace Engine::Sdl::Detail
