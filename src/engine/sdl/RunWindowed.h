#pragma once

#include "engine/core/Runtime.h"
#include "engine/sdl/Window.h"

namespace Engine::Sdl {

/// Runs the engine until `MainLoop::Quit`, which closing the window calls too. After each frame the window takes in
/// new input and shows the picture of every render pass, drawing only where it has changed. At rest, when a frame
/// drew nothing and no input came, or drew only what was due at the end of a rest, the next frame waits until
/// something is due (`Runtime::SecondsUntilDue`), a quarter of a second at most, or until input comes or the loop is
/// woken. So what moves on by itself without input must ask for its next frame (`MainLoop::WakeAt`).
void RunWindowed(Runtime& runtime, Window& window);

} // namespace Engine::Sdl
