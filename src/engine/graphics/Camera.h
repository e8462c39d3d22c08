#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/graphics/DebugLine.h"
#include "engine/graphics/RenderPass.h"
#include "engine/graphics/Renderer.h"

#include <optional>
#include <vector>

namespace Engine {

/// A view of the world that fills the screen, along its object's forward axis. The object's scale plays no part.
///
/// While enabled it draws every visible renderer, back to front: by `SortingOrder`, then from the farthest object
/// to the nearest. Its debug lines go over them. What lies behind the camera is left out, triangle by triangle.
class Camera : public Component, public RenderPass {
public:
    static constexpr const char* MainTag = "MainCamera";

    bool IsOrthographic = true;
    /// Half the visible height in world units, when orthographic.
    float OrthographicSize = 5;
    /// The vertical angle of view, otherwise.
    float FieldOfView = 60;
    /// Cameras of a greater depth draw over those of a lower one.
    int Depth = 0;
    /// Fills the screen before the camera draws; none leaves what was drawn before.
    std::optional<Color> Background;

    /// The first camera to be enabled of those on objects tagged `MainTag`.
    static Ref<Camera> Main();

    /// The ray into the scene through a screen position.
    Ray ScreenPointToRay(Vec2 position) const;

    /// x and y run from 0 to 1 across the view, from the bottom left; z is the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 point) const;

    /// Asks every enabled `DebugLineSource` on the camera's object, once per picture.
    std::vector<DebugLine> CollectDebugLines() const;

    int DrawOrder() const override { return Depth; }
    void Draw(DrawList& list) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Takes a shape's triangles to the screen.
    void Project(const WorldTriangles& shape, DrawList& list);
    void DrawLine(const DebugLine& line, DrawList& list) const;

    /// Half the width and height of what is seen at a distance.
    Vec2 HalfView(float distance) const;
    /// The pixel on the screen, and the distance in front of the camera.
    Vec3 ToPixels(Vec3 point) const;
    /// The least distance in front of the camera at which a point is drawn.
    float NearDistance() const;

    Connection pass;
    /// The enabled cameras, so that finding the main one looks through a few rather than the whole scene.
    static inline std::vector<Camera*> enabled;
    /// Kept from one picture to the next, to spare allocations.
    std::vector<WorldTriangles> shapes;
    std::vector<DrawVertex> projected;
    std::vector<float> distances;
    std::vector<std::uint32_t> inFront;
};

} // namespace Engine
