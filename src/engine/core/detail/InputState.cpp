/*
 * Turns a queue of input events into the state of one frame. Each frame first clears the presses,
 * releases, typed text and wheel delta, then applies events in order until one is refused; that
 * one and those behind it wait for the next frame.
 */
#include "engine/core/detail/InputState.h"

#include <algorithm>

namespace Engine::Detail {

void InputState::BeginFrame() {
    Pressed.reset();
    Released.reset();
    TypedText.clear();
    WheelDelta = Vec2(0);
    std::erase_if(Touches, [](const Touch& touch) { return touch.Phase == TouchPhase::Ended; });
    for (Touch& touch : Touches) {
        touch.Phase = TouchPhase::Stationary;
    }

    while (!Queued.empty() && std::visit([this](const auto& event) { return TryApply(event); }, Queued.front())) {
        Queued.pop_front();
    }
}

bool InputState::TryApply(MouseMove event) {
    // A button change belongs to the position it happened at, so a later move must not overwrite
    // that position in the same frame.
    if (HasChanged(Key::Mouse0) || HasChanged(Key::Mouse1) || HasChanged(Key::Mouse2)) {
        return false;
    }
    MousePosition = event.Position;
    return true;
}

bool InputState::TryApply(const Touch& event) {
    const auto known = std::ranges::find(Touches, event.Finger, &Touch::Finger);
    if (known == Touches.end()) {
        Touches.push_back(event);
    } else if (known->Phase == TouchPhase::Began || known->Phase == TouchPhase::Ended) {
        // A tap that begins and ends between two frames still shows as Began for one frame; its
        // end is applied in the next.
        return false;
    } else {
        *known = event;
    }
    return true;
}

bool InputState::TryApply(const TextTyped& event) {
    TypedText += event.Text;
    return true;
}

bool InputState::TryApply(MouseWheel event) {
    WheelDelta += event.Delta;
    return true;
}

bool InputState::TrySet(Key key, bool isHeld) {
    const auto bit = static_cast<std::size_t>(key);
    if (Held.test(bit) == isHeld) {
        return true;
    }
    // With down and up queued together, the down sets `Pressed` and the up stops here, to show as
    // `Released` one frame later.
    if (HasChanged(key)) {
        return false;
    }
    Held.set(bit, isHeld);
    (isHeld ? Pressed : Released).set(bit);
    return true;
}

bool InputState::HasChanged(Key key) const {
    return (Pressed | Released).test(static_cast<std::size_t>(key));
}

} // namespace Engine::Detail
