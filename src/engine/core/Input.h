#pragma once

#include "engine/core/Key.h"
#include "engine/core/Math.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int Finger = 0;
    Vec2 Position{0};
    TouchPhase Phase = TouchPhase::Began;
};

struct KeyDown {
    Key Which;
};

struct KeyUp {
    Key Which;
};

struct MouseMove {
    Vec2 Position;
};

/// Text that the keyboard made, in UTF-8: what a key gives with its modifiers, or what an input method composed.
struct TextTyped {
    std::string Text;
};

/// Positive y scrolls up, positive x right, in lines.
struct MouseWheel {
    Vec2 Delta;
};

using InputEvent = std::variant<KeyDown, KeyUp, MouseMove, Touch, TextTyped, MouseWheel>;

/// Keys, mouse and touches as they stand in this frame. Positions are screen positions.
namespace Input {

/// How a window, or a test, reports what happened; it shows from the next frame on. Events that come faster than
/// frames are spread over several, so that every press and release is seen, and seen where it took place.
void Inject(const InputEvent& event);

bool IsHeld(Key key);
bool WentDown(Key key);
bool WentUp(Key key);

/// Of all keys and mouse buttons.
bool IsAnyHeld();
bool AnyWentDown();

Vec2 MousePosition();

/// Oldest first. A touch is listed for the last time in the frame in which it ends.
std::span<const Touch> Touches();

/// What was typed in this frame, in order.
const std::string& TypedText();

/// How far the wheel turned in this frame.
Vec2 WheelDelta();

/// -1, 0 or 1 along "Horizontal" or "Vertical", from the arrow keys and WASD.
float AxisRaw(std::string_view axis);

} // namespace Input
} // namespace Engine
