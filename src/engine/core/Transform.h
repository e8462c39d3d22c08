#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// Where a scene object stands relative to its parent: scaled, then rotated, then moved.
class Transform {
public:
    Vec3 LocalPosition{0};
    Quat LocalRotation = NoRotation;
    Vec3 LocalScale{1};

    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// In world space.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);

    /// The product of the scales up to the root; exact unless a rotation lies under an uneven scale.
    Vec3 Scale() const;
    void SetScale(Vec3 scale);

    /// From this object's space into world space.
    Vec3 TransformPoint(Vec3 point) const;
    /// From world space into this object's space. Along an axis scaled to nothing, every point is at 0.
    Vec3 InverseTransformPoint(Vec3 point) const;

private:
    friend class SceneObject;

    const Transform* parent = nullptr;
};

} // namespace Engine
