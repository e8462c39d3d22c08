#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A way of drawing. Materials are built in, not files: "DebugLineMat" draws unlit lines in their own colours.
struct Material {
    std::string Name;

    static std::optional<Material> Find(std::string_view name);
};

} // namespace Engine
