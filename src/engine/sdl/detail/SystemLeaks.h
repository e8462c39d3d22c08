#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine::Sdl::Detail {

/// While it lives, the leak checker of a sanitized build overlooks what this thread allocates: for calls into the GL
/// driver and the desktop's message bus, which keep a few kilobytes of their start and first pictures for good.
class SystemLeaks {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
};

} // namespace Engine::Sdl::Detail
