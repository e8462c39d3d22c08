#pragma once

#include <functional>
#include <string>

/// The system's clipboard, in UTF-8. Until a window hands in its own, it is one held in memory. Main thread only.
namespace Engine::Clipboard {

std::string Get();
void Set(const std::string& text);

/// Puts the platform's clipboard in place; empty functions bring the one in memory back.
void Use(std::function<std::string()> get, std::function<void(const std::string&)> set);

} // namespace Engine::Clipboard
