/*
 * Intersects rays with quads and answers queries about one collider, the nearest one in the scene,
 * or a collider's world bounds. The scene query filters by layer and calls the single-collider
 * query, which takes point and distance from Collider::Raycast and then works out the normal, plus
 * a texture coordinate for quads. Faces and coordinates are found in the object's own space, while
 * normals and bounds come from points carried into the world.
 */
#include "engine/graphics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <glm/common.hpp>

#include <array>
#include <cmath>

namespace Engine {
namespace {

/// The shape's corners in the object's own space: eight for a box, four for a quad.
std::vector<Vec3> LocalCorners(const Collider& collider) {
    std::vector<Vec3> corners;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = glm::abs(box->Size) * 0.5f;
        for (int i = 0; i < 8; ++i) {
            corners.push_back(box->Center +
                              Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
        }
    } else if (const auto* quad = dynamic_cast<const QuadCollider*>(&collider)) {
        const Vec2 half = glm::abs(quad->Size) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            corners.emplace_back(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, 0);
        }
    } else {
        // Any other shape counts as a point at its object's origin, so the list is never empty and
        // WorldBounds can read its first element.
        corners.emplace_back(0);
    }
    return corners;
}

/// The world normal of the surface spanned at `local` by two directions of the object's own space.
Vec3 WorldNormal(const Transform& transform, Vec3 local, Vec3 alongA, Vec3 alongB, Vec3 outward) {
    const Vec3 at = transform.TransformPoint(local);
    // Crossing two transformed surface directions keeps the normal perpendicular under uneven
    // scale, which transforming a local normal as a direction would not.
    const Vec3 normal = Normalized(
        glm::cross(transform.TransformPoint(local + alongA) - at, transform.TransformPoint(local + alongB) - at));
    // The cross product's sign depends on the order of the directions and on mirroring, so the
    // outward point settles it.
    return glm::dot(normal, transform.TransformPoint(local + outward) - at) < 0 ? -normal : normal;
}

} // namespace

std::optional<float> QuadCollider::Intersect(Vec3 origin, Vec3 step) const {
    // The quad lies in the plane z = 0. A ray parallel to it misses, even one within the plane,
    // and the division below needs a nonzero step.
    if (step.z == 0) {
        return std::nullopt;
    }
    const float t = -origin.z / step.z;
    const Vec3 point = origin + step * t;
    const Vec2 half = glm::abs(Size) * 0.5f;
    if (t < 0 || std::abs(point.x) > half.x || std::abs(point.y) > half.y) {
        return std::nullopt;
    }
    return t;
}

namespace Physics {

std::optional<PhysicsHit> Raycast(const Collider& collider, const Ray& ray, float maxDistance) {
    const std::optional<RaycastHit> hit = collider.Raycast(ray, maxDistance);
    if (!hit) {
        return std::nullopt;
    }
    const Transform& transform = collider.Object().Transform;
    const Vec3 local = transform.InverseTransformPoint(hit->Point);
    PhysicsHit result{
        .Point = hit->Point, .Distance = hit->Distance, .Collider = Ref(const_cast<Collider*>(&collider))};

    if (const auto* quad = dynamic_cast<const QuadCollider*>(&collider)) {
        // A quad can be hit from both sides, and its normal faces the side where the ray starts.
        const Vec3 towardsRay = transform.InverseTransformPoint(ray.Origin).z < 0 ? -Forward : Forward;
        result.Normal = WorldNormal(transform, local, Right, Up, towardsRay);
        const Vec2 size = glm::abs(quad->Size);
        // The second coordinate runs downwards, as texture rows do: on a 2 by 2 quad, local (0.5,
        // 0.5) gives (0.75, 0.25). A side of zero length reads the middle.
        result.TextureCoord = {size.x > 0 ? local.x / size.x + 0.5f : 0.5f,
                               size.y > 0 ? 0.5f - local.y / size.y : 0.5f};
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // The face hit is the one the point lies farthest out towards, measured in half sizes.
        const Vec3 half = glm::max(glm::abs(box->Size) * 0.5f, Vec3(1e-20f));
        // For a box of size (2, 4, 2), a hit at (1, 1, 0) from the center gives (1, 0.5, 0), so
        // the x face wins although x and y are equally far out.
        const Vec3 out = (local - box->Center) / half;
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::abs(out[i]) > std::abs(out[axis])) {
                axis = i;
            }
        }
        Vec3 outward(0);
        outward[axis] = out[axis] < 0 ? -1.0f : 1.0f;
        Vec3 alongA(0);
        Vec3 alongB(0);
        alongA[(axis + 1) % 3] = 1;
        alongB[(axis + 2) % 3] = 1;
        result.Normal = WorldNormal(transform, local, alongA, alongB, outward);
    }
    return result;
}

std::optional<PhysicsHit> Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<PhysicsHit> nearest;
    for (const Ref<Component>& component : Scene::ActiveComponents()) {
        const auto* collider = dynamic_cast<const Collider*>(component.Get());
        if (!collider) {
            continue;
        }
        const int layer = collider->Object().Layer;
        // The range is tested before the shift, because shifting a 32-bit int by a negative count
        // or by 32 and more is undefined.
        if (layer < 0 || layer >= 32 || (layerMask & (1 << layer)) == 0) {
            continue;
        }
        // Each hit shortens the reach, so later colliders beyond it are turned away by their own
        // raycast.
        const float reach = nearest ? nearest->Distance : maxDistance;
        // Collider::Raycast accepts a distance equal to the reach. The strict comparison therefore
        // lets the first collider found keep a tie, while a first hit at exactly maxDistance still
        // counts.
        if (std::optional<PhysicsHit> hit = Raycast(*collider, ray, reach);
            hit && (!nearest || hit->Distance < reach)) {
            nearest = hit;
        }
    }
    return nearest;
}

Bounds WorldBounds(const Collider& collider) {
    const Transform& transform = collider.Object().Transform;
    const std::vector<Vec3> corners = LocalCorners(collider);
    Bounds bounds{transform.TransformPoint(corners[0]), transform.TransformPoint(corners[0])};
    // Every corner is needed because rotation can make any of them an extreme: a unit cube turned
    // 45 degrees about y spans about 1.41 in x and z.
    for (const Vec3 corner : corners) {
        const Vec3 world = transform.TransformPoint(corner);
        bounds = {glm::min(bounds.Min, world), glm::max(bounds.Max, world)};
    }
    return bounds;
}

} // namespace Physics
} // namespace Engine
