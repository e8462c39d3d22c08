#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/DrawList.h"

#include <memory>
#include <string>

namespace Engine::Sdl {

/// The game's window. It sets `Screen()` to its size in pixels, hands the engine its input and clipboard, and shows
/// the engine's picture. Closing it calls `MainLoop::Quit`. One at a time, on the main thread, while a `Runtime` lives.
class Window {
public:
    /// A resizable window of `points`, scaled to suit the display. Raises a `std::runtime_error` when there is no
    /// display, unless SDL_VIDEODRIVER=offscreen asks to draw without one.
    Window(const std::string& title, Vec2 points);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Takes in what happened since the last call: input, a new size, closing. Whether anything did.
    bool Poll();

    /// Sleeps until something happens to the window or `Wake` is called, or for `seconds` at most. Whether it was.
    bool Await(double seconds);

    /// Ends the present or the next `Await`. From any thread.
    void Wake() const;

    /// Draws what changed of the picture since the one on show, all of it when the window needs repair, then writes
    /// the captures that `Screen()` asks for. Whether it drew.
    bool Show(const DrawList& picture);

    /// How many pictures have been drawn, and how many textures the window holds a copy of.
    int DrawnCount() const;
    std::size_t TextureCount() const;

private:
    struct State;

    std::unique_ptr<State> state;
};

} // namespace Engine::Sdl
