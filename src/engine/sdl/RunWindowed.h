#pragma once

#include "engine/core/Runtime.h"
#include "engine/sdl/Window.h"

namespace Engine::Sdl {

/// Runs the engine until `MainLoop::Quit`, which closing the window calls too. After each frame the window takes in
/// new input and shows the picture of every render pass, which it draws only when it has changed.
void RunWindowed(Runtime& runtime, Window& window);

} // namespace Engine::Sdl
