/*
 * Joins the caller's words with SDL's error text, read at the call.
 */
#include "engine/sdl/detail/SdlError.h"

#include <SDL.h>
#include <fmt/core.h>

namespace Engine::Sdl::Detail {

std::runtime_error SdlError(std::string_view what) {
    return std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

} // namespace Engine::Sdl::Detail
