#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

/// Draws the mesh of the `MeshFilter` beside it in the material's colour and texture. Without a filter it draws
/// nothing.
class MeshRenderer : public Renderer {
public:
    Engine::Material Material;

    void Shape(WorldTriangles& shape) const override;
};

} // namespace Engine
