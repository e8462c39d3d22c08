#pragma once

#include "engine/ui/Button.h"

#include <functional>

/// Lets the tutorial hide or disable a button, through `IsHidden` and `IsDisabled`, and puts the button back once
/// the tutorial has ended.
class UIButtonOverride : public Engine::Component {
public:
    bool IsHidden = false;
    bool IsDisabled = false;
    /// Off, the override holds outside a tutorial too.
    bool IsOnlyActiveInTutorial = true;
    bool restoreOnTutorialEnd = false;
    Engine::Ref<Engine::Button> button;
    /// Whether a tutorial is running; none means never.
    std::function<bool()> IsTutorialActive;

private:
    void OnCreated() override;
    void LateUpdate() override;
};
