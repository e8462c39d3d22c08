#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Collider.h"

#include <limits>
#include <optional>

namespace Engine {

/// A flat rectangle of `Size`, centred on its object in the object's own x-y plane, hit from either side. It reports
/// where it was hit as a texture coordinate, which is what lets a pointer pick from a picture shown on it.
class QuadCollider : public Collider {
public:
    Vec2 Size{1};

private:
    std::optional<float> Intersect(Vec3 origin, Vec3 step) const override;
};

struct PhysicsHit {
    Vec3 Point{0};
    /// Of length 1, on the side the ray came from.
    Vec3 Normal{0};
    float Distance = 0;
    Ref<Engine::Collider> Collider;
    /// On a quad, from (0, 0) at its top left (least x, greatest y) to (1, 1), as meshes map textures; else (0, 0).
    Vec2 TextureCoord{0};
};

/// Questions about the colliders of the scene. Nothing is simulated: shapes move only when their objects are moved.
namespace Physics {

/// Every layer; a mask otherwise holds the bit `1 << Layer` of each layer it takes in.
inline constexpr int AllLayers = -1;
inline constexpr float Unlimited = std::numeric_limits<float>::infinity();

/// Against one collider alone.
std::optional<PhysicsHit> Raycast(const Collider& collider, const Ray& ray, float maxDistance = Unlimited);

/// The nearest hit among the enabled colliders of active objects on the layers of `layerMask`.
std::optional<PhysicsHit> Raycast(const Ray& ray, float maxDistance = Unlimited, int layerMask = AllLayers);

/// The world-space box around the collider's shape, as its object stands now.
Bounds WorldBounds(const Collider& collider);

} // namespace Physics
} // namespace Engine
