/*
 * Answers what the host and platform are called and hands out references into the live
 * `Environment`; the focus signal is a function's own static instead, so it works without one.
 */
#include "engine/core/detail/Environment.h"

#include <sys/utsname.h>

namespace Engine {

std::string HostName() {
    utsname names{};
    return uname(&names) == 0 ? names.nodename : "unknown";
}

std::string NameOf(PlatformKind platform) {
    switch (platform) {
    case PlatformKind::Android:
        return "Android";
    case PlatformKind::IOS:
        return "IOS";
    case PlatformKind::Linux:
        // Shares the return below with values outside the enumeration.
        break;
    }
    return "Linux";
}

ApplicationFacts& Application() {
    return Detail::Environment::Current().Facts;
}

ScreenState& Screen() {
    return Detail::Environment::Current().Surface;
}

Signal<bool>& FocusChanged() {
    static Signal<bool> focusChanged;
    return focusChanged;
}

} // namespace Engine
