#pragma once

#include "engine/graphics/DrawList.h"

#include <SDL.h>

#include <memory>

namespace Engine::Sdl::Detail {

/// Shows part of the back buffer of a window drawn with OpenGL, and leaves the back buffer as it is, where the
/// driver can: on X11 with the extension to copy part of the back buffer, as the software driver has. There, a window
/// that never swaps keeps its picture in the back buffer, and a small change is drawn and shown on its own.
class PartialPresent {
public:
    /// None where the driver cannot, or its OpenGL is not current.
    static std::unique_ptr<PartialPresent> For(SDL_Window* window);

    /// Shows `area`, in pixels from the bottom left. The renderer must have sent its drawing to OpenGL.
    void Show(const ClipRect& area) const;

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using CurrentDrawable = unsigned long (*)();

    PartialPresent(void* display, CopySubBuffer copy, CurrentDrawable drawable)
        : display(display), copy(copy), drawable(drawable) {}

    void* display;
    CopySubBuffer copy;
    CurrentDrawable drawable;
};

} // namespace Engine::Sdl::Detail
