#pragma once

#include "engine/core/Input.h"
#include "engine/core/detail/Service.h"

#include <bitset>
#include <deque>
#include <vector>

namespace Engine::Detail {

/// The state behind `Input`.
class InputState : public Service<InputState> {
public:
    /// Takes in the queued events, up to the first that would hide a press or release of this frame.
    void BeginFrame();

    std::deque<InputEvent> Queued;
    std::bitset<KeyCount> Held;
    std::bitset<KeyCount> Pressed;
    std::bitset<KeyCount> Released;
    Vec2 MousePosition{0};
    std::vector<Touch> Touches;
    std::string TypedText;
    Vec2 WheelDelta{0};

private:
    bool TryApply(KeyDown event) { return TrySet(event.Which, true); }
    bool TryApply(KeyUp event) { return TrySet(event.Which, false); }
    bool TryApply(MouseMove event);
    bool TryApply(const Touch& event);
    bool TryApply(const TextTyped& event);
    bool TryApply(MouseWheel event);
    bool TrySet(Key key, bool isHeld);
    bool HasChanged(Key key) const;
};

} // namespace Engine::Detail
