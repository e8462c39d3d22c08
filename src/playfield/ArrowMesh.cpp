/*
 * Draws an arrow between two marker objects by filling the mesh on its own object. Show moves the
 * markers, Hide switches the renderer off, and both Show and enabling end in Refresh, which
 * rebuilds the geometry from the markers' present positions.
 */
#include "playfield/ArrowMesh.h"

#include "engine/core/SceneObject.h"

#include <glm/geometric.hpp>

void ArrowMesh::OnCreated() {
    meshFilter = Object().GetComponent<Engine::MeshFilter>();
    meshRenderer = Object().GetComponent<Engine::MeshRenderer>();
    Refresh();
}

void ArrowMesh::Show(Engine::Vec3 from, Engine::Vec3 to, Engine::Color color) {
    if (meshRenderer) {
        meshRenderer->Material.Color = color;
    }
    Show(from, to);
}

void ArrowMesh::Show(Engine::Vec3 from, Engine::Vec3 to) {
    if (meshRenderer) {
        meshRenderer->SetEnabled(true);
    }
    if (From) {
        From->Transform.SetPosition(from);
    }
    if (To) {
        To->Transform.SetPosition(to);
    }
    Refresh();
}

void ArrowMesh::Hide() {
    if (meshRenderer) {
        meshRenderer->SetEnabled(false);
    }
}

void ArrowMesh::Refresh() {
    if (!meshFilter || !From || !To) {
        return;
    }
    Engine::Mesh& mesh = meshFilter->Mesh;
    // Emptied before the length check, so an arrow without length leaves an empty mesh, not its
    // last shape.
    mesh = {};
    const Engine::Vec3 p0 = Object().Transform.InverseTransformPoint(From->Transform.Position());
    const Engine::Vec3 p1 = Object().Transform.InverseTransformPoint(To->Transform.Position());
    const Engine::Vec3 d = p1 - p0;
    const float length = glm::length(d);
    // Both values are divisors below.
    if (length <= 0 || HeadWidth <= 0) {
        return;
    }
    const Engine::Vec3 u = d / length;
    const Engine::Vec3 s = Engine::Normalized(glm::cross(d, Up));
    const Engine::Vec3 b = p1 - u * HeadHeight;
    const Engine::Vec3 h = s * HeadWidth / 2.0f;
    const Engine::Vec3 w = s * Width / 2.0f;
    const float v = 1 - HeadHeight / length;
    // Half the shaft's share of the texture: Width 1 and HeadWidth 2 give k = 0.25, so the shaft
    // spans 0.25 to 0.75.
    const float k = (Width * 0.5f) / (HeadWidth * 0.5f) * 0.5f;
    const float uL = 0.5f - k;
    const float uR = 0.5f + k;
    // The texture runs from the tail at the bottom to the tip at the top; its rows count from the top.
    const auto add = [&](Engine::Vec3 position, Engine::Vec2 uv) {
        mesh.Vertices.push_back(position);
        mesh.Uv.push_back({uv.x, 1 - uv.y});
        // Corners are not shared: the new index equals the count so far, so three calls in a row
        // make a triangle.
        mesh.Triangles.push_back(static_cast<std::uint32_t>(mesh.Triangles.size()));
    };
    add(p1, {0.5f, 1});
    add(b - h, {0, v});
    add(b + h, {1, v});
    add(b + w, {uR, v});
    add(b - w, {uL, v});
    add(p0 + w, {uR, 0});
    add(b - w, {uL, v});
    add(p0 - w, {uL, 0});
    add(p0 + w, {uR, 0});
}
