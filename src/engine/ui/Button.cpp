/*
 * Turns pointer events into clicks and fades the tint of the target graphics toward the colour of
 * the button's state. A press records its time, which the later click is judged by; Update moves
 * the tint a step each frame and asks for another until it arrives.
 */
#include "engine/ui/Button.h"

#include "engine/core/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {
namespace {

float Toward(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

} // namespace

bool Button::IsInteractable() const {
    return Interactable && IsEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Button::Click() {
    if (IsInteractable()) {
        Clicked.Emit();
    }
}

bool Button::IsTakingPresses() const {
    return Time::Now() >= TakesPressesFrom;
}

void Button::OnPointerDown(const PointerEvent&) {
    pressBegan = Time::Now();
    // Only the look depends on this; OnClick goes by the time the press began.
    isPressed = IsInteractable() && IsTakingPresses();
}

void Button::OnPointerUp(const PointerEvent&) {
    isPressed = false;
}

void Button::OnClick(const PointerEvent&) {
    // A press begun too early does not click, even when released after the time has come.
    if (pressBegan >= TakesPressesFrom) {
        Click();
    }
}

void Button::OnEnable() {
    isPressed = false;
    // Starts at the state's colour, without a fade from an earlier one.
    tint = StateColor();
    Update();
}

void Button::Update() {
    const Color goal = StateColor();
    // The most a channel may move in this frame: 0.05 of 0.2 seconds gives 0.25. Without a fade, a
    // step of 1 spans the range from 0 to 1 at once.
    const float step = FadeSeconds > 0 ? Time::Delta() / FadeSeconds : 1;
    tint = {Toward(tint.R, goal.R, step), Toward(tint.G, goal.G, step), Toward(tint.B, goal.B, step),
            Toward(tint.A, goal.A, step)};
    if (tint != goal) {
        // The fade goes on in the next frame, also in a window at rest.
        MainLoop::WakeAt(Time::Now());
    }
    for (const Ref<Graphic>& target : Targets) {
        if (target) {
            target->Tint = tint;
        }
    }
}

Color Button::StateColor() const {
    if (!IsInteractable()) {
        return Disabled;
    }
    return isPressed ? Pressed : Normal;
}

} // namespace Engine
