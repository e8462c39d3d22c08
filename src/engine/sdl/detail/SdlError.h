#pragma once

#include <stdexcept>
#include <string_view>

namespace Engine::Sdl::Detail {

/// A `std::runtime_error` of "what: SDL's last error".
std::runtime_error SdlError(std::string_view what);

} // namespace Engine::Sdl::Detail
