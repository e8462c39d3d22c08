#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"

namespace Engine {

class RectTransform;

/// A button that switches between on and off with each click.
class Toggle : public Button {
public:
    /// Its object is shown while on.
    Ref<SceneObject> OnMark;
    /// Stands at the end of the toggle's rectangle while on, and at its start while off.
    Ref<RectTransform> Knob;

    Signal<bool> Changed;

    bool IsOn() const { return isOn; }
    /// `Changed` hears only of a change.
    void SetOn(bool on);

private:
    void OnCreated() override;
    void Start() override { Show(); }
    void Show() const;

    bool isOn = false;
    Connection flip;
};

} // namespace Engine
