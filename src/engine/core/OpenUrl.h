#pragma once

#include <functional>
#include <string>

namespace Engine {

/// Opens a web page or a local document in the desktop's browser, without a shell in between. Only "http://",
/// "https://" and "file://" addresses are opened; anything else is refused with a warning. Returns whether the
/// opener was started.
bool OpenUrl(const std::string& url);

/// Replaces the desktop's opener until the result is reset; tests see the addresses here. Empty restores it.
void UseUrlOpener(std::function<bool(const std::string&)> opener);

} // namespace Engine
