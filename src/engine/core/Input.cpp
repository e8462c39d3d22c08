/*
 * Queries read the present InputState and change nothing, while Inject only appends to its queue.
 * An event therefore stays unseen by the queries until the queue is taken into the state. Keys
 * index the held, pressed and released sets by their enum value.
 */
#include "engine/core/Input.h"

#include "engine/core/Errors.h"
#include "engine/core/detail/InputState.h"

#include <fmt/core.h>

namespace Engine::Input {
namespace {

using Detail::InputState;

float Either(Key a, Key b) {
    return IsHeld(a) || IsHeld(b) ? 1 : 0;
}

} // namespace

void Inject(const InputEvent& event) {
    InputState::Current().Queued.push_back(event);
}

bool IsHeld(Key key) {
    return InputState::Current().Held.test(static_cast<std::size_t>(key));
}

bool WentDown(Key key) {
    return InputState::Current().Pressed.test(static_cast<std::size_t>(key));
}

bool WentUp(Key key) {
    return InputState::Current().Released.test(static_cast<std::size_t>(key));
}

bool IsAnyHeld() {
    return InputState::Current().Held.any();
}

bool AnyWentDown() {
    return InputState::Current().Pressed.any();
}

Vec2 MousePosition() {
    return InputState::Current().MousePosition;
}

std::span<const Touch> Touches() {
    // A view of the state's own list, so a caller that needs the touches for longer must copy
    // them.
    return InputState::Current().Touches;
}

const std::string& TypedText() {
    return InputState::Current().TypedText;
}

Vec2 WheelDelta() {
    return InputState::Current().WheelDelta;
}

float AxisRaw(std::string_view axis) {
    if (axis == "Horizontal") {
        // Opposite directions cancel: RightArrow with A gives 1 - 1 = 0, while RightArrow with D
        // still gives 1.
        return Either(Key::RightArrow, Key::D) - Either(Key::LeftArrow, Key::A);
    }
    if (axis == "Vertical") {
        return Either(Key::UpArrow, Key::W) - Either(Key::DownArrow, Key::S);
    }
    throw ArgumentError(fmt::format("there is no input axis \"{}\"", axis));
}

} // namespace Engine::Input
