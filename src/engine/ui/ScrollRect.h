#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class RectTransform;

/// Shows how much of its content a scroll view shows, and where: its handle is a share of its rectangle.
class ScrollBar : public Component {
public:
    Ref<RectTransform> Handle;
    /// The share of the bar that the handle takes, from 0 to 1; `MinimumSize` at least.
    float Size = 1;
    float MinimumSize = 0.05f;
    /// From 0 with the handle at the top, or left, to 1 at the bottom, or right.
    float Value = 0;
    bool IsVertical = true;
    /// The handle's object is switched off while the whole content fits.
    bool HidesWhenAllFits = true;

    void LateUpdate() override;
};

/// Moves a content rectangle within its own one by dragging, with inertia, and by the mouse wheel. Put a `RectClip`
/// beside it to cut the content to the view. The content hangs from the top left: anchor and pivot it there.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> Content;
    Ref<ScrollBar> Bar;
    bool Horizontal = false;
    bool Vertical = true;
    /// Of the speed that remains after a second of coasting.
    float DecelerationRate = 0.135f;
    /// Points a line of the wheel moves.
    float WheelStep = 40;
    /// While the view stands at the end of its content, it stays there as the content grows, as a conversation
    /// follows its newest line. Scrolling away lets go; scrolling back to the end takes hold again.
    bool FollowsEnd = false;

    /// How far the content has moved, in points, right and down; from zero to `Range`.
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 to);
    /// What the content has that the view cannot show.
    Vec2 Range() const;
    /// To the end, and with `FollowsEnd` held there from now on, also while the content has yet to be laid out.
    void ScrollToEnd();
    /// In points a second.
    Vec2 Velocity() const { return velocity; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vec2 delta) override;

private:
    void Update() override;
    void LateUpdate() override;
    /// After the player moved the content.
    void NoteWhetherAtEnd();

    Vec2 offset{0};
    /// It stands at the end, or `ScrollToEnd` was called and the player has not scrolled since.
    bool holdsEnd = true;
    Vec2 velocity{0};
    bool isDragging = false;
    /// Game time of the drag's last move.
    double lastMoved = 0;
};

} // namespace Engine
