#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <limits>
#include <optional>

namespace Engine {

struct RaycastHit {
    Vec3 Point{0};
    float Distance = 0;
};

/// A shape that rays can hit. Nothing is simulated.
class Collider : public Component {
public:
    /// Where the ray enters the shape. A ray that starts inside does not hit, and a collider that is off is never hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) const;

protected:
    /// The least t, not negative, at which `origin + t * step` enters the shape, all in the object's own space.
    virtual std::optional<float> Intersect(Vec3 origin, Vec3 step) const = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 Center{0};
    Vec3 Size{1};

private:
    std::optional<float> Intersect(Vec3 origin, Vec3 step) const override;
};

} // namespace Engine
