#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/DebugLine.h"

#include <vector>

namespace Engine {

/// A shape drawn for the developer. A line runs `From` to `To`; a sphere stands at `From` with `Radius`; a cube
/// stands at `From` with the size `To`.
struct GizmoShape {
    enum class Kind { Line, Sphere, Cube, WireCube };

    Kind Shape = Kind::Line;
    Vec3 From{0};
    Vec3 To{0};
    float Radius = 0;
    Color Tint;
};

/// For a component with shapes to show in the developer's mode, drawn afresh for every picture.
class GizmoSource {
public:
    virtual ~GizmoSource() = default;
    virtual void DrawGizmos() = 0;
};

/// Drawing in one colour at a time, as a pen does: each shape takes the colour last set. Main thread only.
namespace Gizmos {

void SetColor(Color color);
Color GetColor();

void DrawLine(Vec3 from, Vec3 to);
/// From `from` along `direction`, as long as `direction` is.
void DrawRay(Vec3 from, Vec3 direction);
void DrawSphere(Vec3 center, float radius);
void DrawCube(Vec3 center, Vec3 size);
void DrawWireCube(Vec3 center, Vec3 size);

/// What was drawn since the last call, which then starts afresh.
std::vector<GizmoShape> Take();

/// Sets the colour to white, asks every enabled `GizmoSource` on an active object to draw, and takes the shapes.
/// A source's failure is logged and the rest still draw.
std::vector<GizmoShape> Collect();

/// The outlines of the shapes as hairlines: circles about the three axes for spheres, the twelve edges for cubes.
void AppendLines(const std::vector<GizmoShape>& shapes, std::vector<DebugLine>& lines);

} // namespace Gizmos

/// Beside a camera: shows every source's shapes over its picture while the engine runs in the developer's mode.
class GizmoLines : public Component, public DebugLineSource {
public:
    void DrawDebugLines(std::vector<DebugLine>& drawn) override;
};

} // namespace Engine
