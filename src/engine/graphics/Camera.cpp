/*
 * Maps between world, viewport and pixel positions and draws the visible renderers from the
 * camera's view. `Draw` adds the background, then the shapes sorted back to front, then the debug
 * lines, all in pixels through `ToPixels`. `HalfView` holds the difference between the two
 * projections, so rays and points agree with what is drawn. A camera is listed and has its
 * graphics pass only between `OnEnable` and `OnDisable`.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

Ref<Camera> Camera::Main() {
    // With several tagged cameras, the one enabled longest wins.
    for (Camera* camera : enabled) {
        if (camera->Object().Tag == MainTag) {
            return camera;
        }
    }
    return nullptr;
}

Ray Camera::ScreenPointToRay(Vec2 position) const {
    // On a screen 1920 wide, x = 1440 gives 1440 / 1920 * 2 - 1 = 0.5, half way from the centre to
    // the right edge, scaled to the view at distance 1.
    const Vec2 offset = (position / Screen().Size() * 2.0f - 1.0f) * HalfView(1);
    const Vec3 eye = Object().Transform.Position();
    const Quat rotation = Object().Transform.Rotation();
    if (IsOrthographic) {
        return {.Origin = eye + rotation * Vec3(offset, 0), .Direction = rotation * Forward};
    }
    return {.Origin = eye, .Direction = rotation * Normalized(Vec3(offset, 1))};
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
    // The conjugate of a unit quaternion is its inverse, so this takes the point into the camera's
    // own axes, with z as the distance ahead.
    const Vec3 seen = glm::conjugate(Object().Transform.Rotation()) * (point - Object().Transform.Position());
    // Offsets of -half, 0 and +half become 0, 0.5 and 1. In perspective a z of 0 divides by zero,
    // so drawing checks z against `NearDistance` before it uses the result.
    return {Vec2(seen) / HalfView(seen.z) * 0.5f + 0.5f, seen.z};
}

std::vector<DebugLine> Camera::CollectDebugLines() const {
    std::vector<DebugLine> lines;
    for (const Ref<Component>& component : Object().GetComponents<Component>()) {
        if (auto* source = dynamic_cast<DebugLineSource*>(component.Get()); source && component->IsEnabled()) {
            source->DrawDebugLines(lines);
        }
    }
    return lines;
}

void Camera::Draw(DrawList& list) {
    if (Background) {
        const Vec2 size = Screen().Size();
        const Vec2 corners[4] = {{0, 0}, {size.x, 0}, size, {0, size.y}};
        const Vec2 uvs[4] = {};
        list.AddQuad(nullptr, corners, uvs, PackPremultiplied(*Background));
    }

    struct Item {
        int Order;
        float Depth;
        std::size_t Shape;
    };
    std::vector<Item> items;
    const std::span<Renderer* const> renderers = Renderer::Visible();
    // Only ever grows, so the shapes are reused from frame to frame; entries past the renderer
    // count are stale and not read.
    shapes.resize(std::max(shapes.size(), renderers.size()));
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        shapes[i].Clear();
        renderers[i]->Shape(shapes[i]);
        items.push_back({renderers[i]->SortingOrder, ToPixels(renderers[i]->Object().Transform.Position()).z, i});
    }
    // Order and depth pairs (1, 20), (0, 5), (0, 9) are drawn as (0, 9), (0, 5), (1, 20). Being
    // stable, the sort keeps equal items in the renderers' order, so they do not flicker.
    std::ranges::stable_sort(
        items, [](const Item& a, const Item& b) { return a.Order != b.Order ? a.Order < b.Order : a.Depth > b.Depth; });
    for (const Item& item : items) {
        Project(shapes[item.Shape], list);
    }

    for (const DebugLine& line : CollectDebugLines()) {
        DrawLine(line, list);
    }
}

void Camera::OnEnable() {
    enabled.push_back(this);
    pass = Graphics::AddPass(*this);
}

void Camera::OnDisable() {
    std::erase(enabled, this);
    pass.Disconnect();
}

void Camera::Project(const WorldTriangles& shape, DrawList& list) {
    projected.clear();
    distances.clear();
    inFront.clear();
    for (const WorldTriangles::Vertex& vertex : shape.Vertices) {
        const Vec3 pixel = ToPixels(vertex.Position);
        // Vertices behind the camera are kept too, so that the shape's indices still fit.
        projected.push_back({.Position = Vec2(pixel), .Uv = vertex.Uv, .Color = vertex.Color});
        distances.push_back(pixel.z);
    }
    const float near = NearDistance();
    for (std::size_t i = 0; i + 2 < shape.Indices.size(); i += 3) {
        const std::uint32_t* corner = &shape.Indices[i];
        // A triangle with one corner too near, or with an index out of range, is dropped whole,
        // not clipped.
        const bool isSeen = std::all_of(corner, corner + 3, [&](std::uint32_t index) {
            return index < distances.size() && distances[index] >= near;
        });
        if (isSeen) {
            inFront.insert(inFront.end(), corner, corner + 3);
        }
    }
    list.AddTriangles(shape.Texture, projected, inFront);
}

void Camera::DrawLine(const DebugLine& line, DrawList& list) const {
    const Vec3 from = ToPixels(line.From);
    const Vec3 to = ToPixels(line.To);
    const Vec2 along = Normalized(Vec2(to) - Vec2(from));
    // A line seen end-on has no direction to widen across.
    if (std::min(from.z, to.z) < NearDistance() || along == Vec2(0)) {
        return;
    }
    // A quad one pixel wide.
    const Vec2 side = Vec2(-along.y, along.x) * 0.5f;
    const Vec2 corners[4] = {Vec2(from) - side, Vec2(to) - side, Vec2(to) + side, Vec2(from) + side};
    const Vec2 uvs[4] = {};
    list.AddQuad(nullptr, corners, uvs, PackPremultiplied(line.Tint));
}

Vec3 Camera::ToPixels(Vec3 point) const {
    const Vec3 viewport = WorldToViewportPoint(point);
    return {Vec2(viewport) * Screen().Size(), viewport.z};
}

float Camera::NearDistance() const {
    // A perspective view divides by the distance, so it needs some.
    return IsOrthographic ? 0.0f : 0.01f;
}

Vec2 Camera::HalfView(float distance) const {
    // The field of view is vertical and in degrees: 90 at distance 2 gives tan(45°) * 2 = 2, half
    // the visible height.
    const float height = IsOrthographic ? OrthographicSize : distance * std::tan(glm::radians(FieldOfView) * 0.5f);
    return {height * Screen().Aspect(), height};
}

} // namespace Engine
