/*
 * Turns resource names into paths below the installation directory and reads them.
 */
#include "engine/core/Resources.h"

#include "engine/core/Errors.h"
#include "engine/core/Files.h"

#include <fmt/core.h>

namespace Engine::Resources {

namespace fs = std::filesystem;

fs::path PathOf(std::string_view name) {
    static const fs::path root = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/vorn/Assets";

    // Normalising moves any climb out to the front: "a/../../b" becomes "../b", so the first part
    // is the one to test.
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw ArgumentError(fmt::format("\"{}\" is not the name of a resource", name));
    }
    return root / relative;
}

std::string ReadText(std::string_view name) {
    return Files::Read(PathOf(name));
}

} // namespace Engine::Resources
