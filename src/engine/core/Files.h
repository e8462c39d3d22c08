#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Whole files. Every failure is a `std::filesystem::filesystem_error` that names the path.
namespace Engine::Files {

std::string Read(const std::filesystem::path& path);

/// Replaces the file in one step, so that a crash at any moment leaves the old contents or the new.
/// Missing folders are made, and only the owner may read the file.
void Replace(const std::filesystem::path& path, std::string_view contents);

/// Moves a damaged file out of the way, to a name that is still free, and returns that name.
std::filesystem::path KeepAside(const std::filesystem::path& path);

} // namespace Engine::Files
