#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// Below this, in points a second, coasting stops.
constexpr float Resting = 1;
constexpr double StillSeconds = 0.1;
/// In points: this close to the end counts as at it.
constexpr float NearEnd = 1;

} // namespace

void ScrollBar::LateUpdate() {
    if (!Handle) {
        return;
    }
    const float size = std::clamp(Size, std::min(MinimumSize, 1.0f), 1.0f);
    if (HidesWhenAllFits) {
        Handle->Object().SetActive(size < 1);
    }
    const float start = std::clamp(Value, 0.0f, 1.0f) * (1 - size);
    if (IsVertical) {
        Handle->AnchorMax.y = 1 - start;
        Handle->AnchorMin.y = 1 - start - size;
    } else {
        Handle->AnchorMin.x = start;
        Handle->AnchorMax.x = start + size;
    }
}

void ScrollRect::SetOffset(Vec2 to) {
    offset = glm::clamp(to, Vec2(0), Range());
    if (Content) {
        Content->AnchoredPosition = {-offset.x, offset.y};
    }
}

void ScrollRect::ScrollToEnd() {
    velocity = Vec2(0);
    holdsEnd = true;
    SetOffset(Range());
}

void ScrollRect::NoteWhetherAtEnd() {
    const Vec2 range = Range();
    holdsEnd = (!Horizontal || offset.x >= range.x - NearEnd) && (!Vertical || offset.y >= range.y - NearEnd);
}

Vec2 ScrollRect::Range() const {
    const Ref<RectTransform> view = Object().GetComponent<RectTransform>();
    if (!Content || !view) {
        return Vec2(0);
    }
    const Vec2 range = glm::max(Content->LocalRect().Size - view->LocalRect().Size, Vec2(0));
    return {Horizontal ? range.x : 0, Vertical ? range.y : 0};
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    isDragging = true;
    velocity = Vec2(0);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    // Content follows the pointer: a drag upwards shows what lies further down.
    const Vec2 moved = Vec2(-event.Delta.x, event.Delta.y) / event.Scale;
    const Vec2 before = offset;
    SetOffset(offset + moved);
    NoteWhetherAtEnd();
    if (Time::Delta() > 0) {
        velocity = glm::mix(velocity, (offset - before) / Time::Delta(), 0.8f);
    }
    lastMoved = Time::Now();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    isDragging = false;
    // A pointer held still before it is let go leaves the content where it is.
    if (Time::Now() - lastMoved > StillSeconds) {
        velocity = Vec2(0);
    }
}

void ScrollRect::OnScroll(Vec2 delta) {
    velocity = Vec2(0);
    SetOffset(offset + Vec2(delta.x, -delta.y) * WheelStep);
    NoteWhetherAtEnd();
}

void ScrollRect::Update() {
    if (isDragging || velocity == Vec2(0)) {
        return;
    }
    const float seconds = Time::Delta();
    const Vec2 before = offset;
    SetOffset(offset + velocity * seconds);
    NoteWhetherAtEnd();
    velocity *= std::pow(DecelerationRate, seconds);
    for (int axis = 0; axis < 2; ++axis) {
        // Coasting ends at an edge.
        if (std::abs(velocity[axis]) < Resting || offset[axis] == before[axis]) {
            velocity[axis] = 0;
        }
    }
}

void ScrollRect::LateUpdate() {
    // The content was laid out at the end of the last frame; what it gained since shows from the next one.
    SetOffset(FollowsEnd && holdsEnd ? Range() : offset);
    if (Bar) {
        const Ref<RectTransform> view = Object().GetComponent<RectTransform>();
        const int axis = Bar->IsVertical ? 1 : 0;
        const float content = Content ? Content->LocalRect().Size[axis] : 0;
        Bar->Size = content > 0 && view ? view->LocalRect().Size[axis] / content : 1;
        Bar->Value = Range()[axis] > 0 ? offset[axis] / Range()[axis] : 0;
    }
}

} // namespace Engine
