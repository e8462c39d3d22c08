#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// An interface rectangle, pinned to the rectangle of its object's parent.
///
/// The anchors are two points of the parent's rectangle, from (0, 0) at its bottom left to (1, 1) at its top right.
/// Where they differ, the rectangle stretches with the parent: size = the span between the anchors + `SizeDelta`.
class RectTransform : public Component {
public:
    Vec2 AnchorMin{0.5f};
    Vec2 AnchorMax{0.5f};
    /// The point of this rectangle, from (0, 0) to (1, 1), at which its object stands.
    Vec2 Pivot{0.5f};
    /// From the same point of the anchors' span to the pivot.
    Vec2 AnchoredPosition{0};
    Vec2 SizeDelta{0};

    /// In the object's own space, where the pivot is the origin.
    Rect LocalRect() const;

    /// Moves the object, and the rectangles above it, to where their anchors put them. One whose parent has no
    /// rectangle stays where it is.
    void Place() const;

private:
    Ref<RectTransform> ParentRect() const;
};

} // namespace Engine
