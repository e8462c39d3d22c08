/*
 * Keeps the shared list of enabled renderers: enabling appends and disabling erases, so a span
 * from `Visible` must not be held across either.
 */
#include "engine/graphics/Renderer.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<Renderer*>& Registered() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

void WorldTriangles::Clear() {
    Texture.reset();
    Vertices.clear();
    Indices.clear();
}

std::span<Renderer* const> Renderer::Visible() {
    return Registered();
}

void Renderer::OnEnable() {
    Registered().push_back(this);
}

void Renderer::OnDisable() {
    std::erase(Registered(), this);
}

} // namespace Engine
