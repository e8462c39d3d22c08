/*
 * Finds out whether the current OpenGL context can copy a part of its back buffer to an X11
 * window, and does so on request. The GLX functions are looked up by name while running, and an
 * object exists only once all are found and the driver lists the extension. Elsewhere the caller
 * gets null.
 */
#include "engine/sdl/detail/PartialPresent.h"

#include <SDL_syswm.h>

#include <string_view>

namespace Engine::Sdl::Detail {

std::unique_ptr<PartialPresent> PartialPresent::For(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the struct, and fails the call without it.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        SDL_GL_GetCurrentContext() == nullptr) {
        return nullptr;
    }
    using QueryExtensions = const char* (*)(void* display, int screen);
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    const auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    Display* display = info.info.x11.display;
    if (query == nullptr || copy == nullptr || drawable == nullptr || drawable() == 0) {
        return nullptr;
    }
    const char* extensions = query(display, DefaultScreen(display));
    // Names in the list end in a blank or at its end.
    const std::string_view name = "GLX_MESA_copy_sub_buffer";
    // Compares whole names, so that a longer one that merely contains this does not count. The
    // driver's list decides, since a lookup may return a function that the driver does not
    // support.
    for (std::string_view rest = extensions ? extensions : ""; !rest.empty();) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) {
            return std::unique_ptr<PartialPresent>(new PartialPresent(display, copy, drawable));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
#else
    (void)window;
#endif
    return nullptr;
}

void PartialPresent::Show(const ClipRect& area) const {
    copy(display, drawable(), area.X, area.Y, area.Width, area.Height);
}

} // namespace Engine::Sdl::Detail
