#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A way of drawing: a colour, multiplied with the texture where there is one. Materials are built in, not files:
/// "DebugLineMat" draws unlit lines in their own colours.
struct Material {
    std::string Name;
    Engine::Color Color = Colors::White;
    TexturePtr Texture;
    /// Where the texture is read: a mesh's coordinate `uv` reads it at `uv * TextureScale + TextureOffset`.
    Vec2 TextureOffset{0};
    Vec2 TextureScale{1};

    static std::optional<Material> Find(std::string_view name);
};

} // namespace Engine
