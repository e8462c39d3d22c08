/*
 * Looks once a frame for a press that has just begun, casts a ray from the camera through it, and
 * on a hit of this object's own collider sends the click on. The bus message goes out first, then
 * the call by name.
 */
#include "kit/QxClickable.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/graphics/Collider.h"
#include "kit/QxMessenger.h"

#include <optional>

namespace {

/// Where a press began in this frame. While there are touches, only the first counts and the mouse does not.
std::optional<Engine::Vec2> PressPosition() {
    namespace Input = Engine::Input;
    // A finger that is merely held also ends the search here, so the mouse is not asked.
    if (const auto touches = Input::Touches(); !touches.empty()) {
        return touches[0].Phase == Engine::TouchPhase::Began ? std::optional(touches[0].Position) : std::nullopt;
    }
    return Input::WentDown(Engine::Key::Mouse0) ? std::optional(Input::MousePosition()) : std::nullopt;
}

} // namespace

void QxClickable::Update() {
    if (const auto press = PressPosition()) {
        const auto collider = Object().GetComponent<Engine::Collider>();
        // targetCamera must be set by the time a press meets an object with a collider.
        if (collider && collider->Raycast(targetCamera->ScreenPointToRay(*press))) {
            Click();
        }
    }
}

void QxClickable::Click() {
    if (!ClickMessage.empty()) {
        QxMessenger::Broadcast(ClickMessage);
    }
    const std::string method = includeSendTarget ? methodeNameWithTarget : methodeNameWithoutTarget;
    const std::any argument = includeSendTarget ? std::any(Engine::Ref(Object())) : std::any();
    // A set receiver is asked alone, without its ancestors.
    const bool wasReceived = receiver ? receiver->Call(method, Engine::Reach::Self, argument)
                                      : Object().Call(method, Engine::Reach::SelfAndAncestors, argument);
    if (!wasReceived && requireReceiver) {
        Engine::Log::Error("{} has no receiver for {}", ToString(), method);
    }
}
