#pragma once

#include "engine/core/Runtime.h"
#include "engine/sdl/Window.h"

namespace Engine::Sdl {

/// Runs the engine until `MainLoop::Quit`, which closing the window calls too. After each frame the window takes in
/// new input and shows the picture of every render pass, drawing only where it has changed. At rest, when a frame
/// drew nothing and no input came, the next frame waits a tenth of a second, or until input comes.
void RunWindowed(Runtime& runtime, Window& window);

} // namespace Engine::Sdl
