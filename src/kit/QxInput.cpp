#include "kit/QxInput.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace Input = Engine::Input;

namespace {

/// A button that went down is still held in that frame, however short the click.
bool HasInput() {
    return Input::IsAnyHeld() || !Input::Touches().empty();
}

} // namespace

Engine::Vec3 QxInput::GetMovementRaw() {
    return {Input::AxisRaw("Horizontal"), 0, Input::AxisRaw("Vertical")};
}

Engine::Routine QxInput::CoWaitForInput() {
    do {
        co_yield Engine::NextFrame{};
    } while (!HasInput());
}

Engine::Routine QxInput::CoWaitForNoInput() {
    while (HasInput()) {
        co_yield Engine::NextFrame{};
    }
}

void QxKeyCodeFinderHelper::Update() {
    if (!Input::AnyWentDown()) {
        return;
    }
    for (int code = 0; code < Engine::KeyCount; ++code) {
        if (const auto key = static_cast<Engine::Key>(code); Input::IsHeld(key)) {
            Engine::Log::Info("{}", Engine::ToString(key));
        }
    }
}
