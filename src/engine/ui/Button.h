#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Signal.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <vector>

namespace Engine {

class Graphic;

/// A control that acts when clicked. It shows whether it is pressed or disabled by the tint of its targets, which
/// fades from one state's colour to the next.
class Button : public Component, public PressHandler {
public:
    /// Off, it takes no clicks and shows itself disabled; so it does under a group that is not interactable.
    bool Interactable = true;
    std::vector<Ref<Graphic>> Targets;
    Color Normal = Colors::White;
    Color Pressed = Colors::White;
    Color Disabled = Colors::White;
    float FadeSeconds = 0.1f;
    /// Game time before which a press is not the button's: one that began earlier was meant for what stood there
    /// before, such as the second tap of a double tap on a button that this one has just replaced.
    double TakesPressesFrom = 0;

    Signal<> Clicked;

    /// It and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return isPressed; }
    /// Whether a press that began now would click it.
    bool IsTakingPresses() const;

    /// What a click does, if the button is interactable.
    void Click();

    /// Runs `action` on every click for as long as the button lives: how a scene wires its buttons.
    void Bind(std::function<void()> action) { bound.push_back(Clicked.Connect(std::move(action))); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Color StateColor() const;

    Color tint = Colors::White;
    bool isPressed = false;
    /// When the press under way began.
    double pressBegan = 0;
    std::vector<Connection> bound;
};

} // namespace Engine
