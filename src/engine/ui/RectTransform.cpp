/*
 * Derives a rectangle's size and its object's position from the anchors, going up through the
 * parents anew on each call, as nothing is cached.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

#include <glm/common.hpp>

namespace Engine {

Rect RectTransform::LocalRect() const {
    const Ref<RectTransform> parent = ParentRect();
    const Vec2 span = parent ? parent->LocalRect().Size * (AnchorMax - AnchorMin) : Vec2(0);
    const Vec2 size = span + SizeDelta;
    // With the pivot as origin, a size of 200 by 100 and a pivot of (0.5, 0.5) give a minimum of
    // (-100, -50).
    return {.Min = -size * Pivot, .Size = size};
}

void RectTransform::Place() const {
    if (const Ref<RectTransform> parent = ParentRect()) {
        parent->Place();
        const Rect outer = parent->LocalRect();
        Vec3& position = Object().Transform.LocalPosition;
        position = {outer.Min + outer.Size * glm::mix(AnchorMin, AnchorMax, Pivot) + AnchoredPosition, position.z};
    }
}

Ref<RectTransform> RectTransform::ParentRect() const {
    const Ref<SceneObject> parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

} // namespace Engine
