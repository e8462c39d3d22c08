/*
 * Looks up a built-in material by exact name, case included; an unknown name gives nothing.
 */
#include "engine/graphics/Material.h"

namespace Engine {

std::optional<Material> Material::Find(std::string_view name) {
    if (name == "DebugLineMat") {
        return Material{std::string(name)};
    }
    return std::nullopt;
}

} // namespace Engine
