#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The files under `Assets/`, by names such as "Configs/settings.yaml", from any working directory and thread.
namespace Engine::Resources {

/// Where the resource lies, whether or not it exists. A name that leads out of `Assets/` is an `ArgumentError`.
std::filesystem::path PathOf(std::string_view name);

/// Raises when there is no such resource.
std::string ReadText(std::string_view name);

} // namespace Engine::Resources
