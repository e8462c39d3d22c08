/*
 * Records shapes with a single shared pen and later turns them into hairlines. The drawing
 * functions only append to the pen's list, stamping each shape with the current colour. Collect
 * has the scene's sources fill that list and takes it, AppendLines expands the shapes into
 * segments, and GizmoLines chains the two when running in the editor.
 */
#include "engine/graphics/Gizmos.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <array>

namespace Engine {
namespace {

struct Pen {
    Color Tint = Colors::White;
    std::vector<GizmoShape> Drawn;
};

Pen& ThePen() {
    static Pen pen;
    return pen;
}

void Add(GizmoShape::Kind kind, Vec3 from, Vec3 to, float radius) {
    Pen& pen = ThePen();
    pen.Drawn.push_back({.Shape = kind, .From = from, .To = to, .Radius = radius, .Tint = pen.Tint});
}

// The spoke should be a unit vector at right angles to the axis; otherwise the radius is off or
// the ring is not a flat circle around the center. Each of the 24 steps turns the original spoke
// by a further 15 degrees, so rounding does not build up from step to step.
void Circle(Vec3 center, float radius, Vec3 spoke, Vec3 axis, Color tint, std::vector<DebugLine>& lines) {
    constexpr int Segments = 24;
    Vec3 last = center + spoke * radius;
    for (int i = 1; i <= Segments; ++i) {
        const Vec3 next = center + AngleAxis(static_cast<float>(i) * 360 / Segments, axis) * (spoke * radius);
        lines.push_back({last, next, tint});
        last = next;
    }
}

void Box(Vec3 center, Vec3 size, Color tint, std::vector<DebugLine>& lines) {
    const Vec3 half = size * 0.5f;
    // The three low bits of i choose the signs of x, y and z: corner 5, binary 101, lies at +x,
    // -y, +z.
    const auto corner = [&](int i) {
        return center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    };
    for (int i = 0; i < 8; ++i) {
        for (const int bit : {1, 2, 4}) {
            // Drawing only from the end whose bit is clear gives each edge once: 8 corners times 3
            // directions, halved, is 12 lines.
            if ((i & bit) == 0) {
                lines.push_back({corner(i), corner(i | bit), tint});
            }
        }
    }
}

} // namespace

namespace Gizmos {

void SetColor(Color color) {
    ThePen().Tint = color;
}

Color GetColor() {
    return ThePen().Tint;
}

void DrawLine(Vec3 from, Vec3 to) {
    Add(GizmoShape::Kind::Line, from, to, 0);
}

void DrawRay(Vec3 from, Vec3 direction) {
    Add(GizmoShape::Kind::Line, from, from + direction, 0);
}

void DrawSphere(Vec3 center, float radius) {
    Add(GizmoShape::Kind::Sphere, center, center, radius);
}

void DrawCube(Vec3 center, Vec3 size) {
    Add(GizmoShape::Kind::Cube, center, size, 0);
}

void DrawWireCube(Vec3 center, Vec3 size) {
    Add(GizmoShape::Kind::WireCube, center, size, 0);
}

std::vector<GizmoShape> Take() {
    return std::exchange(ThePen().Drawn, {});
}

std::vector<GizmoShape> Collect() {
    // Discards shapes drawn outside a collection, which would otherwise appear in this one.
    Take();
    // Set once, not before each source, so a colour chosen by one source carries over to the next.
    SetColor(Colors::White);
    for (const Ref<Component>& component : Scene::ActiveComponents()) {
        if (auto* source = dynamic_cast<GizmoSource*>(component.Get()); source && component->IsEnabled()) {
            Log::Guard([&] { source->DrawGizmos(); });
        }
    }
    return Take();
}

void AppendLines(const std::vector<GizmoShape>& shapes, std::vector<DebugLine>& lines) {
    for (const GizmoShape& shape : shapes) {
        switch (shape.Shape) {
        case GizmoShape::Kind::Line:
            lines.push_back({shape.From, shape.To, shape.Tint});
            break;
        case GizmoShape::Kind::Sphere:
            // In each of these pairs the spoke is perpendicular to the axis, as Circle needs.
            Circle(shape.From, shape.Radius, Forward, Right, shape.Tint, lines);
            Circle(shape.From, shape.Radius, Forward, Up, shape.Tint, lines);
            Circle(shape.From, shape.Radius, Right, Forward, shape.Tint, lines);
            break;
        case GizmoShape::Kind::Cube:
        case GizmoShape::Kind::WireCube:
            Box(shape.From, shape.To, shape.Tint, lines);
            break;
        }
    }
}

} // namespace Gizmos

void GizmoLines::DrawDebugLines(std::vector<DebugLine>& drawn) {
    if (Application().IsEditor) {
        Gizmos::AppendLines(Gizmos::Collect(), drawn);
    }
}

} // namespace Engine
