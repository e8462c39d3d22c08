#pragma once

#include "engine/core/Sequence.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

/// Files and paths, from any thread. The system's failures reach the caller.
namespace QxIO {

/// Copies what is left of `source`, `bufferSize` bytes at a time.
void StreamCopyTo(std::istream& source, std::ostream& destination, int bufferSize);

/// Makes the directory and any missing parents.
void EnsurePath(const std::filesystem::path& path);

/// An absolute path or a "file://" address, as a path without ".", ".." or a trailing separator.
std::string NormalizePath(std::string_view path);

/// Every file in the subdirectories of `root`, each directory's own first. Those directly in `root` are left out.
Engine::Sequence<std::filesystem::path> EnumFilesDeep(std::filesystem::path root);

} // namespace QxIO
