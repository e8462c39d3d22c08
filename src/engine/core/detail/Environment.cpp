#include "engine/core/detail/Environment.h"

#include <sys/utsname.h>

namespace Engine {

std::string HostName() {
    utsname names{};
    return uname(&names) == 0 ? names.nodename : "unknown";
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
