/*
 * Builds an indexed triangle mesh for a capped cylinder, storing the vertices in a fixed layout
 * first and then the triangles that refer to them by index.
 */
#include "kit/geometry/QxMeshCreator.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace QxMeshCreator {

Engine::Mesh Cylinder(int steps, float radius, float height) {
    using Engine::Vec3;
    Engine::Mesh mesh;
    // Zero or fewer steps leave the two centres and no triangles, and the division and modulo by s
    // are never reached.
    const int s = std::max(steps, 0);
    const Vec3 top(0, height, 0);
    const auto ring = [&](int i) {
        const float angle = glm::radians(static_cast<float>(i) / static_cast<float>(s) * 360.0f);
        return radius * Vec3(std::sin(angle), 0, std::cos(angle));
    };
    // The index sums below rely on this order: for s = 4, bottom centre 0, bottom ring 1 to 4, top
    // centre 5, top ring 6 to 9.
    mesh.Vertices.emplace_back(0);
    for (int i = 0; i < s; ++i) {
        mesh.Vertices.push_back(ring(i));
    }
    mesh.Vertices.push_back(top);
    for (int i = 0; i < s; ++i) {
        mesh.Vertices.push_back(top + ring(i));
    }

    const auto add = [&](int a, int b, int c) {
        mesh.Triangles.insert(mesh.Triangles.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                                     static_cast<std::uint32_t>(c)});
    };
    const auto next = [&](int i) { return (i + 1) % s; };
    for (int i = 0; i < s; ++i) {
        // By the right-hand rule the faces point outwards for a positive radius and height.
        add(0, 1 + next(i), 1 + i);
    }
    for (int i = 0; i < s; ++i) {
        add(s + 1, s + 2 + i, s + 2 + next(i));
    }
    for (int i = 0; i < s; ++i) {
        add(1 + i, 1 + next(i), s + 2 + i);
        add(1 + next(i), s + 2 + next(i), s + 2 + i);
    }
    mesh.Uv.assign(mesh.Vertices.size(), Engine::Vec2(0));
    return mesh;
}

} // namespace QxMeshCreator
